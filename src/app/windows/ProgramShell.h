#pragma once
// The running program: the one measurement record, the splash, the main
// window and its rebuilding on a language switch, and the windows the main
// window opens (about, print).

#include "app/windows/main/MainWindow.h"
#include "measurement/MeasurementState.h"

#include <QObject>
#include <QPointer>

#include <string>
#include <string_view>

class QWidget;

namespace ventrolla {

class Picture;
struct VehicleInputs;

// The report preview of "Tisk výsledků" (RequestReport, ReportRequest.h). It
// needs Qt WebEngine, so only the program's module and the tests that show
// the preview link it and hand it to the shell; without it the command does nothing.
using ReportPreview = void (*)(QWidget* owner, const MeasurementState& state, const Picture& pct2,
                               const VehicleInputs& vehicle, std::string_view unitText);

class ProgramShell : public QObject {
    Q_OBJECT
public:
    explicit ProgramShell(ReportPreview reportPreview = nullptr);

    // Shows the splash, then after `splashMs` the main window; a recording
    // given on the command line is then opened as if chosen in the dialog.
    void Start(int splashMs, const std::string& recording = {});
    void ShowMainWindow();
    void SwitchLanguage(const QString& code);

    MainWindow* mainWindow() const { return main_; }
    MeasurementState& state() { return state_; }

private:
    void ShowAbout();
    void PrintResults();

    ReportPreview reportPreview_ = nullptr;
    MeasurementState state_;
    QPointer<MainWindow> main_;
    std::string pendingRecording_;
};

}  // namespace ventrolla
