#pragma once
// Inside the run library (RunLibrary*.cpp only): Qt SQL's errors read as
// SQLite's result codes, the text conversions, and the one write transaction
// every change goes through.

#include "runs/RunLibrary.h"
#include "runs/RunMessages.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <string>
#include <string_view>

namespace ventrolla {

namespace runlibrary {

// SQLite's primary result code and its text; negative codes are the library's
// own (their text: what the check found, the run's number, the vehicle's name).
struct Failure {
    int code = 0;
    std::string text;
};

// SQLite's primary result codes that decide what the user is told.
constexpr int kSqliteBusy = 5, kSqliteLocked = 6, kSqliteReadOnly = 8, kSqliteCorrupt = 11, kSqliteFull = 13,
              kSqliteCantOpen = 14, kSqliteNotADatabase = 26;
// The library's own.
constexpr int kNewerSchema = -1, kDamaged = -2, kNoRun = -3, kNoVehicle = -4, kNoName = -5, kNothingToRestore = -6;
constexpr int kForeignDatabase = -7, kControlInName = -8;

QString Q(const std::string& text);
std::string S(const QString& text);
std::string NowUtc();

int PrimaryCode(const QSqlError& error);
std::string ErrorText(const QSqlError& error);
// SQLite's code and text of a failed statement or connection.
Failure FailureOf(const QSqlError& error);

bool Exec(QSqlQuery& query, std::string_view failureText, int& code, std::string& text);

// Why a run's or a vehicle's name cannot be stored (none, or control
// characters in it); code 0 when it can.
Failure NameRefusal(const std::string& name);

}  // namespace runlibrary

template <typename Body>
bool RunLibrary::Write(Body&& body, RunError& error)
{
    using namespace runlibrary;
    if (!open_)
        return Unavailable(error);
    if (readOnly_) {
        error = RunError{RunError::Head::CannotWrite, RunError::Kind::ReadOnly, path_, {}, {}, {}};
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    Failure failure;
    {
        QSqlQuery begin(db);
        if (!begin.exec("BEGIN IMMEDIATE")) {
            error = WriteError(FailureOf(begin.lastError()));
            return false;
        }
    }
    bool ok = body(db, failure);
    if (ok) {
        QSqlQuery commit(db);
        ok = commit.exec("COMMIT");
        if (!ok)
            failure = FailureOf(commit.lastError());
    }
    if (!ok) {
        QSqlQuery(db).exec("ROLLBACK");  // SQLite may have rolled back already
        error = WriteError(failure);
    }
    return ok;
}

}  // namespace ventrolla
