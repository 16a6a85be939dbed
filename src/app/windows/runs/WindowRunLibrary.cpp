#include "app/windows/runs/WindowRunLibrary.h"

#include "app/windows/Messages.h"
#include "i18n/Trans.h"
#include "runs/RunMessages.h"

namespace ventrolla {

std::shared_ptr<WindowRunLibrary> OpenWindowRunLibrary()
{
    static std::weak_ptr<WindowRunLibrary> shared;
    const std::string path = DefaultRunLibraryPath();
    std::shared_ptr<WindowRunLibrary> library = shared.lock();
    if (library && (library->library.Path() == path || path.empty()))
        return library;
    ProtectRunLibraryFromOutputs(path);
    library = std::make_shared<WindowRunLibrary>(path);
    shared = library;
    return library;
}

bool ReportLibraryOpening(QWidget* parent, WindowRunLibrary& library)
{
    const RunError& message = library.library.OpenMessage();
    if (!library.CanRead()) {
        ShowMessage(parent, MessageIcon::Error, LocalizedRunMessage(message));
        return false;
    }
    if (!library.openMessageShown && !message.empty())
        ShowMessage(parent, MessageIcon::Information, LocalizedRunMessage(message));
    library.openMessageShown = true;
    return true;
}

QString LocalizedRunMessage(const RunError& error)
{
    return QString::fromStdString(
        RunErrorText(error, [](std::string_view phrase) { return LocalizeText(std::string(phrase)); }));
}

QString LocalizedRecordingNote(bool missing, const std::string& recordingPath)
{
    const auto head = missing ? RunError::Head::RecordingMissing : RunError::Head::RecordingChanged;
    return LocalizedRunMessage(RunError{head, RunError::Kind::None, recordingPath, {}, {}, {}});
}

QString RunsText(const char* czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

}  // namespace ventrolla
