// The main window's ways of getting the signal in beside the open command:
// "Soubor → Nahrávat…" (the recording window) and "Soubor → Importovat…"
// (any common audio file). Both end as the open command ends: the recording
// taken into the record, the signal view drawn, the loaded message shown.

#include "app/windows/main/MainWindow.h"

#include "app/windows/FileDialog.h"
#include "app/windows/Messages.h"
#include "app/windows/ProgressPanel.h"
#include "app/windows/record/RecordingWindow.h"
#include "audio/AudioImport.h"
#include "i18n/Trans.h"
#include "measurement/RecordingLoader.h"

#include <QFileInfo>
#include <QSettings>

namespace ventrolla {

namespace {

QString Localized(std::string_view czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

// The kinds libsndfile reads, by their usual extensions.
constexpr const char* kSoundPatterns =
    " (*.wav *.wave *.flac *.ogg *.oga *.mp3 *.aif *.aiff *.aifc *.au *.snd *.caf *.w64 *.rf64 *.voc *.WAV *.FLAC "
    "*.OGG *.MP3)";

}  // namespace

void MainWindow::OpenRecordWindow()
{
    if (busy_)
        return;
    // One recording window at a time.
    if (auto* open = findChild<RecordingWindow*>(); open != nullptr && open->isVisible()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto* window = new RecordingWindow(SystemRecordingInputs(), [this] { return CurrentAnalysisInputs(); }, this);
    connect(window, &RecordingWindow::recorded, this,
            [this](const QString& path) {
                if (!busy_)
                    OpenRecordingFile(path.toStdString(), true);
            },
            Qt::QueuedConnection);
    window->show();
}

void MainWindow::ImportSound()
{
    if (busy_)
        return;
    const QString filter = Localized("Zvukové soubory") + kSoundPatterns + ";;" + Localized("Všechny soubory") + " (*)";
    const std::string path = ShowFileDialog(this, filter, 1, Localized("Importovat zvukový soubor"), LastFolder());
    if (path.empty())
        return;
    ImportSoundFile(path);
}

// The import reads and converts on a worker, as long as the file takes; Esc
// or "Zrušit" stop it and leave the window as it was.
void MainWindow::ImportSoundFile(const std::string& path)
{
    if (busy_)
        return;
    LoadedRecording loaded;
    const bool finished = RunOnWorker(Localized("[ Importuji... ]"), 0, [&](WorkerProgress& work) {
        loaded = ventrolla::ImportRecording(
            path, ImportOptions{}, [&](double share) { work.share = share; },
            [&] { return work.stop.load(); });
    });
    if (!finished)
        return;
    if (loaded.status != LoadStatus::Loaded) {
        ShowError(loaded.message.Shown(LocalizeText));  // naming the file and the reason
        return;
    }
    RememberFolder(path);
    const std::string warning = loaded.warning.Shown(LocalizeText);
    CommitRecording(path, loaded, true);
    if (!warning.empty())
        ShowMessage(this, MessageIcon::Information, QString::fromStdString(warning));
}

bool MainWindow::RunOnWorker(const QString& caption, int delayMs, const std::function<void(WorkerProgress&)>& work)
{
    const bool madeBusy = !busy_;
    if (madeBusy)
        SetBusy(true);
    const bool finished = progress_->RunOnWorker(caption, Localized("Zrušit"), delayMs, work);
    if (madeBusy)
        SetBusy(false);
    return finished;
}

QString MainWindow::LastFolder() const
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla")
        .value("Files/LastFolder")
        .toString();
}

void MainWindow::RememberFolder(const std::string& path)
{
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla")
        .setValue("Files/LastFolder", QFileInfo(QString::fromStdString(path)).absolutePath());
}

}  // namespace ventrolla
