#pragma once
// The run library: kept runs and vehicle profiles in one SQLite file, through
// Qt SQL (the QSQLITE driver). No Qt type shows in this header; plain structs
// (KeptRun.h) go in and come out.
//
// The file. `DefaultRunLibraryPath()` is $XDG_DATA_HOME/Ventrolla/runs.sqlite
// (~/.local/share/Ventrolla/runs.sqlite): Qt's generic data folder and the
// program's name. That is what QStandardPaths::AppDataLocation gives for an
// application named "Ventrolla" without an organisation; the program also
// sets the organisation "Ventrolla", which would make it .../Ventrolla/Ventrolla,
// so the folder is spelt out here. Tests pass their own path.
//
// The database. WAL journal, synchronous FULL (a run reported kept survives a
// power cut), a busy timeout (another program writing waits that long before
// a write fails), every write in one BEGIN IMMEDIATE transaction, foreign
// keys on. The schema's version is PRAGMA user_version; opening brings an
// older file forward step by step inside one transaction, and leaves a file
// of a newer program alone (it cannot be opened).
//
// Nothing lost. Opening checks the file (PRAGMA quick_check):
//   - not SQLite or damaged: the file (with its -wal and -shm) is renamed
//     aside to "runs.sqlite.corrupt-YYYYMMDDTHHMMSSZ" (never over another
//     file) and a fresh library is made; OpenMessage() says so;
//   - read-only (file or folder): opened for reading; every write fails with
//     an error; OpenMessage() says so;
//   - locked by another program beyond the busy timeout, or any other
//     failure: not opened (IsOpen() false); every call fails with that error.
// Writes that fail (locked, disk full, read-only) are rolled back and return
// false with an error naming the file; nothing earlier is touched. Nothing
// here aborts or throws. Errors are values (RunError.h); RunErrorText
// (RunMessages.h) makes their sentences where they are shown.
//
// Connections. Each RunLibrary object holds its own Qt SQL connection, named
// uniquely, closed and removed when the object goes; any number of objects
// (and processes) may use the same file at once. Use an object from the
// thread that made it, and never across a fork(): a child process opens its
// own. Maxima that are no numbers are stored as NULL and come back as NaN.

#include "runs/KeptRun.h"
#include "runs/RunError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ventrolla {

namespace runlibrary {
struct Failure;  // SQLite's code and text, inside the library (RunLibrarySql.h)
}

inline constexpr int kRunLibrarySchemaVersion = 1;
inline constexpr int kDefaultBusyTimeoutMs = 5000;

// $XDG_DATA_HOME/Ventrolla/runs.sqlite (see above); empty when Qt knows no
// data folder, and a library at an empty path is never open.
std::string DefaultRunLibraryPath();

// Makes the library at `path` and its journal files (-wal, -shm, -journal)
// files no output of this process may replace (measurement/FileIo.h).
void ProtectRunLibraryFromOutputs(const std::string& path = DefaultRunLibraryPath());

class RunLibrary {
public:
    // Opens (or makes) the library at `path`; see IsOpen() and OpenMessage().
    explicit RunLibrary(const std::string& path = DefaultRunLibraryPath(),
                        int busyTimeoutMs = kDefaultBusyTimeoutMs);
    ~RunLibrary();
    RunLibrary(const RunLibrary&) = delete;
    RunLibrary& operator=(const RunLibrary&) = delete;

    const std::string& Path() const { return path_; }  // absolute
    bool IsOpen() const { return open_; }
    bool IsReadOnly() const { return readOnly_; }
    // Empty after a clean opening; otherwise what to show once: why the
    // library could not be opened, that it is read-only, or that a damaged
    // file was moved aside (then MovedAsideTo() is its new name).
    const RunError& OpenMessage() const { return openMessage_; }
    const std::string& MovedAsideTo() const { return movedAside_; }

    // Every call returns false and what went wrong in `error` on failure.

    // Keeps a new run; sets run.id, and run.keptAt / run.programVersion when empty.
    bool Keep(KeptRun& run, RunError& error);
    // The runs not deleted, newest first.
    bool List(std::vector<RunSummary>& runs, RunError& error) const;
    bool Get(int64_t id, KeptRun& run, RunError& error) const;
    bool Rename(int64_t id, const std::string& name, RunError& error);
    bool SetNote(int64_t id, const std::string& note, RunError& error);
    // Deletes a run: it leaves the list but stays in the library, marked
    // deleted, until EmptyDeleted; Restore or UndoDelete bring it back, also
    // after the library was closed and opened again.
    bool Delete(int64_t id, RunError& error);
    // Brings back the run deleted last (with its id); false with
    // Kind::NothingToRestore when no run waits.
    bool UndoDelete(int64_t& restoredId, RunError& error);
    // Brings back the deleted run `id`; false with Kind::NothingToRestore
    // when no deleted run has that id.
    bool Restore(int64_t id, RunError& error);
    // The deleted runs, the one deleted last first (deletedAt filled).
    bool ListDeleted(std::vector<RunSummary>& runs, RunError& error) const;
    // Removes the deleted runs for good (their curves with them); `removed` says how many.
    bool EmptyDeleted(int& removed, RunError& error);

    // Saves the profile, replacing one of the same name; sets profile.savedAt.
    bool SaveVehicle(VehicleProfile& profile, RunError& error);
    // The profiles, by name.
    bool ListVehicles(std::vector<VehicleProfile>& profiles, RunError& error) const;
    bool GetVehicle(const std::string& name, VehicleProfile& profile, RunError& error) const;
    bool DeleteVehicle(const std::string& name, RunError& error);

private:
    using Failure = runlibrary::Failure;
    bool ListRuns(bool deleted, std::vector<RunSummary>& runs, RunError& error) const;
    void Open(int busyTimeoutMs);
    bool Connect(int busyTimeoutMs, bool readOnly, bool immutable, Failure& failure);
    bool Check(Failure& failure);
    bool Prepare(Failure& failure);
    void Disconnect();
    bool MoveAside(std::string& aside, std::string& reason);
    RunError ReadError(const Failure& failure) const;
    RunError WriteError(const Failure& failure) const;
    RunError OpenError(const Failure& failure) const;
    bool Unavailable(RunError& error) const;
    template <typename Body>
    bool Write(Body&& body, RunError& error);

    std::string path_;
    std::string connection_;
    bool open_ = false;
    bool readOnly_ = false;
    RunError openMessage_;
    std::string movedAside_;
};

}  // namespace ventrolla
