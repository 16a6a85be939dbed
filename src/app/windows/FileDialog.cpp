#include "app/windows/FileDialog.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

namespace ventrolla {

namespace {

FileDialogPresenter& Presenter()
{
    static FileDialogPresenter presenter;
    return presenter;
}

FileDialogFolderObserver& FolderObserver()
{
    static FileDialogFolderObserver observer;
    return observer;
}

}  // namespace

std::string ShowFileDialog(QWidget* owner, const QString& filter, int filterIndex, const QString& title,
                           const QString& initialDirectory)
{
    std::string path;
    if (FolderObserver())
        FolderObserver()(initialDirectory);
    if (Presenter()) {
        path = Presenter()();
    } else {
        const QStringList filters = filter.split(";;");
        QString selected = filters.value(filterIndex - 1);
        const QString chosen = QFileDialog::getOpenFileName(owner, title, initialDirectory, filter, &selected);
        path = QFile::encodeName(chosen).toStdString();
    }
    if (path.empty() || !QFileInfo(QFile::decodeName(path.c_str())).isFile())
        return {};
    return path;
}

void SetFileDialogPresenter(FileDialogPresenter presenter)
{
    Presenter() = std::move(presenter);
}

void SetFileDialogFolderObserver(FileDialogFolderObserver observer)
{
    FolderObserver() = std::move(observer);
}

}  // namespace ventrolla
