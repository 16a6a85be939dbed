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
    const std::string& message = library.library.OpenMessage();
    if (!library.CanRead()) {
        ShowMessage(parent, MessageIcon::Error, LocalizedRunMessage(message));
        return false;
    }
    if (!library.openMessageShown && !message.empty())
        ShowMessage(parent, MessageIcon::Information, LocalizedRunMessage(message));
    library.openMessageShown = true;
    return true;
}

QString LocalizedRunMessage(const std::string& message)
{
    return QString::fromStdString(
        LocalizeRunMessage(message, [](std::string_view phrase) { return LocalizeText(std::string(phrase)); }));
}

QString RunsText(const char* czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

}  // namespace ventrolla
