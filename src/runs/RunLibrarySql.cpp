/*
 * Small helpers shared by the run library's files: conversions between std::string and QString,
 * and the current UTC time as ISO text. They also read a QSqlError as a Failure made of SQLite's
 * primary code and its text, which Exec and the Write bodies fill when a statement fails.
 */
#include "runs/RunLibrarySql.h"

#include "measurement/VisibleText.h"

#include <QDateTime>

namespace ventrolla::runlibrary {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QString& text)
{
    return text.toStdString();
}

std::string NowUtc()
{
    return S(QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
}

int PrimaryCode(const QSqlError& error)
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // Extended result codes keep the primary code in the low byte, so a native code of 2067 gives
    // 19. A code that is no number, zero or negative gives 0.
    return ok && code > 0 ? (code & 0xff) : 0;
}

std::string ErrorText(const QSqlError& error)
{
    const QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    return S(text.trimmed());
}

Failure FailureOf(const QSqlError& error)
{
    return {PrimaryCode(error), ErrorText(error)};
}

bool Exec(QSqlQuery& query, std::string_view failureText, int& code, std::string& text)
{
    if (query.exec())
        return true;
    code = PrimaryCode(query.lastError());
    text = ErrorText(query.lastError());
    // The caller's label is used only when the driver gives no text, so a failed statement still
    // carries a reason.
    if (text.empty())
        text = failureText;
    return false;
}

Failure NameRefusal(const std::string& name)
{
    if (name.empty())
        return {kNoName, {}};
    if (HasControlCharacters(name))
        return {kControlInName, {}};
    // Code 0 means the name may be stored; an empty name is checked before control characters.
    return {};
}

}  // namespace ventrolla::runlibrary
