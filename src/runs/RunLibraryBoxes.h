#pragma once
// Inside the run library: the stored boxes. The vehicle boxes by their names
// and the unit, the other boxes (the physical model's) by theirs, and a
// vehicle profile's boxes (only what belongs to the car).

#include "runs/KeptRun.h"

#include <QByteArray>
#include <QJsonObject>

#include <map>
#include <string>

class QSqlQuery;

namespace ventrolla::runlibrary {

QJsonObject OtherBoxesJson(const std::map<std::string, std::string>& boxes);
std::map<std::string, std::string> OtherBoxesFromJson(const QJsonObject& json);

// The vehicle boxes by their names, and the unit.
QJsonObject VehicleJson(const VehicleInputs& v);
// A box missing from the JSON keeps the struct's default.
void ReadText(const QJsonObject& json, const char* key, std::string& text);
VehicleInputs VehicleFromJson(const QJsonObject& json);

// Only what belongs to the car (see VehicleProfile): no air, no humidity.
std::map<std::string, std::string> CarBoxes(const std::map<std::string, std::string>& boxes);

QByteArray VehicleProfileJson(const VehicleProfile& profile);
// A profile from a row (name, boxes, saved_at).
VehicleProfile ProfileFromRow(const QSqlQuery& query);

}  // namespace ventrolla::runlibrary
