#pragma once
// The run library from the command line:
//   ventrolla analyse RECORDING … --keep NAME [--vehicle PROFILE]
//   ventrolla runs list [--json] | show ID [--json] | delete ID
//   ventrolla runs compare ID… [--baseline ID] [--png F] [--svg F] [--csv F] [--pdf F]
//   ventrolla vehicles list [--json] | show NAME [--json] | save NAME [vehicle options]
// and the single-run files of `analyse --export png,svg,csv,pdf`.
//
// The library is the file of DefaultRunLibraryPath(); the commands here open
// it only when they need it (analyse without --keep never does). Exit status
// as the batch command's: 0 done, 1 the library or a file could not be read or
// written (the message names the file), 2 a run or vehicle the library does
// not hold or an unusable name, 64 wrong usage.

#include "analysis/Analysis.h"
#include "app/batch/CommandLine.h"
#include "curve/CurveInputs.h"
#include "measurement/MeasurementState.h"
#include "physics/PhysicalModel.h"
#include "power/VehicleInputs.h"
#include "runs/RunError.h"

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace ventrolla {

// The --help lines of the commands above.
std::string RunsHelp();

// "runs" or "vehicles".
bool IsRunsCommand(const std::string& command);
int RunRunsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// --keep NAME and --vehicle PROFILE of analyse.
struct KeepRequest {
    bool wanted = false;
    std::string name;
    std::string vehicle;  // the profile; empty for none
    bool vehicleGiven = false;  // --vehicle, even empty
    std::map<std::string, std::string> otherBoxes;  // the physical model's own boxes, as KeptRun keeps them
};

// Adds --keep NAME and --vehicle PROFILE to analyse's command line.
void AddKeepOptions(CommandLine& line, KeepRequest& keep);
// The usage problem of the two once all options are read ("" when fine).
std::string CheckKeepOptions(const KeepRequest& keep);

// Fills the boxes whose options `given` does not name from the vehicle
// profile, through the command line's own options, so that options typed on
// the command line win. Returns an exit status (0 when fine); the message
// goes to `err`.
int ApplyVehicleProfile(const CommandLine& line, const std::set<std::string>& given, const KeepRequest& keep,
                        std::ostream& err);

// Keeps the analysed run under keep.name and writes its number to `out`:
// the classic calculation's curves, or the physical model's (with its
// correction and bands) when `physical` is given. Returns an exit status (0 when kept).
int KeepAnalysedRun(const KeepRequest& keep, const MeasurementState& state, const AnalysisInputs& analysis,
                    const CurveInputs& curve, const VehicleInputs& vehicle, std::ostream& out, std::ostream& err,
                    const PhysicsResult* physical = nullptr);

// The exit status of a failed run-library call: 2 when the library holds no
// such run or vehicle, nothing waits to be restored or the name is unusable;
// 1 for anything else (the library could not be read or written).
int RunFailureStatus(const RunError& error);

// The exports of this file: png, svg, csv, pdf.
const std::set<std::string>& RunExportNames();

// Writes the files of `exports` that RunExportNames() lists. Returns an exit status.
int WriteRunExports(const std::set<std::string>& exports, const MeasurementState& state, const VehicleInputs& vehicle,
                    std::ostream& err);

}  // namespace ventrolla
