#pragma once
// The main window `frm_main`: the speed chart with its markers, the signal and
// pulse views, the power chart with the vehicle data, the results table and
// the command buttons. Its routines keep the program's names (OpenRecording,
// AnalyseRecording, BuildControlPoints, Redraw, Recompute …) and stay short:
// they gather the boxes' texts, call the engine, draw on the pictures and
// enable the controls.
//
// The window holds only its controls and a few window variables; the
// measurement itself lives in the program-wide record it is given.

#include "analysis/Analysis.h"
#include "curve/CurveInputs.h"
#include "draw/Picture.h"
#include "measurement/DigitalSampleWriter.h"
#include "measurement/MeasurementState.h"
#include "physics/PhysicalModel.h"
#include "physics/PhysicsRecord.h"
#include "power/PowerCalculation.h"
#include "power/VehicleInputs.h"
#include "runs/KeptRun.h"

#include <QMainWindow>

#include <functional>
#include <optional>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTimer;

namespace ventrolla {

class CoolGrid1;
class MyButton;
class PictureBox;
class ProgressPanel;
struct WorkerProgress;
class ModelMenu;
struct LoadedRecording;
class RunsMenu;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // Where this window stands; every command's state and the pictures' mouse
    // handling follow from it (and from whether a long loop runs).
    enum class Phase {
        Empty,         // nothing opened in this window
        Opened,        // a recording is open, no analysis of it shown
        Analysed,      // the lists and results belong to the last successful analysis
        TooFewPulses,  // the last analysis found too few pulses: no results
    };

    explicit MainWindow(MeasurementState& state, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- Commands (also reachable from tests) ---
    void OpenRecording();
    // Loads `path` as the open command does once the dialog returned it.
    // `ownMessage`: the loaded message in the window's language (the import
    // and the recording window); the open command's own stays Czech.
    void OpenRecordingFile(const std::string& path, bool ownMessage = false);
    // Recording from the sound card and importing any common audio file
    // (MainWindowRecording.cpp).
    void OpenRecordWindow();
    void ImportSound();
    void ImportSoundFile(const std::string& path);
    // Runs `work` on a worker thread while the window waits with its commands
    // disabled; after `delayMs` the progress panel shows `caption` (translated)
    // and offers to stop (ProgressPanel::RunOnWorker). False when the user
    // stopped it: the caller then changes nothing.
    bool RunOnWorker(const QString& caption, int delayMs, const std::function<void(WorkerProgress&)>& work);
    void AnalyseRecording();
    // Both return false when the user stopped a long curve fit: the curve,
    // the results and the pictures then stay as they were.
    bool BuildControlPoints();
    bool Redraw();
    void Recompute();  // the hidden button "Vypočti výkon"
    void SaveDigital(DigitalFormat format);
    void ExportData();
    void ExportChart();
    void PlaceLimitBars();
    void DrawSignalPanel(double start);
    void DrawPulsePanel(int first);

    // Ends the program at once: no close step, nothing stored.
    void EndAtOnce();

    // The vehicle boxes' texts and the unit chosen, for the report.
    VehicleInputs CurrentVehicleInputs() const;
    std::string UnitText() const;

    // The pictures, for tests and exports.
    const Picture& SpeedChart() const { return pct_; }
    const Picture& PowerChart() const { return pct2_; }
    CoolGrid1* ResultsTable() const { return grid_; }
    Phase CurrentPhase() const { return phase_; }
    // The menu "Výpočet": the classic calculation or the physical model.
    ModelMenu* CalculationMenu() const { return modelMenu_; }

    // For the run library's menu "Běhy" (windows/runs/RunsMenu.h).
    bool IsBusy() const { return busy_; }
    // False too when the physical model, chosen, could not finish.
    bool PowerComputed() const
    {
        return powerFailure_ == PowerFailure::None && physics_.ok();
    }
    // The boxes and the measurement record's results as a kept run holds them.
    void FillKeptRun(KeptRun& run) const;
    // Puts a vehicle profile into the car's boxes (never the air), the unit,
    // "Impulzů za otáčku:" and the model's car boxes, then recomputes once
    // (analyses again when the pulses per revolution changed the results).
    void LoadVehicleProfile(const VehicleProfile& profile);
    // The profile the boxes now hold, named `name` (the air left out).
    VehicleProfile CurrentVehicleProfile(const std::string& name) const;
    RunsMenu* Runs() const { return runsMenu_; }
    // A line at the right of the menu bar for a few seconds (where the
    // written file's name shows), e.g. that a run was kept.
    void ShowMenuBarNote(const QString& text, const QString& toolTip);

    // How long a fit runs before the progress panel shows it (and offers to
    // stop it); tests set 0.
    void SetFitProgressDelay(int milliseconds) { fitProgressDelayMs_ = milliseconds; }

signals:
    void languageChosen(const QString& code);
    void aboutRequested();
    void printRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Building the window (MainWindowLayout.cpp).
    void BuildMenus();
    void AddMenuMnemonics();
    void BuildAnalysisFrame(QWidget* central);
    void BuildPowerFrame(QWidget* central);
    void BuildSignalAndPulseFrames(QWidget* central);
    void BuildButtons(QWidget* central);
    void ConnectHandlers();
    void StartUp();

    // Inputs as the boxes hold them.
    SignalSettings CurrentSignalSettings() const;
    AnalysisInputs CurrentAnalysisInputs() const;
    MarkerGeometry CurrentMarkers() const;
    void SyncCurveInputs();

    // Enabling and disabling: every command's state follows from the phase.
    void SetBusy(bool busy);
    void UpdateCommandStates();

    // Mouse on the pictures (MainWindowCharts.cpp).
    void OnSpeedChartPressed(Qt::MouseButton button, double x, double y);
    void OnSpeedChartMoved(Qt::MouseButtons buttons, double x, double y);
    void OnSpeedChartReleased();
    void OnSignalViewMoved(Qt::MouseButtons buttons, double x);
    void MoveMarker(QFrame* marker, double pictureX);
    void ShowAtCursorLine();
    double CursorOffsetTwips() const;
    void ShowEnlargedChart(bool show);
    void FillGrid();
    void RefreshPictures();
    // The charts, the pulse view and the results table as the start-up left them.
    void ShowStartCharts();
    // The power chart of the last calculation: curves, labels and, when it
    // could not finish, the reason.
    void DrawPowerResults(Picture& target);
    // The written file's name in the menu bar for a few seconds.
    void ShowWrittenFile(const std::string& path);
    void BuildWrittenFileLine();

    void ShowError(const std::string& text);

    // The physical model (MainWindowModel.cpp): its menu, the step after the
    // classic calculation that writes its results into the record, and its
    // notes and failure reason on the power chart.
    void BuildModelMenu();
    void OnModelChanged();
    void ApplyCalculationModel(bool results = true);
    bool PhysicalModelChosen() const;
    void ShowPulls(double lastPulseTime);
    void AskForPull();
    void DrawModelResults(Picture& target);
    // Takes a recording loaded from `path` as the open command does.
    void CommitRecording(const std::string& path, LoadedRecording& loaded, bool ownMessage = false);
    // The folder the file dialogs start in: that of the last recording
    // opened, imported or recorded (kept in the settings); "" before the first.
    QString LastFolder() const;
    void RememberFolder(const std::string& path);

    MeasurementState& state_;

    // Pictures (every picture area draws on one of these).
    Picture pct_, pcttmp_, pct2_, pct22_, pct4_, pcttmp2_, picture3_;

    // Window variables.
    CurveInputs curve_;
    bool dragActive_ = false;
    int dragIndex_ = 0;
    double viewStart_ = 0.0;      // signal-view drag: start sample, 0 when no drag
    double lastMouseX_ = 0.0;
    int currentPulse_ = 0;
    std::optional<double> picture3Tag_;  // the signal view's start sample ("" = none)
    uint8_t recomputeCounter_ = 0;
    Phase phase_ = Phase::Empty;
    bool busy_ = false;           // a long loop runs: input that reads the lists is ignored
    bool endingAtOnce_ = false;
    PowerFailure powerFailure_ = PowerFailure::None;  // why the last calculation stopped
    int fitProgressDelayMs_ = 250;
    ModelMenu* modelMenu_ = nullptr;
    PhysicsResult physics_;     // the physical model's last result, its failure and its pulls
    PhysicsFitCache fitCache_;  // its fit, kept while only the vehicle boxes change
    std::string askedPulls_;    // the pulls the window last asked about

    // Controls (names as the program knows them).
    QAction *mnuopen_ = nullptr, *mnuanalyze_ = nullptr, *mnukonec_ = nullptr;
    QAction *mnurecord_ = nullptr, *mnuimport_ = nullptr;
    QAction *mnuenglish_ = nullptr, *mnuczech_ = nullptr, *mnuslovak_ = nullptr, *mnuinfo_ = nullptr;
    QGroupBox *frmana_ = nullptr, *frame2_ = nullptr, *frame3_ = nullptr, *frame4_ = nullptr;
    QGroupBox *frame5_ = nullptr, *frame6_ = nullptr, *frame1_ = nullptr;
    QLabel* label6_ = nullptr;
    QLabel* digsig_ = nullptr;
    QLabel* label7_ = nullptr;
    PictureBox *pctBox_ = nullptr, *pct2Box_ = nullptr, *pct22Box_ = nullptr, *pct4Box_ = nullptr;
    PictureBox* picture3Box_ = nullptr;
    QFrame *limit1_ = nullptr, *limit2_ = nullptr, *posit_ = nullptr;
    QFrame *hilimit_ = nullptr, *lolimit_ = nullptr, *hilimit2_ = nullptr, *lolimit2_ = nullptr, *podobu_ = nullptr;
    QCheckBox *check1_ = nullptr, *check2_ = nullptr, *check3_ = nullptr;
    QComboBox *combo1_ = nullptr, *combo2_ = nullptr;
    QLineEdit *txtspicka_ = nullptr, *txtklid_ = nullptr, *txtvzorku_ = nullptr, *text1_ = nullptr;
    QLineEdit *txtprev1_ = nullptr, *txtprev2_ = nullptr, *r1_ = nullptr, *r2_ = nullptr, *r3_ = nullptr;
    QLineEdit *tvaha_ = nullptr, *txtteplota_ = nullptr, *txtplocha_ = nullptr, *txttlak_ = nullptr;
    QLineEdit *txttreni_ = nullptr, *txtvyska_ = nullptr, *txtztr_ = nullptr, *txpomer_ = nullptr;
    MyButton *myButton1_ = nullptr, *myButton2_ = nullptr, *myButton3_ = nullptr, *myButton4_ = nullptr;
    MyButton *myButton5_ = nullptr, *myButton6_ = nullptr, *myButton7_ = nullptr, *myButton8_ = nullptr;
    MyButton *myButton9_ = nullptr, *myButton11_ = nullptr;
    CoolGrid1* grid_ = nullptr;  // the results table CoolGrid11
    ProgressPanel* progress_ = nullptr;
    QLabel* writtenFile_ = nullptr;   // the status line in the menu bar's corner
    QTimer* writtenFileTimer_ = nullptr;
    RunsMenu* runsMenu_ = nullptr;    // the menu "Běhy"
};

}  // namespace ventrolla
