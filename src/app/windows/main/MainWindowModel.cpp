// The main window's side of the physical model: its menu, the recomputation
// step that puts its results into the record after the classic road has run,
// and its notes (standard, factor, speed jumps, why it could not finish) on
// the power chart.

#include "app/windows/main/MainWindow.h"

#include "app/windows/main/ModelMenu.h"
#include "controls/PictureBox.h"
#include "curve/SpeedChartGeometry.h"
#include "draw/PowerChart.h"
#include "i18n/Trans.h"
#include "physics/PhysicsRecord.h"

#include <QLineEdit>
#include <QMenuBar>

namespace ventrolla {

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
    physicsFailure_ = PhysicsFailure::None;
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
    physicsFailure_ = physics_.failure;
}

void MainWindow::DrawModelResults(Picture& target)
{
    DrawModelNotes(target, state_, [](const std::string& t) { return LocalizeText(t); });
    if (physicsFailure_ == PhysicsFailure::None)
        return;
    std::vector<std::string> lines = {LocalizeText(kPowerNotComputedText),
                                      LocalizeText(PhysicsFailureReason(physicsFailure_))};
    if (const std::string_view box = PhysicsFailureBox(physicsFailure_); !box.empty())
        lines.push_back('"' + LocalizeText(box) + '"');
    DrawFailureReason(target, lines);
}

}  // namespace ventrolla
