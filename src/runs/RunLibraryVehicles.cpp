// The vehicle profiles: saving, listing, reading back and deleting.

#include "runs/RunLibraryBoxes.h"
#include "runs/RunLibrarySql.h"

#include <QVariant>

namespace ventrolla {

using namespace runlibrary;

bool RunLibrary::SaveVehicle(VehicleProfile& profile, RunError& error)
{
    // The name is checked before any transaction begins, so a refused name opens none and reaches
    // the caller through WriteError like a database failure.
    if (const Failure refused = NameRefusal(profile.name); refused.code != 0) {
        error = WriteError(refused);
        return false;
    }
    // The time is taken once, outside the body, so the stored saved_at and the one given back
    // agree; profile.savedAt changes only after the commit succeeds.
    const std::string savedAt = NowUtc();
    const bool ok = Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery save(db);
            // INSERT OR REPLACE keys on the name, the table's primary key: saving under a name
            // already stored overwrites that profile rather than failing.
            save.prepare("INSERT OR REPLACE INTO vehicles (name, boxes, saved_at) VALUES (?, ?, ?)");
            save.addBindValue(Q(profile.name));
            save.addBindValue(QString::fromUtf8(VehicleProfileJson(profile)));
            save.addBindValue(Q(savedAt));
            return Exec(save, "INSERT", f.code, f.text);
        },
        error);
    if (ok)
        profile.savedAt = savedAt;
    return ok;
}


bool RunLibrary::ListVehicles(std::vector<VehicleProfile>& profiles, RunError& error) const
{
    // The list is emptied first, so after any failure, including one met partway through the rows,
    // the caller gets no profiles rather than a partial list.
    profiles.clear();
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    query.setForwardOnly(true);
    if (!query.exec("SELECT name, boxes, saved_at FROM vehicles ORDER BY name")) {
        error = ReadError(FailureOf(query.lastError()));
        return false;
    }
    while (query.next())
        profiles.push_back(ProfileFromRow(query));
    // next() returning false means either the end of the rows or a failed step; only a valid
    // lastError tells them apart.
    if (query.lastError().isValid()) {
        error = ReadError(FailureOf(query.lastError()));
        profiles.clear();
        return false;
    }
    return true;
}

bool RunLibrary::GetVehicle(const std::string& name, VehicleProfile& profile, RunError& error) const
{
    if (!open_)
        return Unavailable(error);
    QSqlQuery query(QSqlDatabase::database(Q(connection_), false));
    query.setForwardOnly(true);
    query.prepare("SELECT name, boxes, saved_at FROM vehicles WHERE name = ?");
    query.addBindValue(Q(name));
    if (!query.exec()) {
        error = ReadError(FailureOf(query.lastError()));
        return false;
    }
    // No row and no error means the name is not stored, reported as kNoVehicle with the name as
    // its text.
    if (!query.next()) {
        error = ReadError(query.lastError().isValid()
                                ? FailureOf(query.lastError())
                                : Failure{kNoVehicle, name});
        return false;
    }
    profile = ProfileFromRow(query);
    return true;
}

bool RunLibrary::DeleteVehicle(const std::string& name, RunError& error)
{
    return Write(
        [&](QSqlDatabase& db, Failure& f) {
            QSqlQuery remove(db);
            remove.prepare("DELETE FROM vehicles WHERE name = ?");
            remove.addBindValue(Q(name));
            if (!Exec(remove, "DELETE", f.code, f.text))
                return false;
            // A DELETE of an absent name succeeds with no rows changed; counting the rows turns
            // that into kNoVehicle, and returning false makes Write roll back.
            if (remove.numRowsAffected() < 1) {
                f = {kNoVehicle, name};
                return false;
            }
            return true;
        },
        error);
}

}  // namespace ventrolla
