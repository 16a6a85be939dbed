#include "runs/ComparisonGrid.h"

#include "measurement/FileIo.h"
#include "physics/PeakDifference.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace ventrolla {
namespace {

bool UsableRpm(float rpm)
{
    return std::isfinite(rpm) && rpm >= 0.0f && rpm <= kComparisonRpmLimit;
}

float Between(float y0, float y1, double t)
{
    return static_cast<float>(y0 * (1.0 - t) + y1 * t);
}

void AppendNumber(std::string& out, float value)
{
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

}  // namespace

bool RisesThroughout(const std::vector<float>& rpm)
{
    for (size_t i = 0; i < rpm.size(); ++i)
        if (!UsableRpm(rpm[i]) || (i > 0 && !(rpm[i] > rpm[i - 1])))
            return false;
    return true;
}

std::optional<float> CurveValueAt(const std::vector<float>& rpm, const std::vector<float>& value, double x, bool rising)
{
    const size_t n = std::min(rpm.size(), value.size());
    if (!std::isfinite(x))
        return std::nullopt;
    if (rising && n > 0) {
        // The first sample at or above x; the pair that ends there is the
        // first around x. Any sample without a number: sample by sample.
        const size_t k = static_cast<size_t>(std::lower_bound(rpm.begin(), rpm.begin() + static_cast<std::ptrdiff_t>(n), x) -
                                             rpm.begin());
        if (k >= n)
            return std::nullopt;
        if (k > 0 && std::isfinite(value[k - 1]) && std::isfinite(value[k]))
            return Between(value[k - 1], value[k], (x - rpm[k - 1]) / (rpm[k] - rpm[k - 1]));
    }
    auto usable = [&](size_t i) { return UsableRpm(rpm[i]) && std::isfinite(value[i]); };
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!usable(i) || !usable(i + 1))
            continue;
        const double a = rpm[i], b = rpm[i + 1];
        if (x < std::min(a, b) || x > std::max(a, b))
            continue;
        if (a == b)
            return value[i];
        return Between(value[i], value[i + 1], (x - a) / (b - a));
    }
    for (size_t i = 0; i < n; ++i) {
        if (usable(i) && rpm[i] == x)
            return value[i];
    }
    return std::nullopt;
}

ComparisonGrid BuildComparisonGrid(const std::vector<GridRun>& runs, int step)
{
    return BuildComparisonGrid(runs, "kW", -1, step);
}

ComparisonGrid BuildComparisonGrid(const std::vector<GridRun>& runs, const std::string& powerUnit, int baseline,
                                   int step)
{
    ComparisonGrid grid;
    grid.powerUnit = powerUnit;
    grid.baseline = baseline >= 0 && baseline < static_cast<int>(runs.size()) ? baseline : -1;
    if (step <= 0)
        step = kComparisonRpmStep;
    double low = INFINITY, high = -INFINITY;
    for (const GridRun& run : runs) {
        grid.ids.push_back(run.id);
        if (!run.curves)
            continue;
        for (const float rpm : run.curves->rpm) {
            if (!UsableRpm(rpm))
                continue;
            low = std::min(low, static_cast<double>(rpm));
            high = std::max(high, static_cast<double>(rpm));
        }
    }
    if (low <= high) {
        const int first = static_cast<int>(std::ceil(low / step)) * step;
        const int last = static_cast<int>(std::floor(high / step)) * step;
        for (int rpm = first; rpm <= last; rpm += step)
            grid.rpm.push_back(rpm);
    }
    for (const GridRun& run : runs) {
        const size_t rows = grid.rpm.size();
        std::vector<std::optional<float>> power(rows), torque(rows), low(rows), high(rows);
        const auto scaled = [&](std::optional<float> v) -> std::optional<float> {
            if (v && run.powerScale != 1.0)
                return static_cast<float>(*v * run.powerScale);
            return v;
        };
        if (run.curves) {
            const RunCurves& c = *run.curves;
            const bool rising = RisesThroughout(c.rpm);
            for (size_t row = 0; row < rows; ++row) {
                power[row] = scaled(CurveValueAt(c.rpm, c.power, grid.rpm[row], rising));
                torque[row] = CurveValueAt(c.rpm, c.torque, grid.rpm[row], rising);
                if (!c.powerLow.empty() && !c.powerHigh.empty()) {
                    low[row] = scaled(CurveValueAt(c.rpm, c.powerLow, grid.rpm[row], rising));
                    high[row] = scaled(CurveValueAt(c.rpm, c.powerHigh, grid.rpm[row], rising));
                }
            }
        }
        grid.power.push_back(std::move(power));
        grid.torque.push_back(std::move(torque));
        grid.powerLow.push_back(std::move(low));
        grid.powerHigh.push_back(std::move(high));
    }
    return grid;
}

std::string ComparisonCsv(const ComparisonGrid& grid)
{
    std::string out = "rpm";
    for (const int64_t id : grid.ids)
        out.append(",power_")
            .append(std::to_string(id))
            .append("_")
            .append(grid.powerUnit)
            .append(",torque_")
            .append(std::to_string(id))
            .append("_Nm");
    const int base = grid.baseline;
    const auto compared = [&](size_t run) { return base >= 0 && static_cast<int>(run) != base; };
    for (size_t run = 0; run < grid.ids.size(); ++run)
        if (compared(run))
            for (const char* column : {",diff_", ",diffLow_", ",diffHigh_"})
                out.append(column).append(std::to_string(grid.ids[run]));
    out.push_back('\n');
    for (size_t row = 0; row < grid.rpm.size(); ++row) {
        out.append(std::to_string(grid.rpm[row]));
        for (size_t run = 0; run < grid.ids.size(); ++run) {
            for (const auto* column : {&grid.power, &grid.torque}) {
                out.push_back(',');
                const std::optional<float>& cell = (*column)[run][row];
                if (cell)
                    AppendNumber(out, *cell);
            }
        }
        for (size_t run = 0; run < grid.ids.size(); ++run) {
            if (!compared(run))
                continue;
            const auto value = [&](size_t r) {
                const auto& v = grid.power[r][row];
                const auto &lo = grid.powerLow[r][row], &hi = grid.powerHigh[r][row];
                return ValueWithInterval{v ? *v : NAN, lo ? *lo : NAN, hi ? *hi : NAN};
            };
            const DifferenceWithInterval d = Difference(value(run), value(static_cast<size_t>(base)));
            for (const double cell : {d.difference, d.low, d.high}) {
                out.push_back(',');
                if (std::isfinite(cell))
                    AppendNumber(out, static_cast<float>(cell));
            }
        }
        out.push_back('\n');
    }
    return out;
}

bool WriteComparisonCsv(const std::string& path, const ComparisonGrid& grid, Message& error)
{
    const std::string text = ComparisonCsv(grid);
    return WriteFileSafely(path, [&](const ByteSink& sink) { return sink(text.data(), text.size()); }, error);
}

}  // namespace ventrolla
