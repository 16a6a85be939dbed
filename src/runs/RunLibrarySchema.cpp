// The schema of the run library and how an older file is brought forward.

#include "runs/RunLibrarySql.h"

#include <algorithm>
#include <vector>

namespace ventrolla {

using namespace runlibrary;

namespace {

// --- Schema. Step n brings a library of version n to version n + 1; a new
// version appends a step and raises kRunLibrarySchemaVersion.
const std::vector<std::vector<const char*>>& MigrationSteps()
{
    static const std::vector<std::vector<const char*>> steps = {
        // 0 -> 1
        {
            "CREATE TABLE runs ("
            " id INTEGER PRIMARY KEY AUTOINCREMENT,"  // ids of deleted runs are never given again
            " name TEXT NOT NULL,"
            " note TEXT NOT NULL DEFAULT '',"
            " kept_at TEXT NOT NULL,"
            " recording_path TEXT NOT NULL DEFAULT '',"
            " recording_sha256 TEXT NOT NULL DEFAULT '',"
            " vehicle_name TEXT NOT NULL DEFAULT '',"
            " inputs TEXT NOT NULL DEFAULT '{}',"  // JSON: every box text, markers, Expert, control points
            " model TEXT NOT NULL DEFAULT '',"
            " correction TEXT NOT NULL DEFAULT '',"
            " unit TEXT NOT NULL DEFAULT '',"
            " max_power REAL,"  // NULL for a maximum that is no number (SQLite keeps no NaN)
            " max_power_rpm REAL,"
            " max_torque REAL,"
            " max_torque_rpm REAL,"
            " program_version TEXT NOT NULL DEFAULT '',"
            " deleted_at TEXT"  // set while the run waits, deleted, for a restore or for emptying
            ")",
            "CREATE INDEX runs_by_time ON runs(deleted_at, kept_at)",
            "CREATE TABLE run_curves ("
            " run_id INTEGER PRIMARY KEY REFERENCES runs(id) ON DELETE CASCADE,"
            " rpm BLOB, power BLOB, torque BLOB,"  // little-endian float32 each
            " power_low BLOB, power_high BLOB, torque_low BLOB, torque_high BLOB, wheel_power BLOB"
            ")",
            "CREATE TABLE vehicles ("
            " name TEXT PRIMARY KEY,"
            " boxes TEXT NOT NULL,"  // JSON
            " saved_at TEXT NOT NULL"
            ")",
        },
    };
    return steps;
}

}  // namespace

bool RunLibrary::Prepare(Failure& failure)
{
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    QSqlQuery query(db);
    auto fail = [&] {
        failure = FailureOf(query.lastError());
        return false;
    };
    // Inside the transaction: the failure first, then the rollback (which would clear it).
    auto abandon = [&](const Failure& f) {
        query.finish();
        QSqlQuery(db).exec("ROLLBACK");
        failure = f;
        return false;
    };
    auto version = [&](int& v) {
        if (!query.exec("PRAGMA user_version") || !query.next())
            return false;
        v = query.value(0).toInt();
        query.finish();
        return true;
    };
    int current = 0;
    if (readOnly_) {
        if (!version(current))
            return fail();
    } else {
        for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", "PRAGMA foreign_keys=ON"}) {
            if (!query.exec(pragma))
                return fail();
            query.finish();
        }
        if (!version(current))
            return fail();
        if (current < kRunLibrarySchemaVersion) {
            // Another program may be bringing the same file forward: look again inside the transaction.
            if (!query.exec("BEGIN IMMEDIATE") || !version(current))
                return fail();
            // Tables without the version: another program's database, which
            // must not get the library's tables added.
            if (current == 0 && (!query.exec("SELECT count(*) FROM sqlite_master") || !query.next() ||
                                 query.value(0).toInt() != 0)) {
                const bool read = !query.lastError().isValid();
                return abandon(read ? Failure{kForeignDatabase, {}} : FailureOf(query.lastError()));
            }
            query.finish();
            const auto& steps = MigrationSteps();
            for (int step = current; step < kRunLibrarySchemaVersion; ++step) {
                for (const char* statement : steps[static_cast<size_t>(step)]) {
                    if (!query.exec(statement))
                        return abandon(FailureOf(query.lastError()));
                }
            }
            if (current < kRunLibrarySchemaVersion &&
                !query.exec(QString("PRAGMA user_version=%1").arg(kRunLibrarySchemaVersion)))
                return abandon(FailureOf(query.lastError()));
            if (!query.exec("COMMIT"))
                return abandon(FailureOf(query.lastError()));
            current = std::max(current, kRunLibrarySchemaVersion);
        }
    }
    if (current > kRunLibrarySchemaVersion) {
        failure = {kNewerSchema, {}};
        return false;
    }
    if (current < kRunLibrarySchemaVersion) {  // read-only and never made: nothing to read
        failure = {kSqliteReadOnly, {}};
        return false;
    }
    return true;
}

}  // namespace ventrolla
