// The main window's side of the physical model: its menu, the recomputation
// step that puts its results into the record after the classic road has run,
// and its notes (standard, factor, speed jumps, why it could not finish) on
// the power chart.

#include "app/windows/main/MainWindow.h"

#include "app/windows/main/ModelMenu.h"
#include "controls/PictureBox.h"
#include "curve/SpeedChartGeometry.h"
#include "draw/PowerChart.h"
#include "draw/PullSpans.h"
#include "draw/SpeedChart.h"
#include "i18n/Trans.h"
#include "physics/PhysicsRecord.h"

#include <QInputDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QTimer>


namespace ventrolla {

namespace {

QString Localized(std::string_view czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

}  // namespace

void MainWindow::BuildModelMenu()
{
    modelMenu_ = new ModelMenu(this, menuBar());
    connect(modelMenu_, &ModelMenu::changed, this, [this] { OnModelChanged(); });
}

void MainWindow::OnModelChanged()
{
    if (busy_ || phase_ != Phase::Analysed)
        return;
    // The classic road again (the fit rewrites the curve samples the physical
    // model wrote into), then the chosen calculation.
    if (Redraw())
        Recompute();
}

bool MainWindow::PhysicalModelChosen() const
{
    return modelMenu_ != nullptr && modelMenu_->Physical();
}

void MainWindow::ApplyCalculationModel(bool results)
{
    physics_ = PhysicsResult{};
    if (!results || !PhysicalModelChosen()) {
        ClearPhysicalResults(state_);
        return;
    }
    powerFailure_ = PowerFailure::None;  // the classic calculation's stop does not count here
    const float last =
        state_.pulseCount > 0 && static_cast<size_t>(state_.pulseCount) <= state_.pulseTime.size()
            ? state_.pulseTime[static_cast<size_t>(state_.pulseCount - 1)]
            : 0.0f;
    const MarkerGeometry markers = CurrentMarkers();
    const double from = MarkerTime(markers.startMarkerLeft, last, curve_.chart);
    const double to = MarkerTime(markers.endMarkerLeft, last, curve_.chart);
    physics_ = RecomputePhysical(state_, CurrentSignalSettings(), txpomer_->text().toStdString(),
                                 CurrentVehicleInputs(), modelMenu_->Choice().inputs, from, to, &fitCache_);
    ShowPulls(last);
}

// The pulls on the speed chart and in the menu "Tah"; pulls in different
// gears make the window ask which one to take, once for each set of pulls
// (not again on every keystroke, nor when the user goes back to the average).
void MainWindow::ShowPulls(double lastPulseTime)
{
    modelMenu_->ShowPulls(physics_.pulls);
    DrawSpeedCurve(pct_, pcttmp_, state_, curve_.expert);
    std::vector<PullSpan> spans;
    for (const PullSummary& p : physics_.pulls)
        spans.push_back({p.index, p.start, p.end, p.used});
    if (spans.size() > 1 || physics_.failure == PhysicsFailure::PullsDisagree)
        DrawPullSpans(pct_, spans, lastPulseTime, curve_.chart, [](const std::string& t) { return LocalizeText(t); });
    pctBox_->Refresh();
    if (physics_.failure != PhysicsFailure::PullsDisagree)
        return;
    const std::string pullsText = PullListText(physics_);
    if (pullsText == askedPulls_)
        return;
    askedPulls_ = pullsText;
    QTimer::singleShot(0, this, [this] { AskForPull(); });
}

void MainWindow::AskForPull()
{
    if (physics_.failure != PhysicsFailure::PullsDisagree || physics_.pulls.empty())
        return;
    auto* dialog = new QInputDialog(this);
    dialog->setObjectName("frmtah");
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(Localized("Volba tahu"));
    dialog->setLabelText(Localized("Tahy se neshodují (jiné převodové stupně?), zvolte jeden tah."));
    QStringList items;
    for (const PullSummary& p : physics_.pulls)
        items << QString::fromStdString(LocalizeText(kPullWord) + " " + PullText(p));
    dialog->setComboBoxItems(items);
    dialog->setOkButtonText(QStringLiteral("OK"));
    dialog->setCancelButtonText(Localized("Zrušit"));
    connect(dialog, &QInputDialog::textValueSelected, this, [this, items](const QString& chosen) {
        const int pull = static_cast<int>(items.indexOf(chosen)) + 1;
        if (pull > 0)
            modelMenu_->ChoosePull(pull);
    });
    dialog->open();
}

void MainWindow::DrawModelResults(Picture& target)
{
    DrawModelNotes(target, state_, [](const std::string& t) { return LocalizeText(t); });
    if (physics_.failure == PhysicsFailure::None)
        return;
    std::vector<std::string> lines = {LocalizeText(kPowerNotComputedText),
                                      LocalizeText(PhysicsFailureReason(physics_.failure))};
    if (const std::string_view box = PhysicsFailureBox(physics_.failure); !box.empty())
        lines.push_back('"' + LocalizeText(box) + '"');
    DrawFailureReason(target, lines);
}

}  // namespace ventrolla
