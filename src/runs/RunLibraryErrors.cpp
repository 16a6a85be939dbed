// The run library's messages for a failed read or write.

#include "runs/RunLibrarySql.h"

namespace ventrolla {

using namespace runlibrary;

std::string RunLibrary::ReadMessage(const Failure& failure) const
{
    std::string reason;
    switch (failure.code) {
        case kSqliteBusy:
        case kSqliteLocked: reason = kReasonLocked; break;
        case kSqliteNotADatabase: reason = kReasonNotADatabase; break;
        case kSqliteReadOnly: reason = kReasonReadOnly; break;
        case kNewerSchema: reason = kReasonNewerProgram; break;
        case kNoRun: reason = std::string(kReasonNoRun) + ": " + failure.text; break;
        case kNoVehicle: reason = std::string(kReasonNoVehicle) + ": \"" + failure.text + "\""; break;
        default: reason = failure.text;
    }
    return RunMessage(kLibraryCannotRead, path_, reason);
}

std::string RunLibrary::WriteMessage(const Failure& failure) const
{
    std::string reason;
    switch (failure.code) {
        case kSqliteBusy:
        case kSqliteLocked: reason = kReasonLocked; break;
        case kSqliteFull: reason = kReasonDiskFull; break;
        case kSqliteReadOnly: reason = kReasonReadOnly; break;
        case kNoRun: reason = std::string(kReasonNoRun) + ": " + failure.text; break;
        case kNoVehicle: reason = std::string(kReasonNoVehicle) + ": \"" + failure.text + "\""; break;
        case kNoName: reason = kReasonNoName; break;
        case kControlInName: reason = kReasonControlInName; break;
        case kNothingToRestore:
            reason = std::string(kReasonNothingToRestore) + (failure.text.empty() ? "" : ": " + failure.text);
            break;
        default: reason = failure.text;
    }
    return RunMessage(kLibraryCannotWrite, path_, reason);
}

bool RunLibrary::Unavailable(std::string& error) const
{
    error = openMessage_;
    return false;
}

}  // namespace ventrolla
