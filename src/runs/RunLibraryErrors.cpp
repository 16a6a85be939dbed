// What the user is told when the run library fails: SQLite's result codes
// (and the library's own) as a RunError.

#include "runs/RunLibrarySql.h"

namespace ventrolla {

using namespace runlibrary;

namespace {

using Kind = RunError::Kind;

// The kinds every head shares; nullopt for the others.
std::optional<Kind> CommonKind(int code)
{
    // Busy and locked both become Locked. The codes here mean the same when reading and writing;
    // ReadError and WriteError add their own codes on top.
    switch (code) {
        case kSqliteBusy:
        case kSqliteLocked: return Kind::Locked;
        case kSqliteReadOnly: return Kind::ReadOnly;
        case kNoRun: return Kind::NoRun;
        case kNoVehicle: return Kind::NoVehicle;
        default: return std::nullopt;
    }
}

RunError Error(RunError::Head head, const std::string& path, const Failure& failure,
               std::optional<Kind> kind)
{
    // A code no switch recognised leaves kind empty, and the error becomes System. The failure
    // text becomes the reason for System and Damaged, and the subject (for example the run id) for
    // NoRun, NoVehicle and NothingToRestore. For any other kind it is dropped.
    RunError error{head, kind.value_or(Kind::System), path, {}, {}, {}};
    switch (error.kind) {
        case Kind::System:
        case Kind::Damaged: error.reason = failure.text; break;
        case Kind::NoRun:
        case Kind::NoVehicle:
        case Kind::NothingToRestore: error.subject = failure.text; break;
        default: break;
    }
    return error;
}

}  // namespace

RunError RunLibrary::ReadError(const Failure& failure) const
{
    std::optional<Kind> kind = CommonKind(failure.code);
    // This switch runs after CommonKind, so its kinds are added to the shared ones.
    switch (failure.code) {
        case kSqliteNotADatabase: kind = Kind::NotADatabase; break;
        case kNewerSchema: kind = Kind::NewerProgram; break;
        case kDamaged: kind = Kind::Damaged; break;
        case kForeignDatabase: kind = Kind::ForeignDatabase; break;
        default: break;
    }
    return Error(RunError::Head::CannotRead, path_, failure, kind);
}

RunError RunLibrary::WriteError(const Failure& failure) const
{
    std::optional<Kind> kind = CommonKind(failure.code);
    switch (failure.code) {
        case kSqliteFull: kind = Kind::DiskFull; break;
        case kNoName: kind = Kind::NoName; break;
        case kControlInName: kind = Kind::ControlInName; break;
        case kNothingToRestore: kind = Kind::NothingToRestore; break;
        default: break;
    }
    return Error(RunError::Head::CannotWrite, path_, failure, kind);
}

// A failed opening says why as a read would.
RunError RunLibrary::OpenError(const Failure& failure) const
{
    // The read mapping is reused, so a failed opening with kSqliteNotADatabase still gets
    // NotADatabase; only the head changes.
    RunError error = ReadError(failure);
    error.head = RunError::Head::CannotOpen;
    return error;
}

bool RunLibrary::Unavailable(RunError& error) const
{
    // Hands back the message kept from opening, which says why the library is not open, and
    // returns false so that callers can return it directly.
    error = openMessage_;
    return false;
}

}  // namespace ventrolla
