// The windows' start-up, built into the loadable module beside the program
// (libventrolla_gui.so). The program loads it only when a window is wanted,
// so the batch command never maps Qt Widgets, Qt WebEngine and the rest of
// what the windows need.

#include "app/capture/SoundSystemExit.h"
#include "app/windows/ProgramShell.h"
#include "app/windows/ReportRequest.h"
#include "draw/ProgramFonts.h"
#include "measurement/FileIo.h"
#include "runs/RunLibrary.h"

#include <QApplication>

#include <cstdlib>
#include <string>

namespace {

int RunWindows(int argc, char** argv)
{
    // The module keeps its own copy of the file-writing code; its signal
    // handlers are the ones that must clean up the windows' temporary files.
    ventrolla::InstallWriteSignalHandling();

    // The report preview's browser view shares its drawing context with the windows.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ventrolla");
    QApplication::setOrganizationName("Ventrolla");
    // The menu entry the desktop shows the window's icon and name from.
    QGuiApplication::setDesktopFileName("ventrolla");
    ventrolla::LoadProgramFonts();
    // No export, data file or recording may land on the run library.
    ventrolla::ProtectRunLibraryFromOutputs();

    // VENTROLLA_SPLASH_MS shortens the splash (0 skips it), for scripted runs.
    int splashMs = 5000;
    if (const char* ms = std::getenv("VENTROLLA_SPLASH_MS"))
        splashMs = std::atoi(ms);

    // `ventrolla RECORDING` opens the recording once the window is up.
    const std::string recording = argc == 2 && argv[1][0] != '-' ? std::string(argv[1]) : std::string();
    ventrolla::ProgramShell shell(&ventrolla::RequestReport);
    shell.Start(splashMs, recording);
    return app.exec();
}

}  // namespace

// The one entry point the program looks up: runs the windows until the last
// one closes and returns the exit status.
extern "C" __attribute__((visibility("default"))) int VentrollaRunWindows(int argc, char** argv)
{
    const int status = RunWindows(argc, argv);
    // The windows and the application are gone (settings written, files
    // closed); after a recording the sound system's teardown is skipped.
    ventrolla::EndAfterSoundSystem(status);
    return status;
}
