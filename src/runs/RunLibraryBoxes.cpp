#include "runs/RunLibraryBoxes.h"

#include "runs/RunLibrarySql.h"

#include <QJsonDocument>
#include <QSqlQuery>
#include <QVariant>

namespace ventrolla::runlibrary {

// --- Box texts: JSON text. Kept exactly as typed, readable in any SQLite
// tool, and a box added later needs no new column.

QJsonObject OtherBoxesJson(const std::map<std::string, std::string>& boxes)
{
    QJsonObject json;
    for (const auto& [name, text] : boxes)
        json.insert(Q(name), Q(text));
    return json;
}

std::map<std::string, std::string> OtherBoxesFromJson(const QJsonObject& json)
{
    std::map<std::string, std::string> boxes;
    for (auto it = json.begin(); it != json.end(); ++it)
        boxes[S(it.key())] = S(it.value().toString());
    return boxes;
}

// The vehicle boxes by their keys (kVehicleBoxes), and the unit.
QJsonObject VehicleJson(const VehicleInputs& v)
{
    QJsonObject json;
    for (const VehicleBox& box : kVehicleBoxes)
        json.insert(QLatin1String(box.key), Q(v.*box.member));
    json.insert("unit", QString::fromUtf8(PowerUnitName(v.unit).data(), static_cast<qsizetype>(PowerUnitName(v.unit).size())));
    return json;
}

// A box missing from the JSON keeps the struct's default.
void ReadText(const QJsonObject& json, const char* key, std::string& text)
{
    if (json.contains(QLatin1String(key)))
        text = S(json.value(QLatin1String(key)).toString());
}

VehicleInputs VehicleFromJson(const QJsonObject& json)
{
    VehicleInputs v;
    for (const VehicleBox& box : kVehicleBoxes)
        ReadText(json, box.key, v.*box.member);
    if (const auto unit = PowerUnitFromName(S(json.value("unit").toString())))
        v.unit = *unit;
    return v;
}

// Only what belongs to the car (see VehicleProfile): no air, no humidity.
std::map<std::string, std::string> CarBoxes(const std::map<std::string, std::string>& boxes)
{
    std::map<std::string, std::string> car;
    for (const auto& [name, text] : boxes)
        if (IsCarBox(name))
            car[name] = text;
    return car;
}

QByteArray VehicleProfileJson(const VehicleProfile& profile)
{
    QJsonObject json = VehicleJson(profile.vehicle);
    for (const VehicleBox& box : kVehicleBoxes)
        if (box.kind == BoxKind::Air)
            json.remove(QLatin1String(box.key));
    json.insert("pulsesPerRev", Q(profile.pulsesPerRevText));
    json.insert("other", OtherBoxesJson(CarBoxes(profile.otherBoxes)));
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

VehicleProfile ProfileFromRow(const QSqlQuery& query)
{
    VehicleProfile p;
    p.name = S(query.value(0).toString());
    const QJsonObject json = QJsonDocument::fromJson(query.value(1).toString().toUtf8()).object();
    p.vehicle = VehicleFromJson(json);
    // A profile kept by an earlier version may still hold the air: it is not the car's.
    for (const VehicleBox& box : kVehicleBoxes)
        if (box.kind == BoxKind::Air)
            p.vehicle.*box.member = box.defaultText;
    ReadText(json, "pulsesPerRev", p.pulsesPerRevText);
    p.otherBoxes = CarBoxes(OtherBoxesFromJson(json.value("other").toObject()));
    p.savedAt = S(query.value(2).toString());
    return p;
}

}  // namespace ventrolla::runlibrary
