#include "app/windows/runs/RunsTableModel.h"

#include "app/windows/runs/WindowRunLibrary.h"
#include "draw/ComparisonChart.h"

#include <QDateTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <map>

namespace ventrolla {

// The table is filled with thousands of these at once, so they are written
// by hand rather than through Qt's general number and date formatting.
QString MaximumText(double value, const std::string& unit, double rpm)
{
    if (!std::isfinite(value))
        return QStringLiteral("–");
    // std::to_chars writes "." whatever the locale, as QString::number does.
    char text[96];
    const auto number = std::to_chars(text, text + 40, value, std::chars_format::fixed, 1);
    if (number.ec != std::errc())  // absurdly large: Qt's slower way
        return QString::number(value, 'f', 1) + ' ' + QString::fromStdString(unit);
    char* end = number.ptr;
    *end++ = ' ';
    end = std::copy_n(unit.data(), std::min<size_t>(unit.size(), 16), end);
    if (std::isfinite(rpm)) {
        end = std::copy_n(" @ ", 3, end);
        end = std::to_chars(end, text + sizeof text, std::lround(rpm)).ptr;
    }
    return QString::fromUtf8(text, end - text);
}

RunsTableModel::RunsTableModel(QObject* parent) : QAbstractTableModel(parent)
{
    headers_[Name] = RunsText("Název");
    headers_[Vehicle] = RunsText("Vozidlo");
    headers_[Kept] = RunsText("Datum");
    headers_[MaxPower] = RunsText("Max. výkon");
    headers_[MaxTorque] = RunsText("Max. moment");
    headers_[Model] = RunsText("Model");
    headers_[Note] = RunsText("Poznámka");
}

namespace {

// The kept time in local time for the table, and its seconds since the epoch
// for sorting. The library writes "YYYY-MM-DDTHH:MM:SSZ"; that form is read by
// hand and turned to local time by the C library (Qt's general date handling
// costs more than everything else of a row); any other form goes through Qt.
struct ShownKeptTime {
    QString text;
    qint64 key = 0;
};

ShownKeptTime KeptTime(const std::string& keptAt)
{
    std::tm utc{};
    char zone = 0;
    if (std::sscanf(keptAt.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &zone) == 7 &&
        zone == 'Z' && keptAt.size() == 20) {
        utc.tm_year -= 1900;
        utc.tm_mon -= 1;
        const std::time_t seconds = timegm(&utc);
        std::tm local{};
        if (seconds != static_cast<std::time_t>(-1) && localtime_r(&seconds, &local)) {
            char text[64];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", local.tm_year + 1900, local.tm_mon + 1,
                          local.tm_mday, local.tm_hour, local.tm_min);
            return {QString::fromLatin1(text), static_cast<qint64>(seconds)};
        }
    }
    const QDateTime when = QDateTime::fromString(QString::fromStdString(keptAt), Qt::ISODate).toLocalTime();
    if (!when.isValid())
        return {QString::fromStdString(keptAt), 0};
    return {when.toString(QStringLiteral("yyyy-MM-dd HH:mm")), when.toSecsSinceEpoch()};
}

}  // namespace

QString RunsTableModel::ShownDate(const std::string& keptAt)
{
    return KeptTime(keptAt).text;
}

QString RunsTableModel::ShownModel(const std::string& model, const std::string& correction)
{
    return QString::fromStdString(ShownModelText(model, correction));
}

void RunsTableModel::SetUnit(const std::string& unit)
{
    if (unit == unit_)
        return;
    unit_ = unit;
    MakePowerTexts();
    if (!runs_.empty())
        emit dataChanged(index(0, MaxPower), index(static_cast<int>(runs_.size()) - 1, MaxPower));
}

void RunsTableModel::MakePowerTexts()
{
    std::map<std::string, double> scales;  // a few units among thousands of runs
    for (size_t i = 0; i < runs_.size(); ++i) {
        const RunSummary& r = runs_[i];
        const auto scale = scales.try_emplace(r.unit, 0.0);
        if (scale.second)
            scale.first->second = PowerUnitScale(r.unit, unit_);
        lines_[i].power = r.maxPower * scale.first->second;
        lines_[i].text[MaxPower] = MaximumText(lines_[i].power, unit_, r.maxPowerRpm);
    }
}

void RunsTableModel::SetRuns(std::vector<RunSummary> runs)
{
    beginResetModel();
    runs_ = std::move(runs);
    lines_.clear();
    lines_.resize(runs_.size());
    std::map<std::string, QString> modelTexts;  // a few models and corrections among thousands of runs
    for (size_t i = 0; i < runs_.size(); ++i) {
        const RunSummary& r = runs_[i];
        Line& line = lines_[i];
        line.text[Name] = QString::fromStdString(r.name);
        line.text[Vehicle] = QString::fromStdString(r.vehicleName);
        ShownKeptTime kept = KeptTime(r.keptAt);
        line.text[Kept] = std::move(kept.text);
        line.keptKey = kept.key;
        line.text[MaxTorque] = MaximumText(r.maxTorque, "Nm", r.maxTorqueRpm);
        const auto shown = modelTexts.try_emplace(r.model + '\n' + r.correction);
        if (shown.second)
            shown.first->second = ShownModel(r.model, r.correction);
        line.text[Model] = shown.first->second;
        line.text[Note] = QString::fromStdString(r.note).simplified();
    }
    MakePowerTexts();
    endResetModel();
}

int RunsTableModel::RowOf(int64_t id) const
{
    for (size_t i = 0; i < runs_.size(); ++i)
        if (runs_[i].id == id)
            return static_cast<int>(i);
    return -1;
}

int RunsTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(runs_.size());
}

int RunsTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

double RunsTableModel::NumberKey(int row, int column) const
{
    const RunSummary& r = runs_[static_cast<size_t>(row)];
    switch (column) {
    case Kept: return static_cast<double>(lines_[static_cast<size_t>(row)].keptKey);
    case MaxPower: {
        const double power = lines_[static_cast<size_t>(row)].power;
        return std::isfinite(power) ? power : -1e300;
    }
    default: return std::isfinite(r.maxTorque) ? r.maxTorque : -1e300;
    }
}

std::optional<bool> RunsTableModel::NumberLess(int left, int right, int column) const
{
    const int rows = static_cast<int>(runs_.size());
    if ((column != Kept && column != MaxPower && column != MaxTorque) || left < 0 || right < 0 || left >= rows ||
        right >= rows)
        return std::nullopt;
    return NumberKey(left, column) < NumberKey(right, column);
}

QVariant RunsTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= static_cast<int>(runs_.size()) || index.column() >= ColumnCount)
        return {};
    const RunSummary& r = runs_[static_cast<size_t>(index.row())];
    const Line& line = lines_[static_cast<size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return line.text[index.column()];
    case Qt::ToolTipRole: {
        // Built on demand: the whole cell, then the note (a note of several lines keeps them).
        const QString& cell = line.text[index.column()];
        const QString note = index.column() == Note ? QString() : QString::fromStdString(r.note);
        if (cell.isEmpty() && note.isEmpty())
            return {};
        return note.isEmpty() ? cell : cell.isEmpty() ? note : cell + '\n' + note;
    }
    case Qt::TextAlignmentRole:
        if (index.column() == MaxPower || index.column() == MaxTorque)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case kIdRole:
        return QVariant::fromValue<qlonglong>(r.id);
    case kSortRole:
        switch (index.column()) {
        case Kept: return line.keptKey;
        case MaxPower: return std::isfinite(line.power) ? line.power : -1e300;
        case MaxTorque: return std::isfinite(r.maxTorque) ? r.maxTorque : -1e300;
        default: return line.text[index.column()];
        }
    default:
        return {};
    }
}

QVariant RunsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < ColumnCount)
        return headers_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

}  // namespace ventrolla
