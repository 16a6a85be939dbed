#pragma once
// The open-file dialog of the program. Tests replace the presenter to answer
// it without a window.

#include <QString>

#include <functional>
#include <string>

class QWidget;

namespace ventrolla {

// Shows the system's open-file dialog over `owner` with the filter pairs
// ("text (*.ext);;text (*.ext)"), the pair selected first (from 1), the title
// and the first folder ("" is the current one). Returns the chosen path, or ""
// when the dialog is cancelled or the chosen file does not exist.
std::string ShowFileDialog(QWidget* owner, const QString& filter, int filterIndex, const QString& title,
                           const QString& initialDirectory);

// A presenter answers instead of the dialog; an empty one restores the dialog.
using FileDialogPresenter = std::function<std::string()>;
void SetFileDialogPresenter(FileDialogPresenter presenter);
// Told the first folder of every dialog shown (for tests); empty stops it.
using FileDialogFolderObserver = std::function<void(const QString& initialDirectory)>;
void SetFileDialogFolderObserver(FileDialogFolderObserver observer);

}  // namespace ventrolla
