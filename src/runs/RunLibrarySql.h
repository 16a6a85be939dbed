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

// SQLite's primary result code and its text; negative codes are the library's own.
struct RunLibrary::Failure {
    int code = 0;
    std::string text;
};

namespace runlibrary {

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

bool Exec(QSqlQuery& query, std::string_view failureText, int& code, std::string& text);

}  // namespace runlibrary

template <typename Body>
bool RunLibrary::Write(Body&& body, std::string& error)
{
    using namespace runlibrary;
    if (!open_)
        return Unavailable(error);
    if (readOnly_) {
        error = RunMessage(kLibraryCannotWrite, path_, kReasonReadOnly);
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(Q(connection_), false);
    Failure failure;
    {
        QSqlQuery begin(db);
        if (!begin.exec("BEGIN IMMEDIATE")) {
            error = WriteMessage({PrimaryCode(begin.lastError()), ErrorText(begin.lastError())});
            return false;
        }
    }
    bool ok = body(db, failure);
    if (ok) {
        QSqlQuery commit(db);
        ok = commit.exec("COMMIT");
        if (!ok)
            failure = {PrimaryCode(commit.lastError()), ErrorText(commit.lastError())};
    }
    if (!ok) {
        QSqlQuery(db).exec("ROLLBACK");  // SQLite may have rolled back already
        error = WriteMessage(failure);
    }
    return ok;
}

}  // namespace ventrolla
