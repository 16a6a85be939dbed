#pragma once
// The run library as the windows use it: one open library per file, shared by
// the main window's "Běhy" menu and the comparison window, opened on first use
// (so a window that never touches the runs never makes the file). Its opening
// message (damaged file moved aside, read-only, cannot be opened) is shown
// once, in the user's language.

#include "runs/RunLibrary.h"

#include <QString>

#include <memory>
#include <string>

class QWidget;

namespace ventrolla {

struct WindowRunLibrary {
    explicit WindowRunLibrary(const std::string& path) : library(path) {}
    RunLibrary library;
    bool openMessageShown = false;

    bool CanRead() const { return library.IsOpen(); }
    bool CanWrite() const { return library.IsOpen() && !library.IsReadOnly(); }
};

// The library at DefaultRunLibraryPath(), opened when nobody holds it yet (or
// the data folder changed).
std::shared_ptr<WindowRunLibrary> OpenWindowRunLibrary();

// A library that cannot be opened: an error box with the reason, each time.
// Otherwise its opening message (moved aside, read-only), once. Returns whether
// the library can be read.
bool ReportLibraryOpening(QWidget* parent, WindowRunLibrary& library);

// What the library says (an error or a notice) as a sentence in the user's language.
QString LocalizedRunMessage(const RunError& error);

// The note of a kept run whose recording is gone or changed (the run is drawn
// from its stored curves), in the user's language.
QString LocalizedRecordingNote(bool missing, const std::string& recordingPath);

// A text of the windows in the user's language.
QString RunsText(const char* czech);

}  // namespace ventrolla
