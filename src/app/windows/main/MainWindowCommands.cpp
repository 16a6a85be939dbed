// The commands of the main window: open, analyse, the curve and the
// recomputation, saving and exporting.

#include "app/windows/main/MainWindow.h"

#include "app/windows/FileDialog.h"
#include "app/windows/Messages.h"
#include "app/windows/ProgressPanel.h"
#include "app/windows/Twips.h"
#include "controls/MyButton.h"
#include "controls/PictureBox.h"
#include "curve/ControlPoints.h"
#include "curve/SpeedCurve.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "draw/PulseView.h"
#include "draw/SignalView.h"
#include "draw/SpeedChart.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "measurement/RecordingLoader.h"
#include "gridwidget/CoolGrid1.h"
#include "output/DataFile.h"
#include "output/NumberText.h"
#include "output/ResultRecordText.h"
#include "power/PowerCalculation.h"
#include "curve/FitControl.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

namespace ventrolla {

namespace {

QString Localized(std::string_view czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

constexpr std::string_view kFittingCaption = "[ Počítám křivku... ]";
constexpr std::string_view kCancelCaption = "Zrušit";
// The second line under the format message of a WAV the open command cannot take.
constexpr std::string_view kImportHint = "Jiné zvukové soubory (i WAV jiného druhu) otevře „Soubor > Importovat…“.";
// The loaded message of the import and the recording window, translated.
constexpr std::string_view kRecordingLoadedText = "Záznam byl načten. Zkontrolujte nastavení signálu a proveďte analýzu";

}  // namespace

// --- Open ---

void MainWindow::OpenRecording()
{
    if (busy_)
        return;
    // The first open starts where the program's open dialog always started
    // (the current folder); later ones in the folder of the last recording.
    const std::string path = ShowFileDialog(this, "Wav audio sample (*.wav);;Digital sample (*.dig)", 1,
                                            "Select a file", LastFolder());
    // A cancelled dialog changes nothing: the open recording stays the one
    // whose samples are in the store, so the analysis and the file names match it.
    if (path.empty())
        return;
    OpenRecordingFile(path);
}

void MainWindow::OpenRecordingFile(const std::string& path, bool ownMessage)
{
    SetBusy(true);
    bool progressShown = false;
    LoadedRecording loaded = LoadRecording(path, [&](double share) {
        if (!progressShown) {
            progress_->Show(Localized("[ Převádím na 8bitů 44kHz Mono ... ]"));
            progressShown = true;
        }
        progress_->Set(share);
    });
    progress_->Hide();
    SetBusy(false);

    if (loaded.status != LoadStatus::Loaded) {
        // The format messages are shown in Czech in every language; a file
        // that cannot be read is told in the window's language. A WAV of
        // another kind can still come in through the import: a second line
        // says so, in the window's language.
        std::string message = loaded.message.Shown(LocalizeText);
        if (loaded.wrongFormat && !IsDigPath(path))
            message += "\n\n" + LocalizeText(kImportHint);
        ShowError(message);
        return;
    }
    RememberFolder(path);
    CommitRecording(path, loaded, ownMessage);
}

void MainWindow::CommitRecording(const std::string& path, LoadedRecording& loaded, bool ownMessage)
{
    state_.recordingPath = TakeRecordingPath(path);  // absolute: the outputs and the report name it whole
    state_.sampleStore = std::move(loaded.sampleStore);
    // The lists on screen belong to the recording analysed before: nothing
    // may be written or recomputed from them under the new one's name.
    phase_ = Phase::Opened;
    label6_->setText(QString::fromStdString(state_.recordingPath));

    DrawSignalPanel(1.0);
    // The open command's message stays Czech in every language; the added
    // ways in (import, recording) say it in the window's language.
    ShowMessage(this, MessageIcon::Information,
                ownMessage ? Localized(kRecordingLoadedText)
                           : QString::fromUtf8(kLoadedMessage.data(), kLoadedMessage.size()));
    UpdateCommandStates();
    picture3_.SetBackColor(kWhite);
    RefreshPictures();
}

// --- Analyse ---

void MainWindow::AnalyseRecording()
{
    if (busy_ || phase_ == Phase::Empty || state_.recordingPath.empty())
        return;

    SetBusy(true);
    AnalysisProgress progress;
    bool started = false;
    progress.caption = [&](std::string_view caption) {
        // The first stage begins once the limits passed: only now is the speed chart cleared.
        if (!started) {
            started = true;
            pct_.Clear();
            pctBox_->Refresh();
        }
        progress_->Show(Localized(caption));
    };
    progress.progress = [&](double share) { progress_->Set(share); };
    const AnalysisResult result = ventrolla::AnalyseRecording(state_, CurrentAnalysisInputs(), progress);
    progress_->Hide();
    SetBusy(false);

    if (result.status == AnalysisStatus::LimitRejected) {
        ShowError(LocalizeText(result.message));
        return;
    }
    if (result.status == AnalysisStatus::TooFewPulses) {
        // The pulse lists now hold the short result: nothing on screen may
        // stay from the run before, and nothing is recomputed or written
        // until an analysis succeeds again.
        phase_ = Phase::TooFewPulses;
        ShowStartCharts();
        UpdateCommandStates();
        ShowError(result.message);  // shown in Czech in every language
        return;
    }
    if (result.status != AnalysisStatus::Analysed)
        return;

    // The chart backgrounds, kept for every later redraw.
    pct_.SetBackColor(kWhite);
    pct2_.SetBackColor(kWhite);
    pct4_.SetBackColor(kWhite);
    grid_->SetColorCell(0xFFFFFF);
    DrawSpeedGrid(pct_, pct4_, state_.rpmScaleMax);
    DrawSpeedChartBackground(pct_, result.background);
    SaveChartBackgrounds(pct_, pct4_, pcttmp_, pcttmp2_);

    phase_ = Phase::Analysed;
    curve_.pointCount = 0;
    if (!BuildControlPoints()) {
        // The fit was stopped: the new pulses have no curve and no results.
        phase_ = Phase::Opened;
        ShowStartCharts();
    }
    UpdateCommandStates();

    DrawSignalPanel(0.0);
    DrawPulsePanel(0);
    RefreshPictures();
}

// --- Curve and recomputation ---

bool MainWindow::BuildControlPoints()
{
    SyncCurveInputs();
    // A stopped fit leaves the points, the number of points and the curve as they were.
    const std::vector<ChartPoint> points = state_.controlPoints;
    const CurveInputs curve = curve_;
    const QString pointsText = text1_->text();
    ventrolla::BuildControlPoints(state_, curve_);
    if (!curve_.expert)
        text1_->setText(QString::fromStdString(curve_.pointsText));
    if (!Redraw()) {
        state_.controlPoints = points;
        curve_ = curve;
        text1_->setText(pointsText);
        return false;
    }
    Recompute();
    return true;
}

bool MainWindow::Redraw()
{
    if (!state_.mainReady || phase_ != Phase::Analysed)
        return true;
    SyncCurveInputs();

    // A fit that takes long shows the progress panel with its cancel button.
    QElapsedTimer clock;
    clock.start();
    bool shown = false;
    bool madeBusy = false;
    FitControl control;
    control.progress = [&](double share) {
        if (!shown) {
            if (clock.elapsed() < fitProgressDelayMs_)
                return;
            shown = true;
            if (!busy_) {
                SetBusy(true);
                madeBusy = true;
            }
            progress_->ShowCancellable(Localized(kFittingCaption), Localized(kCancelCaption));
        }
        progress_->Set(share);
    };
    control.cancelled = [&] { return shown && progress_->CancelRequested(); };
    const bool fitted = FitSpeedCurve(state_, curve_, &control);
    if (shown)
        progress_->Hide();
    if (madeBusy)
        SetBusy(false);
    if (!fitted)
        return false;
    DrawSpeedCurve(pct_, pcttmp_, state_, curve_.expert);
    pctBox_->Refresh();
    return true;
}

void MainWindow::Recompute()
{
    // Only the results of the last successful analysis are ever computed.
    if (phase_ != Phase::Analysed)
        return;
    // The physical model writes the result lists itself, from its kept fit;
    // the classic calculation runs only when it is the one chosen.
    if (PhysicalModelChosen())
        powerFailure_ = PowerFailure::None;
    else
        CalculatePower(state_, CurrentVehicleInputs(), &powerFailure_);
    ApplyCalculationModel();
    Picture& target = frame6_->isVisible() ? pct22_ : pct2_;
    DrawPowerCurves(target, state_);
    ++recomputeCounter_;  // wraps from 255 to 0
    if (!dragActive_ || recomputeCounter_ % 16 == 0)
        FillGrid();
    DrawPowerResults(target);
    pct2Box_->Refresh();
    pct22Box_->Refresh();
}

// The labels of the last calculation and, when it could not finish, why:
// the box that holds no usable number, or what else stopped it.
void MainWindow::DrawPowerResults(Picture& target)
{
    DrawMaximumLabels(target, state_, UnitText(), [](const std::string& t) { return LocalizeText(t); });
    DrawModelResults(target);
    if (powerFailure_ == PowerFailure::None)
        return;
    std::vector<std::string> lines = {LocalizeText(kPowerNotComputedText),
                                      LocalizeText(PowerFailureReason(powerFailure_))};
    if (const std::string_view box = PowerFailureBox(powerFailure_); !box.empty())
        lines.push_back('"' + LocalizeText(box) + '"');
    DrawFailureReason(target, lines);
}

void MainWindow::ShowStartCharts()
{
    frame6_->hide();
    pct_ = MakeSpeedChart();
    pct2_ = MakePowerChart();
    pct4_ = MakePulseView();
    DrawSpeedGrid(pct_, pct4_, 8000.0);
    DrawPowerChartFrame(pct2_, 120.0, 120.0, 8000.0);
    powerFailure_ = PowerFailure::None;
    ApplyCalculationModel(false);  // no results: the physical model's lists are emptied
    grid_->SetDataSource(QString::fromUtf8(kEmptyResultRecordText.data(), kEmptyResultRecordText.size()));
    RefreshPictures();
}

void MainWindow::FillGrid()
{
    const std::string text = ResultRecordText(state_, SystemDecimalSeparator());
    grid_->SetDataSource(QString::fromStdString(text));
}

// --- Signal view ---

void MainWindow::PlaceLimitBars()
{
    const LimitBarPlacement p = ventrolla::PlaceLimitBars(CurrentSignalSettings(), picture3Box_->y() * kTwipsPerPixel);
    const auto placeAt = [](QFrame* line, double topTwips, bool visible) {
        line->move(line->x(), static_cast<int>(topTwips / kTwipsPerPixel));
        line->setVisible(visible);
    };
    placeAt(hilimit_, p.hilimitTop, p.hilimitVisible);
    placeAt(lolimit_, p.lolimitTop, p.lolimitVisible);
    placeAt(hilimit2_, p.hilimit2Top, p.hilimit2Visible);
    placeAt(lolimit2_, p.lolimit2Top, p.lolimit2Visible);
    podobu_->resize(std::max(0, static_cast<int>(p.podobuWidth / kTwipsPerPixel)), podobu_->height());
}

void MainWindow::DrawSignalPanel(double start)
{
    const std::optional<double> used =
        ventrolla::DrawSignalPanel(picture3_, state_, start, check2_->isChecked(), CursorOffsetTwips());
    picture3Tag_ = used;
    picture3Box_->Refresh();
}

void MainWindow::DrawPulsePanel(int first)
{
    ventrolla::DrawPulsePanel(pct4_, pcttmp2_, state_, first, CursorOffsetTwips());
    pct4Box_->Refresh();
}

// --- Saving and exporting ---

void MainWindow::SaveDigital(DigitalFormat format)
{
    if (busy_ || phase_ != Phase::Analysed)
        return;
    SetBusy(true);
    progress_->Show(Localized(kSavingCaption));
    Message error;
    const bool ok = WriteDigitalSample(state_, CurrentMarkers(), format, error,
                                       [&](double share) { progress_->Set(share); });
    progress_->Hide();
    SetBusy(false);
    if (!ok)
        ShowError(error.Shown(LocalizeText));
    else
        ShowWrittenFile(DigitalFileName(state_.recordingPath, format));
}

void MainWindow::ExportData()
{
    if (busy_ || phase_ != Phase::Analysed)
        return;
    Message error;
    if (!ExportDataFile(state_, error))
        ShowError(error.Shown(LocalizeText));
    else
        ShowWrittenFile(DataFilePath(state_.recordingPath));
}

void MainWindow::ExportChart()
{
    if (busy_ || phase_ != Phase::Analysed)
        return;
    Message error;
    if (!pct2_.SaveBitmap(state_.recordingPath + ".bmp", error))
        ShowError(error.Shown(LocalizeText));
    else
        ShowWrittenFile(state_.recordingPath + ".bmp");
}

}  // namespace ventrolla
