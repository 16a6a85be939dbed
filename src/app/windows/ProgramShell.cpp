#include "app/windows/ProgramShell.h"

#include "app/windows/AboutWindow.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/SplashWindow.h"
#include "app/Version.h"
#include "i18n/Trans.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include <utility>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

namespace ventrolla {

ProgramShell::ProgramShell(ReportPreview reportPreview) : reportPreview_(reportPreview) {}

void ProgramShell::Start(int splashMs, const std::string& recording)
{
    pendingRecording_ = recording;
    if (splashMs <= 0) {
        ShowMainWindow();
        return;
    }
    auto* splash = new SplashWindow([this] { ShowMainWindow(); }, splashMs);
    splash->show();
}

void ProgramShell::ShowMainWindow()
{
    auto* window = new MainWindow(state_);
    connect(window, &MainWindow::languageChosen, this, &ProgramShell::SwitchLanguage, Qt::QueuedConnection);
    connect(window, &MainWindow::aboutRequested, this, &ProgramShell::ShowAbout);
    connect(window, &MainWindow::printRequested, this, &ProgramShell::PrintResults);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window->move(screen->availableGeometry().center() - window->rect().center());
    window->show();
    main_ = window;
    if (!pendingRecording_.empty()) {
        // As the dialog does, a path that names no file opens nothing.
        const std::string path = std::exchange(pendingRecording_, std::string());
        if (QFileInfo(QString::fromStdString(path)).isFile())
            QTimer::singleShot(0, window, [window, path] { window->OpenRecordingFile(path); });
    }
}

void ProgramShell::SwitchLanguage(const QString& code)
{
    Translator().SetLanguage(code.toStdString());
    state_.languageSetting = code.toStdString();
    // The old window's close step stores the new language; the program must
    // not end in the moment between the two windows.
    const bool quitOnLast = QGuiApplication::quitOnLastWindowClosed();
    QGuiApplication::setQuitOnLastWindowClosed(false);
    if (main_)
        main_->close();
    ShowMainWindow();
    QGuiApplication::setQuitOnLastWindowClosed(quitOnLast);
}

void ProgramShell::ShowAbout()
{
    AboutWindow::ShowModal(main_);
}

void ProgramShell::PrintResults()
{
    if (main_ && reportPreview_)
        reportPreview_(main_, state_, main_->PowerChart(), main_->CurrentVehicleInputs(), main_->UnitText());
}

}  // namespace ventrolla
