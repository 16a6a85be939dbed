#pragma once
// What went wrong in the run library, as a value: what could not be done,
// why, and the file. It becomes a sentence only where it is shown
// (RunErrorText in RunMessages.h), in the user's language there.

#include <iosfwd>
#include <optional>
#include <string>

namespace ventrolla {

struct RunError {
    // What could not be done, or what the user is told.
    enum class Head {
        None,              // nothing went wrong
        CannotOpen,        // the library could not be opened
        CannotRead,
        CannotWrite,
        OpenedReadOnly,    // a notice: the library can only be read
        RecordingMissing,  // a notice: the kept run's recording is gone ...
        RecordingChanged,  // ... or changed; the run is drawn from its stored curves
    };
    // Why.
    enum class Kind {
        None,              // a notice needs no reason
        System,            // `reason` holds SQLite's or the system's own text
        Locked,            // another program holds the library beyond the busy timeout
        DiskFull,
        ReadOnly,
        NewerProgram,      // a newer program's schema
        NotADatabase,
        Damaged,           // the check found damage; `reason` says what
        NoFolder,          // no data folder, or it cannot be made
        NotAPlainFile,     // a FIFO, device or folder at the path
        ForeignDatabase,   // another program's SQLite database
        NoRun,             // `subject` is the run's number
        NoVehicle,         // `subject` is the vehicle's name
        NoName,
        ControlInName,
        NothingToRestore,  // `subject` is the run's number, or empty for "undo"
    };
    // A damaged library moved aside while opening: why it was taken for
    // damaged and its new name. Said before anything else; with head None the
    // fresh library opened.
    struct MovedAside {
        Kind kind = Kind::System;
        std::string reason;
        std::string to;
    };

    Head head = Head::None;
    Kind kind = Kind::None;
    std::string path;     // the file named
    std::string reason;   // System: the text; Damaged: what the check found
    std::string subject;  // NoRun, NothingToRestore: the run's number; NoVehicle: its name
    std::optional<MovedAside> movedAside;

    // Nothing to say.
    bool empty() const { return head == Head::None && !movedAside; }
};

// The notice of a library that can only be read.
inline RunError ReadOnlyLibraryNotice(const std::string& path)
{
    return RunError{RunError::Head::OpenedReadOnly, RunError::Kind::None, path, {}, {}, {}};
}

// The Czech sentence (RunErrorText), for logs and test messages.
std::ostream& operator<<(std::ostream& out, const RunError& error);

}  // namespace ventrolla
