/*
 * Turns a kept run's values into what the runs tables store, and back again. Curves become BLOBs
 * of four little-endian bytes per float, and a stored maximum that is NULL becomes NaN. The inputs
 * become one compact JSON object whose vehicle and other boxes come from the box helpers.
 * InputsJson and ReadInputs mirror each other key by key, so a key added to one must be added to
 * the other. ReadInputs writes into a run that already holds values and keeps each field whose key
 * is missing, but it replaces the vehicle, the control points and the other boxes whole.
 */
#include "runs/RunLibraryCodec.h"

#include "runs/RunLibraryBoxes.h"
#include "runs/RunLibrarySql.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <bit>
#include <limits>

namespace ventrolla::runlibrary {

// --- Curves: little-endian IEEE single precision, 4 bytes a sample. The
// program computes its curves in single precision, so this is exact, a
// quarter of JSON's size and read back without parsing.

QVariant CurveBlob(const std::vector<float>& values)
{
    // An empty curve is stored as a NULL of byte-array type, not as a zero-length BLOB;
    // CurveFromBlob reads either back as an empty vector.
    if (values.empty())
        return QVariant(QMetaType(QMetaType::QByteArray));  // NULL
    QByteArray bytes(static_cast<qsizetype>(values.size() * 4), '\0');
    for (size_t i = 0; i < values.size(); ++i) {
        // The float's bits are taken whole and written lowest byte first, so the stored order does
        // not depend on the machine's: 1.0f is 0x3F800000 and is stored as 00 00 80 3F.
        const uint32_t bits = std::bit_cast<uint32_t>(values[i]);
        for (int b = 0; b < 4; ++b)
            bytes[static_cast<qsizetype>(i * 4 + b)] = static_cast<char>((bits >> (8 * b)) & 0xff);
    }
    return bytes;
}

std::vector<float> CurveFromBlob(const QVariant& blob)
{
    const QByteArray bytes = blob.toByteArray();
    // Trailing bytes that make no whole sample are ignored: a 10-byte BLOB gives 2 values.
    std::vector<float> values(static_cast<size_t>(bytes.size()) / 4);
    for (size_t i = 0; i < values.size(); ++i) {
        uint32_t bits = 0;
        for (int b = 0; b < 4; ++b)
            bits |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[static_cast<qsizetype>(i * 4 + b)])) << (8 * b);
        values[i] = std::bit_cast<float>(bits);
    }
    return values;
}

// A maximum read back: NULL was a value that is no number.
double Maximum(const QVariant& value)
{
    return value.isNull() ? std::numeric_limits<double>::quiet_NaN() : value.toDouble();
}

std::string UnitName(PowerUnit unit)
{
    return std::string(PowerUnitName(unit));
}

QByteArray InputsJson(const KeptRun& run)
{
    const CurveInputs& c = run.curve;
    QJsonArray points;
    for (const ChartPoint& p : run.controlPoints)
        points.append(QJsonArray{p.x, p.y});
    const QJsonObject json{
        {"vehicle", VehicleJson(run.vehicle)},
        {"signal", QJsonObject{{"peak", Q(run.signal.peakText)},
                               {"rest", Q(run.signal.restText)},
                               {"samples", Q(run.signal.samplesText)},
                               {"ttl", run.signal.ttl},
                               {"invert", run.signal.invert}}},
        {"pulsesPerRev", Q(run.pulsesPerRevText)},
        {"curve", QJsonObject{{"startMarkerLeft", c.startMarkerLeft},
                              {"endMarkerLeft", c.endMarkerLeft},
                              {"expert", c.expert},
                              {"points", Q(c.pointsText)},
                              {"method", Q(std::string(FitMethodName(c.method)))},
                              {"pointCount", c.pointCount},
                              {"chartLeft", c.chart.leftTwips},
                              {"chartWidth", c.chart.widthTwips},
                              {"scaleWidth", c.chart.scaleWidth},
                              {"scaleHeight", c.chart.scaleHeight}}},
        {"controlPoints", points},
        {"other", OtherBoxesJson(run.otherBoxes)},
    };
    return QJsonDocument(json).toJson(QJsonDocument::Compact);
}

void ReadInputs(const QByteArray& text, KeptRun& run)
{
    // Text that is no JSON object gives an empty object, so every key below is missing: the
    // vehicle gets its defaults, the control points and other boxes end up empty, and the rest
    // keep the run's values.
    const QJsonObject json = QJsonDocument::fromJson(text).object();
    run.vehicle = VehicleFromJson(json.value("vehicle").toObject());
    const QJsonObject signal = json.value("signal").toObject();
    ReadText(signal, "peak", run.signal.peakText);
    ReadText(signal, "rest", run.signal.restText);
    ReadText(signal, "samples", run.signal.samplesText);
    // The current value is passed as the fallback, so a key that is missing or of the wrong type
    // keeps it.
    run.signal.ttl = signal.value("ttl").toBool(run.signal.ttl);
    run.signal.invert = signal.value("invert").toBool(run.signal.invert);
    ReadText(json, "pulsesPerRev", run.pulsesPerRevText);
    const QJsonObject curve = json.value("curve").toObject();
    CurveInputs& c = run.curve;
    c.startMarkerLeft = curve.value("startMarkerLeft").toDouble(c.startMarkerLeft);
    c.endMarkerLeft = curve.value("endMarkerLeft").toDouble(c.endMarkerLeft);
    c.expert = curve.value("expert").toBool(c.expert);
    ReadText(curve, "points", c.pointsText);
    if (const auto method = FitMethodFromName(S(curve.value("method").toString())))
        c.method = *method;
    // The stored integer is narrowed to the int16_t field, so only values from -32768 to 32767
    // come back unchanged.
    c.pointCount = static_cast<int16_t>(curve.value("pointCount").toInt(c.pointCount));
    c.chart.leftTwips = curve.value("chartLeft").toDouble(c.chart.leftTwips);
    c.chart.widthTwips = curve.value("chartWidth").toDouble(c.chart.widthTwips);
    c.chart.scaleWidth = curve.value("scaleWidth").toDouble(c.chart.scaleWidth);
    c.chart.scaleHeight = curve.value("scaleHeight").toDouble(c.chart.scaleHeight);
    run.controlPoints.clear();
    for (const QJsonValue& point : json.value("controlPoints").toArray()) {
        const QJsonArray xy = point.toArray();
        run.controlPoints.push_back({xy.at(0).toDouble(), xy.at(1).toDouble()});
    }
    run.otherBoxes = OtherBoxesFromJson(json.value("other").toObject());
}

}  // namespace ventrolla::runlibrary
