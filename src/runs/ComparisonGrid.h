#pragma once
// The comparison's common engine-speed grid and its CSV (no Qt).
//
// The grid runs in steps of 50 rev/min over the union of the runs' engine
// speed ranges, so every run shows its whole range even when the runs barely
// overlap (different gears); a cell outside a run's own range is empty. Inside
// it the value is interpolated linearly between the two samples around the
// grid speed. For a curve whose engine speed does not rise throughout, the
// first pair of samples (in the curve's order) around the grid speed counts.
// Samples that are not finite numbers, and engine speeds outside 0 to
// kComparisonRpmLimit rev/min, are left out.
//
// The CSV: a header line "rpm,power_<id>_<unit>,torque_<id>_Nm,..." with the
// runs in the order given (every power in the grid's one unit); with a
// baseline, then "diff_<id>,diffLow_<id>,diffHigh_<id>" for every other run:
// its power minus the baseline's at that speed and the 95 % interval of that
// difference from both runs' bands (physics/PeakDifference.h; empty where either
// run has no band). Then one line per grid speed; numbers with a "." decimal
// point whatever the locale (shortest form that reads back as the same
// single-precision value), empty cells empty; UTF-8, lines ending in "\n".

#include "measurement/Message.h"
#include "runs/KeptRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ventrolla {

inline constexpr int kComparisonRpmStep = 50;
inline constexpr double kComparisonRpmLimit = 100000.0;

// One run of the grid (the chart's ComparedRun, draw/ComparisonChart.h, carries more).
struct GridRun {
    int64_t id = 0;
    const RunCurves* curves = nullptr;
    double powerScale = 1.0;  // the run's power (and band) into the grid's unit
};

struct ComparisonGrid {
    std::vector<int> rpm;      // rising, kComparisonRpmStep apart
    std::vector<int64_t> ids;  // the runs, in the order given
    // [run][row]: empty outside the run's range.
    std::vector<std::vector<std::optional<float>>> power, torque;
    std::vector<std::vector<std::optional<float>>> powerLow, powerHigh;  // the bands, where a run has one
    std::string powerUnit = "kW";
    int baseline = -1;  // index into ids; -1: no difference columns
};

// A kept curve read at engine speed `at`, the one rule of the grid's cells,
// the comparison chart's cursor readout and its difference curves: linear
// between the first pair of usable samples around `at` in the curve's order
// (ends included), else a usable sample exactly at `at`; nothing outside.
// Usable: a finite value at an engine speed from 0 to kComparisonRpmLimit.
// `rising` (RisesThroughout of the same engine speeds) lets a curve whose
// engine speed rises sample by sample be searched by halving; the answer is
// the same.
std::optional<float> CurveValueAt(const std::vector<float>& rpm, const std::vector<float>& values, double at,
                                  bool rising = false);
// Every engine speed usable and each above the one before.
bool RisesThroughout(const std::vector<float>& rpm);

ComparisonGrid BuildComparisonGrid(const std::vector<GridRun>& runs, int step = kComparisonRpmStep);
// The same in `powerUnit` (the runs' powerScale turn theirs into it), with
// the difference columns against runs[baseline] when it is one of them.
ComparisonGrid BuildComparisonGrid(const std::vector<GridRun>& runs, const std::string& powerUnit, int baseline,
                                   int step = kComparisonRpmStep);

std::string ComparisonCsv(const ComparisonGrid& grid);

// Writes the CSV safely (measurement/FileIo.h): false and a file message on failure.
bool WriteComparisonCsv(const std::string& path, const ComparisonGrid& grid, Message& error);

}  // namespace ventrolla
