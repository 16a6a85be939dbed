// The kept runs: keeping, listing, reading back, renaming, notes, deleting
// and restoring.

#include "runs/RunLibraryCodec.h"
#include "runs/RunLibrarySql.h"

#include <QDateTime>
#include <QVariant>

#ifndef VENTROLLA_PROGRAM_VERSION
// Without a version given at build time, a kept run stores an empty program version.
#define VENTROLLA_PROGRAM_VERSION ""
#endif

namespace ventrolla {

using namespace runlibrary;

bool RunLibrary::Keep(KeptRun& run, RunError& error)
{
    // A name that NameRefusal refuses (a nonzero code) stops Keep before anything is written;
    // WriteError maps the code, for example to NoName or ControlInName.
    if (const Failure refused = NameRefusal(run.name); refused.code != 0) {
        error = WriteError(refused);
        return false;
    }
    // The work is done on a copy, so the caller's run changes only after the write succeeded; then
    // the caller receives the stamped copy and its new id.
    KeptRun kept = run;
    // keptAt and programVersion are filled only when empty, so a run that carries its own values
    // keeps them.
    if (kept.keptAt.empty())
        kept.keptAt = NowUtc();
    if (kept.programVersion.empty())
        kept.programVersion = VENTROLLA_PROGRAM_VERSION;
    int64_t id = 0;
    // Both inserts go through one Write call. If either fails, Keep returns false, error holds the
    // failure and the caller's run is left as given.
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery insert(db);
            insert.prepare(
                "INSERT INTO runs (name, note, kept_at, recording_path, recording_sha256, vehicle_name, inputs,"
                " model, correction, unit, max_power, max_power_rpm, max_torque, max_torque_rpm, program_version)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            // The binding order must match the column list exactly: fifteen values, with inputs as
            // InputsJson's text and unit as its name.
            for (const QVariant& value :
                 {QVariant(Q(kept.name)), QVariant(Q(kept.note)), QVariant(Q(kept.keptAt)),
                  QVariant(Q(kept.recordingPath)), QVariant(Q(kept.recordingSha256)), QVariant(Q(kept.vehicleName)),
                  QVariant(QString::fromUtf8(InputsJson(kept))), QVariant(Q(kept.model)),
                  QVariant(Q(kept.correction)), QVariant(Q(UnitName(kept.vehicle.unit))), QVariant(kept.maxPower),
                  QVariant(kept.maxPowerRpm), QVariant(kept.maxTorque), QVariant(kept.maxTorqueRpm),
                  QVariant(Q(kept.programVersion))})
                insert.addBindValue(value);
            if (!Exec(insert, "INSERT", f.code, f.text))
                return false;
            // The new row's id links the curves row and is handed back in run.id.
            id = insert.lastInsertId().toLongLong();
            QSqlQuery curves(db);
            curves.prepare(
                "INSERT INTO run_curves (run_id, rpm, power, torque, power_low, power_high, torque_low,"
                " torque_high, wheel_power) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
            const RunCurves& c = kept.curves;
            // run_id is bound first, then the eight curves in column order; an empty curve binds
            // as NULL.
            curves.addBindValue(QVariant(static_cast<qlonglong>(id)));
            for (const auto* values : {&c.rpm, &c.power, &c.torque, &c.powerLow, &c.powerHigh, &c.torqueLow,
                                       &c.torqueHigh, &c.wheelPower})
                curves.addBindValue(CurveBlob(*values));
            return Exec(curves, "INSERT", f.code, f.text);
        },
        error);
    if (!ok)
        return false;
    run = std::move(kept);
    run.id = id;
    return true;
}

bool RunLibrary::List(std::vector<RunSummary>& runs, RunError& error) const
{
    return ListRuns(false, runs, error);
}

bool RunLibrary::ListDeleted(std::vector<RunSummary>& runs, RunError& error) const
{
    return ListRuns(true, runs, error);
}

bool RunLibrary::ListRuns(bool deleted, std::vector<RunSummary>& runs, RunError& error) const
{
    runs.clear();
    // While the library is closed, the runs list stays empty and the opening message is returned
    // as the error.
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    query.setForwardOnly(true);
    const QString select = "SELECT id, name, note, vehicle_name, kept_at, model, correction, unit, max_power,"
                           " max_power_rpm, max_torque, max_torque_rpm, deleted_at FROM runs ";
    // Deleted runs are listed by newest deletion first and live runs by newest kept first; id DESC
    // orders runs with equal stamps.
    if (!query.exec(select + (deleted ? "WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC"
                                      : "WHERE deleted_at IS NULL ORDER BY kept_at DESC, id DESC"))) {
        error = ReadError(FailureOf(query.lastError()));
        return false;
    }
    while (query.next()) {
        RunSummary r;
        r.id = query.value(0).toLongLong();
        r.name = S(query.value(1).toString());
        r.note = S(query.value(2).toString());
        r.vehicleName = S(query.value(3).toString());
        r.keptAt = S(query.value(4).toString());
        r.model = S(query.value(5).toString());
        r.correction = S(query.value(6).toString());
        r.unit = S(query.value(7).toString());
        // Maxima stored as NULL come back as NaN.
        r.maxPower = Maximum(query.value(8));
        r.maxPowerRpm = Maximum(query.value(9));
        r.maxTorque = Maximum(query.value(10));
        r.maxTorqueRpm = Maximum(query.value(11));
        // deleted_at is read only for the deleted list; for live runs the WHERE clause makes it
        // NULL anyway.
        if (deleted)
            r.deletedAt = S(query.value(12).toString());
        runs.push_back(std::move(r));
    }
    // An error while stepping through rows discards the partial list, so a false result never
    // comes with half a listing.
    if (query.lastError().isValid()) {
        error = ReadError(FailureOf(query.lastError()));
        runs.clear();
        return false;
    }
    return true;
}

bool RunLibrary::Get(int64_t id, KeptRun& run, RunError& error) const
{
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    query.setForwardOnly(true);
    // The LEFT JOIN keeps a run that has no curves row: its curve columns are NULL and come back
    // as empty curves. A deleted run is not found.
    query.prepare(
        "SELECT r.name, r.note, r.kept_at, r.recording_path, r.recording_sha256, r.vehicle_name, r.inputs,"
        " r.model, r.correction, r.max_power, r.max_power_rpm, r.max_torque, r.max_torque_rpm, r.program_version,"
        " c.rpm, c.power, c.torque, c.power_low, c.power_high, c.torque_low, c.torque_high, c.wheel_power"
        " FROM runs r LEFT JOIN run_curves c ON c.run_id = r.id WHERE r.id = ? AND r.deleted_at IS NULL");
    query.addBindValue(QVariant(static_cast<qlonglong>(id)));
    if (!query.exec()) {
        error = ReadError(FailureOf(query.lastError()));
        return false;
    }
    // No row means the id is absent or deleted, reported as kNoRun with the id as subject, unless
    // stepping itself failed.
    if (!query.next()) {
        error = ReadError(query.lastError().isValid()
                                ? FailureOf(query.lastError())
                                : Failure{kNoRun, std::to_string(id)});
        return false;
    }
    KeptRun r;
    r.id = id;
    r.name = S(query.value(0).toString());
    r.note = S(query.value(1).toString());
    r.keptAt = S(query.value(2).toString());
    r.recordingPath = S(query.value(3).toString());
    r.recordingSha256 = S(query.value(4).toString());
    r.vehicleName = S(query.value(5).toString());
    // The inputs JSON fills the vehicle, signal, curve settings, control points and other boxes of
    // r; fields it lacks keep KeptRun's defaults.
    ReadInputs(query.value(6).toString().toUtf8(), r);
    r.model = S(query.value(7).toString());
    r.correction = S(query.value(8).toString());
    r.maxPower = Maximum(query.value(9));
    r.maxPowerRpm = Maximum(query.value(10));
    r.maxTorque = Maximum(query.value(11));
    r.maxTorqueRpm = Maximum(query.value(12));
    r.programVersion = S(query.value(13).toString());
    RunCurves& c = r.curves;
    // The curve columns start at index 14, in the same order as the INSERT in Keep.
    int column = 14;
    for (auto* values : {&c.rpm, &c.power, &c.torque, &c.powerLow, &c.powerHigh, &c.torqueLow, &c.torqueHigh,
                         &c.wheelPower})
        *values = CurveFromBlob(query.value(column++));
    run = std::move(r);
    return true;
}

namespace {

// Sets one text column of a run not deleted; false (kNoRun) when there is none.
bool UpdateRunText(QSqlDatabase& db, const char* column, int64_t id, const std::string& text, int& code,
                   std::string& failureText)
{
    QSqlQuery query(db);
    // The column name goes into the statement text and only the values are bound, so column must
    // be a fixed name such as "name" or "note".
    query.prepare(QString("UPDATE runs SET %1 = ? WHERE id = ? AND deleted_at IS NULL").arg(column));
    query.addBindValue(Q(text));
    query.addBindValue(QVariant(static_cast<qlonglong>(id)));
    if (!Exec(query, "UPDATE", code, failureText))
        return false;
    // If no row changed, no live run has that id; this is reported as kNoRun with the id.
    if (query.numRowsAffected() < 1) {
        code = kNoRun;
        failureText = std::to_string(id);
        return false;
    }
    return true;
}

}  // namespace

bool RunLibrary::Rename(int64_t id, const std::string& name, RunError& error)
{
    // Renaming applies the same name rules as Keep.
    if (const Failure refused = NameRefusal(name); refused.code != 0) {
        error = WriteError(refused);
        return false;
    }
    return Write([&](QSqlDatabase& db, Failure& f) { return UpdateRunText(db, "name", id, name, f.code, f.text); },
                 error);
}

bool RunLibrary::SetNote(int64_t id, const std::string& note, RunError& error)
{
    return Write([&](QSqlDatabase& db, Failure& f) { return UpdateRunText(db, "note", id, note, f.code, f.text); },
                 error);
}

bool RunLibrary::Delete(int64_t id, RunError& error)
{
    return Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery exists(db);
            exists.prepare("SELECT 1 FROM runs WHERE id = ? AND deleted_at IS NULL");
            exists.addBindValue(QVariant(static_cast<qlonglong>(id)));
            if (!Exec(exists, "SELECT", f.code, f.text))
                return false;
            // An absent or already deleted run is reported as kNoRun. Without this check the
            // UPDATE below, which matches on the id alone, would stamp a deleted run again.
            if (!exists.next()) {
                f = {kNoRun, std::to_string(id)};
                return false;
            }
            exists.finish();
            // Undo takes back the run deleted last, by this time: to the
            // millisecond, and always after the latest waiting delete, so two
            // deletes within one millisecond (or a clock set back) keep their order.
            QSqlQuery latest(db);
            latest.prepare("SELECT MAX(deleted_at) FROM runs");
            if (!Exec(latest, "SELECT", f.code, f.text))
                return false;
            QDateTime stamp = QDateTime::currentDateTimeUtc();
            if (latest.next() && !latest.value(0).isNull()) {
                const QDateTime last = QDateTime::fromString(latest.value(0).toString(), Qt::ISODateWithMs);
                // If the latest deleted_at is 12:00:00.500 and the clock reads 12:00:00.500 or
                // earlier, the stamp becomes 12:00:00.501.
                if (last.isValid() && stamp <= last)
                    stamp = last.addMSecs(1);
            }
            latest.finish();
            QSqlQuery mark(db);
            mark.prepare("UPDATE runs SET deleted_at = ? WHERE id = ?");
            // The stamp is written as UTC ISO text with milliseconds, the form that MAX above and
            // the deleted_at orderings compare.
            mark.addBindValue(stamp.toUTC().toString(Qt::ISODateWithMs));
            mark.addBindValue(QVariant(static_cast<qlonglong>(id)));
            return Exec(mark, "UPDATE", f.code, f.text);
        },
        error);
}

bool RunLibrary::UndoDelete(int64_t& restoredId, RunError& error)
{
    int64_t id = 0;
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery waiting(db);
            // The first row is the run deleted last, in the same order as ListDeleted, so undo
            // takes back the top of that list.
            waiting.prepare("SELECT id FROM runs WHERE deleted_at IS NOT NULL ORDER BY deleted_at DESC, id DESC");
            if (!Exec(waiting, "SELECT", f.code, f.text))
                return false;
            if (!waiting.next()) {
                // If nothing is waiting, the result is kNothingToRestore with no subject.
                f = {kNothingToRestore, {}};
                return false;
            }
            id = waiting.value(0).toLongLong();
            waiting.finish();
            QSqlQuery restore(db);
            restore.prepare("UPDATE runs SET deleted_at = NULL WHERE id = ?");
            restore.addBindValue(QVariant(static_cast<qlonglong>(id)));
            return Exec(restore, "UPDATE", f.code, f.text);
        },
        error);
    // restoredId is set only on success.
    if (ok)
        restoredId = id;
    return ok;
}

bool RunLibrary::Restore(int64_t id, RunError& error)
{
    return Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery restore(db);
            // Only a deleted run can be restored; a live or absent id changes no row and is
            // reported as NothingToRestore with the id.
            restore.prepare("UPDATE runs SET deleted_at = NULL WHERE id = ? AND deleted_at IS NOT NULL");
            restore.addBindValue(QVariant(static_cast<qlonglong>(id)));
            if (!Exec(restore, "UPDATE", f.code, f.text))
                return false;
            if (restore.numRowsAffected() < 1) {
                f = {kNothingToRestore, std::to_string(id)};
                return false;
            }
            return true;
        },
        error);
}

bool RunLibrary::EmptyDeleted(int& removed, RunError& error)
{
    int count = 0;
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery purge(db);
            // Only deleted runs are purged, and live runs stay.
            purge.prepare("DELETE FROM runs WHERE deleted_at IS NOT NULL");  // the curves go with them
            if (!Exec(purge, "DELETE", f.code, f.text))
                return false;
            // The count is the number of runs rows removed; removed is set only when the write
            // succeeded.
            count = purge.numRowsAffected();
            return true;
        },
        error);
    if (ok)
        removed = count;
    return ok;
}

}  // namespace ventrolla
