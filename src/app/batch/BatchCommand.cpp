/*
 * Dispatches the program's command-line forms and runs the analyse command. RunBatchCommand first
 * shields the run library, then hands the arguments to help, the audio commands, analyse, the runs
 * commands or demo. RunAnalyse merges four groups of options into one CommandLine, checks them,
 * fills untouched boxes from a vehicle profile, loads or imports the recording, and analyses it.
 * It then builds the curve and the power either classically or through the physical model. Outputs
 * follow in a fixed order, where the first failure ends the run. FinishStandardOutput turns a
 * standard output that failed into status 1.
 */
#include "app/batch/BatchCommand.h"

#include "analysis/Analysis.h"
#include "app/batch/BatchAudio.h"
#include "app/batch/BatchModel.h"
#include "app/batch/BatchRuns.h"
#include "app/batch/BatchSupport.h"
#include "app/batch/CommandLine.h"
#include "app/batch/JsonWriter.h"
#include "app/batch/DemoRecording.h"
#include "app/batch/ReportExport.h"
#include "curve/ControlPoints.h"
#include "curve/CurveInputs.h"
#include "draw/ChartExport.h"
#include "i18n/Trans.h"
#include "measurement/DigitalSampleWriter.h"
#include "measurement/FileIo.h"
#include "measurement/MeasurementState.h"
#include "measurement/Numeric.h"
#include "measurement/RecordingLoader.h"
#include "output/DataFile.h"
#include "physics/PhysicsRecord.h"
#include "power/Recompute.h"
#include "runs/KeptRun.h"
#include "runs/RunLibrary.h"
#include "power/VehicleInputs.h"


#include <cerrno>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>

namespace ventrolla {

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitRejected = 2;
constexpr int kExitUsage = 64;

// The help up to the vehicle boxes' lines (HelpText() adds those).
const char* const kHelpBeforeBoxes =
    R"(Usage:
  ventrolla                      start the program's window
  ventrolla analyse RECORDING [options]
                                 load RECORDING (.wav or .dig) as the open command
                                 does and analyse it
  ventrolla RECORDING            start the window and open RECORDING
  ventrolla demo FILE            write a demo recording (a 5-second run) to FILE
  ventrolla --help               show this text

Options of analyse take the text you would type into the box:
  --peak TEXT       peak limit "Hodnota špičky >" (default 40)
  --rest TEXT       rest limit "Klidová hodnota <" (default 20)
  --samples TEXT    rest-sample count "po dobu ... vzorků" (default 60)
  --ppr TEXT        pulses per revolution "Impulzů za otáčku:" (default 2)
  --ttl             the signal is at logic levels ("TTL logika")
  --invert          invert the TTL signal ("Invertovat")
  --pulses FILE     write the pulse series as CSV: index,time,rpm,valid,pos
                    (FILE "-" writes it to standard output)

The speed curve and the power calculation (after a successful analysis):
  --start-marker TWIPS  left edge of the start marker (default 615)
  --end-marker TWIPS    left edge of the end marker (default 7800)
  --expert          Expert mode: the number of points and the method apply
  --points TEXT     number of control points "Přesnost:" (Expert mode; without
                    it, the number the analysis chose, as in the window)
  --method NAME     fitting method: c, t, b or bezier (default b)
  --unit UNIT       kW, HP or PS (default kW)
)";

// The help after the vehicle boxes' lines.
const char* const kHelpAfterBoxes =
    R"(  --json            print the results as one JSON object on stdout
  --summary         print the pulses found and the two maxima as a line of text

  --export LIST     write files next to the recording; LIST is comma-separated:
                      dig      RECORDING_digi.dig (between the markers)
                      digiwav  RECORDING_digi.wav (between the markers)
                      dat      RECORDING.dat, the data file
                      bmp      RECORDING.bmp, the power chart
                      report   RECORDING_report.html and RECORDING_report.bmp,
                               the printed test report
                      png      RECORDING.png, the enlarged power chart
                      svg      RECORDING.svg, the same chart as vectors
                      csv      RECORDING.csv, the result curve: rpm,power,torque
                      pdf      RECORDING.pdf, the test report as a PDF page

Exit status: 0 done; 1 a file could not be read or written (an output that
would replace the recording is not written, nor is a failed standard output
taken for success); 2 the recording or the settings were rejected (the message
is printed to stderr exactly as the window shows it); 64 wrong usage.

Outputs replace a file through a temporary file beside it, follow a symbolic
link to the file it names, and write a device or FIFO in place.
)";

std::string HelpText()
{
    // The vehicle-box lines come from kVehicleBoxes, the same table AddAnalyseOptions binds, so
    // the help and the accepted options list the same boxes.
    std::string help = kHelpBeforeBoxes;
    for (const VehicleBox& box : kVehicleBoxes)
        help += BoxHelpLine(box.option, box.help, box.defaultText);
    return help + kHelpAfterBoxes;
}

// Holds every analyse option as typed, plus flags recording which options were actually given,
// since several defaults depend on whether a value was typed.
struct BatchOptions {
    std::string recording;
    AnalysisInputs analysis;
    CurveInputs curve;
    VehicleInputs vehicle;
    std::string pulsesFile;
    bool pointsGiven = false;  // --points: else Expert mode keeps the automatic number
    bool markersGiven = false;  // --start-marker or --end-marker
    std::set<std::string> exports;
    bool json = false;
    bool summary = false;
    std::string problem;  // a value that cannot be used
};

// The options of analyse itself: the signal, the curve, the vehicle boxes and the outputs.
void AddAnalyseOptions(CommandLine& line, BatchOptions& o)
{
    line.Value("--peak", o.analysis.signal.peakText);
    line.Value("--rest", o.analysis.signal.restText);
    line.Value("--samples", o.analysis.signal.samplesText);
    line.Value("--ppr", o.analysis.pulsesPerRevText);
    line.Value("--pulses", o.pulsesFile);
    // NumberAtStart reads the leading number of the text. `markersGiven` lets CheckModelOptions
    // tell typed markers from the defaults.
    line.Value("--start-marker", [&o](const std::string& v) {
        o.curve.startMarkerLeft = NumberAtStart(v);
        o.markersGiven = true;
        return std::string();
    });
    line.Value("--end-marker", [&o](const std::string& v) {
        o.curve.endMarkerLeft = NumberAtStart(v);
        o.markersGiven = true;
        return std::string();
    });
    // The text is stored without checking. `pointsGiven` decides below whether Expert mode keeps
    // the automatic number instead.
    line.Value("--points", [&o](const std::string& v) {
        o.curve.pointsText = v;
        o.pointsGiven = true;
        return std::string();
    });
    line.Value("--method", [&o](const std::string& v) {
        // The table is built once. Only these exact names match, so "B" or "bspline" gets the
        // usage message.
        static const std::map<std::string, FitMethod> methods = {
            {"c", FitMethod::CubicSpline}, {"t", FitMethod::TensionSpline}, {"b", FitMethod::BSpline},
            {"bezier", FitMethod::Bezier}};
        const auto m = methods.find(v);
        if (m == methods.end())
            return "unknown method " + v + " (c, t, b or bezier)";
        o.curve.method = m->second;
        return std::string();
    });
    line.Value("--unit", PowerUnitRule(o.vehicle.unit));
    // Each box binds its option to a VehicleInputs member through the table's member pointer.
    for (const VehicleBox& box : kVehicleBoxes)
        line.Value(box.option, o.vehicle.*box.member);
    // --export may be repeated and the items collect in a set. Empty items and duplicates
    // therefore vanish: "dat,,bmp,dat" gives {bmp, dat}.
    line.Value("--export", [&o](const std::string& v) {
        std::stringstream list(v);
        for (std::string item; std::getline(list, item, ',');)
            if (!item.empty())
                o.exports.insert(item);
        return std::string();
    });
    line.Flag("--ttl", o.analysis.signal.ttl);
    line.Flag("--invert", o.analysis.signal.invert);
    line.Flag("--expert", o.curve.expert);
    line.Flag("--json", o.json);
    line.Flag("--summary", o.summary);
    // Only one plain argument is allowed; a second one is a usage problem naming it.
    line.plain = [&o](const std::string& argument) {
        if (!o.recording.empty())
            return "more than one recording given: " + argument;
        o.recording = argument;
        return std::string();
    };
}

// Export names handled in this file; CheckAnalyseOptions also accepts the names RunExportNames
// lists.
const std::set<std::string> kKnownExports = {"dig", "digiwav", "dat", "bmp", "report"};

// What the options ask for as a whole. Returns a usage problem, or "" when fine.
std::string CheckAnalyseOptions(const BatchOptions& options)
{
    if (options.recording.empty())
        return "no recording given";
    for (const std::string& e : options.exports)
        if (!kKnownExports.count(e) && !RunExportNames().count(e))
            return "unknown export " + e;
    return {};
}

// Shortest text that reads back as the same single-precision number, C locale.
std::string ShortestText(float value)
{
    // std::to_chars without a precision writes the shortest round-trip text and ignores the
    // locale. On an error the field reads "0".
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

std::string ResultsJson(const MeasurementState& s, int pointCount, const PhysicsResult* physical = nullptr,
                        const BatchModelOptions* model = nullptr, double classicFrom = 0.0, double classicTo = 0.0)
{
    // fittedLast is the index of the last fitted point, so 99 gives 100 entries. A negative value
    // is raised to 0, which gives 1 entry.
    const size_t fitted = static_cast<size_t>(std::max(0, s.fittedLast) + 1);
    Json json = Json::Object();
    // When a physical result is given, the two maxima come from it, rounded to one decimal. The
    // rpm fields and the curves still come from `s`.
    json.Add("pulseCount", Json::Number(s.pulseCount))
        .Add("rpmScaleMax", Json::Number(s.rpmScaleMax))
        .Add("pointCount", Json::Number(pointCount))
        .Add("maxPower", physical ? Json::OneDecimal(physical->maxPower) : Json::Number(s.maxPower))
        .Add("maxPowerRpm", Json::Number(s.maxPowerRpm))
        .Add("maxTorque", physical ? Json::OneDecimal(physical->maxTorque) : Json::Number(s.maxTorque))
        .Add("maxTorqueRpm", Json::Number(s.maxTorqueRpm))
        .Add("powerAxisMax", Json::Number(s.powerAxisMax))
        .Add("torqueAxisMax", Json::Number(s.torqueAxisMax))
        .Add("powerChartRpmMax", Json::Number(s.powerChartRpmMax))
        .Add("fittedTime", Json::Numbers(s.fittedTime, fitted))
        .Add("fittedRpm", Json::Numbers(s.fittedRpm, fitted))
        .Add("powerValues", Json::Numbers(s.powerValues))
        .Add("torqueValues", Json::Numbers(s.torqueValues));
    if (model)
        AddModelJson(json, s, *model, classicFrom, classicTo);
    if (physical)
        AddPullsJson(json, *physical);
    return json.Text() + "\n";
}

bool ExportBitmap(const MeasurementState& state, std::string_view unitText, Message& error)
{
    // No window exists in batch mode, so offscreen drawing must be started before the chart can be
    // painted.
    StartOffscreenDrawing();
    return ExportChartBitmap(state, unitText, error, [](const std::string& t) { return LocalizeText(t); });
}

// The pulse series as CSV, to the file or, for "-", to `out`.
bool WritePulseCsv(const MeasurementState& state, const std::string& path, std::ostream& out, Message& error)
{
    // Numbers go through to_chars, so the CSV keeps decimal points even though RunAnalyse switches
    // the C locale to the system's.
    std::string text = "index,time,rpm,valid,pos\n";
    // The row count is the shortest of the four lists and pulseCount, with a negative count taken
    // as 0, so lists of unequal length are never read past their end.
    const size_t entries = std::min({state.pulseTime.size(), state.pulseRpm.size(), state.pulseValid.size(),
                                     state.pulsePos.size(), static_cast<size_t>(std::max(state.pulseCount, 0))});
    // About 40 characters per row are reserved up front, so the text is not regrown while it is
    // built.
    text.reserve(entries * 40 + text.size());
    for (size_t i = 0; i < entries; ++i) {
        text += std::to_string(i);
        text += ',';
        text += ShortestText(state.pulseTime[i]);
        text += ',';
        text += ShortestText(state.pulseRpm[i]);
        text += state.pulseValid[i] ? ",1," : ",0,";
        text += ShortestText(state.pulsePos[i]);
        text += '\n';
    }
    if (path == "-") {
        out << text;
        return true;  // a failed standard output is reported as the program ends
    }
    return WriteFileSafely(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

// The option that fills the box a failed calculation names, as " (--gear)".
std::string OptionOfBox(PowerFailure failure)
{
    // Wraps one option name as " (name)". The wheel size names its three options, separated by
    // commas, and any other failure adds nothing to the sentence.
    const auto one = [](const std::string& option) { return " (" + option + ")"; };
    switch (failure) {
    case PowerFailure::FinalDrive: return one(OptionOf(&VehicleInputs::txtprev1));
    case PowerFailure::Gear: return one(OptionOf(&VehicleInputs::txtprev2));
    case PowerFailure::WheelSize:
        return one(OptionOf(&VehicleInputs::r1) + ", " + OptionOf(&VehicleInputs::r2) + ", " +
                   OptionOf(&VehicleInputs::r3));
    case PowerFailure::Mass: return one(OptionOf(&VehicleInputs::tvaha));
    case PowerFailure::Temperature: return one(OptionOf(&VehicleInputs::txtteplota));
    case PowerFailure::Pressure: return one(OptionOf(&VehicleInputs::txttlak));
    case PowerFailure::FrontalArea: return one(OptionOf(&VehicleInputs::txtplocha));
    case PowerFailure::Losses: return one(OptionOf(&VehicleInputs::txtztr));
    default: return {};
    }
}

// Whether an output asked for needs the power and torque: all but the pulse
// series and the digital samples. A bare analysis counts as needing them.
bool NeedsPower(const BatchOptions& options, const KeepRequest& keep)
{
    // Anything reading the results needs the power: JSON, the summary, a kept run, or any export
    // other than the digital samples. For example, `--pulses p.csv --export dig` alone returns
    // false, so a power failure still ends with 0.
    if (options.json || options.summary || keep.wanted)
        return true;
    for (const std::string& e : options.exports)
        if (e != "dig" && e != "digiwav")
            return true;
    // True only when neither --pulses nor --export was given, so that a bare analysis reports a
    // power failure.
    return options.pulsesFile.empty() && options.exports.empty();
}

int RunAnalyse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // The data file is written with the system's decimal separator, as in the window.
    std::setlocale(LC_ALL, "");
    BatchOptions options;
    ImportRequest import;  // --import [--channel N]: any audio file, imported in memory
    KeepRequest keep;      // --keep NAME [--vehicle PROFILE]: the run goes into the run library
    BatchModelOptions model;  // --model, --correction, the model's boxes, --from/--to
    CommandLine line;
    AddAnalyseOptions(line, options);
    AddImportOptions(line, import);
    AddKeepOptions(line, keep);
    AddModelOptions(line, model);
    std::set<std::string> given;
    // `given` collects the options actually typed, so the vehicle profile later fills only the
    // others.
    std::string problem = line.Parse(args, 2, &given);
    // All four checks are evaluated, but only the first non-empty problem is kept, and a parse
    // problem comes before all of them.
    for (const std::string& check :
         {CheckImportOptions(import), CheckKeepOptions(keep), CheckModelOptions(model, options.markersGiven),
          CheckAnalyseOptions(options)})
        if (problem.empty())
            problem = check;
    if (!problem.empty()) {
        err << UsageLine(problem);
        return kExitUsage;
    }
    // The vehicle profile fills the boxes the command line left alone.
    if (const int status = ApplyVehicleProfile(line, given, keep, err); status != kExitOk)
        return status;

    MeasurementState state;
    // --import accepts any audio file and converts it in memory; otherwise the recording loads as
    // the open command does.
    LoadedRecording loaded =
        import.wanted ? ImportForAnalysis(options.recording, import) : LoadRecording(options.recording);
    if (loaded.status == LoadStatus::Unreadable) {
        err << Shown(loaded.message) << '\n';
        return kExitFile;
    }
    if (loaded.status == LoadStatus::Rejected) {
        err << Shown(loaded.message) << '\n';
        return kExitRejected;
    }
    if (!loaded.warning.empty())
        err << Shown(loaded.warning) << '\n';
    // As in import, the recording's path is taken so that no output replaces the recording.
    state.recordingPath = TakeRecordingPath(options.recording);
    state.sampleStore = std::move(loaded.sampleStore);

    // The analysis message is printed as it stands, and its failure is always a rejection (2).
    const AnalysisResult result = AnalyseRecording(state, options.analysis);
    if (result.status != AnalysisStatus::Analysed) {
        err << result.message << '\n';
        return kExitRejected;
    }

    Message error;
    // The pulse series is written right after the analysis, so it exists even when the power fails
    // later.
    if (!options.pulsesFile.empty() && !WritePulseCsv(state, options.pulsesFile, out, error)) {
        err << Shown(error) << '\n';
        return kExitFile;
    }

    // In the window the Expert box opens only after an analysis, which has
    // written the automatic number of points into Text1; Expert mode keeps it
    // unless a number is typed (--points).
    if (options.curve.expert && !options.pointsGiven) {
        // A copy with Expert off lets BuildControlPoints choose the automatic number and write it
        // to pointsText; only that text is carried back.
        CurveInputs automatic = options.curve;
        automatic.expert = false;
        BuildControlPoints(state, automatic);
        options.curve.pointsText = automatic.pointsText;
    }
    // The end of a successful analysis: control points, curve, power and torque.
    // A calculation that cannot finish leaves partial lists: nothing is written from them.
    const float lastPulseTime = state.pulseTime[static_cast<size_t>(state.pulseCount - 1)];
    // Only when both --from and --to are given do the markers move to those times. The classic
    // stretch and the digital samples then cover them.
    if (model.from && model.to) {
        options.curve.startMarkerLeft = MarkerLeftForTime(*model.from, lastPulseTime, options.curve.chart);
        options.curve.endMarkerLeft = MarkerLeftForTime(*model.to, lastPulseTime, options.curve.chart);
    }
    // The stretch in seconds, which the JSON reports and which the physical model uses when --from
    // or --to is missing.
    const double classicFrom = MarkerTime(options.curve.startMarkerLeft, lastPulseTime, options.curve.chart);
    const double classicTo = MarkerTime(options.curve.endMarkerLeft, lastPulseTime, options.curve.chart);
    PowerFailure failure = PowerFailure::None;
    // The physical model writes every result list itself: the classic speed
    // curve and power (a fit of thousands of points over an hour's stretch)
    // would only be overwritten; the control points are still placed.
    bool classicDone = true;
    if (model.physical) {
        // The point count is reset so that BuildControlPoints places the points afresh.
        options.curve.pointCount = 0;
        BuildControlPoints(state, options.curve);
    } else {
        classicDone = RecomputeAll(state, options.curve, options.vehicle, &failure);
    }
    std::string powerProblem;  // why the power could not be computed; nothing needing it is written then
    // `classicDone` stays true on the physical path, so only a classic failure produces this
    // sentence, naming the box to fix.
    if (!classicDone && !model.physical) {
        std::ostringstream sentence;
        sentence << PowerFailureSentence(failure) << OptionOfBox(failure);
        powerProblem = sentence.str();
    }
    // The physical model replaces the classic results (over the seconds
    // given, else the markers' stretch).
    std::optional<PhysicsResult> physical;
    if (model.physical && powerProblem.empty()) {
        // The model's boxes are recorded for a kept run. A pull of 0 or less, meaning no single
        // pull was chosen, is stored as "all".
        keep.otherBoxes = {{kRollingResistanceBox, model.inputs.rollingResistanceText},
                           {kInertiaFactorBox, model.inputs.inertiaFactorText},
                           {kHumidityBox, model.inputs.humidityText},
                           {kPullBox, model.inputs.pull > 0 ? std::to_string(model.inputs.pull) : std::string("all")},
                           {kDirectionsBox, model.inputs.directionsText}};
        physical = RecomputePhysical(state, options.analysis.signal, options.analysis.pulsesPerRevText,
                                     options.vehicle, model.inputs, model.from.value_or(classicFrom),
                                     model.to.value_or(classicTo));
        if (!physical->ok()) {
            std::ostringstream sentence;
            sentence << PhysicsFailureSentence(physical->failure) << OptionOfPhysicsBox(physical->failure);
            // When pulls were found, the sentence lists them and adds how to choose one or give a
            // stretch.
            if (!physical->pulls.empty())
                sentence << "\nNalezené tahy (čas v s, otáčky): " << PullListText(*physical)
                         << "\nZvolte jeden tah volbou --pull N, nebo úsek volbami --from a --to.";
            powerProblem = sentence.str();
        }
    }

    // Takes the marker positions after any move by --from and --to, so the digital samples cover
    // the same stretch as the power.
    MarkerGeometry markers;
    markers.startMarkerLeft = options.curve.startMarkerLeft;
    markers.endMarkerLeft = options.curve.endMarkerLeft;
    // The digital samples are written before the power check, since they need only the analysis.
    for (const auto& [name, format] : {std::pair{"dig", DigitalFormat::Dig}, std::pair{"digiwav", DigitalFormat::Wav}}) {
        if (options.exports.count(name) && !WriteDigitalSample(state, markers, format, error)) {
            err << Shown(error) << '\n';
            return kExitFile;
        }
    }
    // The pulse series and the digital samples do not need the power: they are
    // written whenever the analysis succeeded. The power's outputs are written
    // only all together; without the power the status is 2 when one of them
    // was asked for (or nothing at all was, the analysis itself being asked).
    if (!powerProblem.empty()) {
        // A power failure exits 0 only when nothing asked for needs the power; otherwise the
        // sentence goes to stderr with 2.
        if (!NeedsPower(options, keep))
            return kExitOk;
        err << powerProblem << '\n';
        return kExitRejected;
    }
    // The power outputs follow in a fixed order: dat, bmp, report, then the run exports. The first
    // failure returns 1 and leaves the later ones unwritten.
    if (options.exports.count("dat") && !ExportDataFile(state, error)) {
        err << Shown(error) << '\n';
        return kExitFile;
    }
    if (options.exports.count("bmp") && !ExportBitmap(state, PowerUnitName(options.vehicle.unit), error)) {
        err << Shown(error) << '\n';
        return kExitFile;
    }
    if (options.exports.count("report")) {
        // ExportReport needs offscreen drawing started, as the chart bitmap does.
        StartOffscreenDrawing();
        if (!ExportReport(state, options.vehicle, PowerUnitName(options.vehicle.unit), error)) {
            err << Shown(error) << '\n';
            return kExitFile;
        }
    }
    if (const int status = WriteRunExports(options.exports, state, options.vehicle, err); status != kExitOk)
        return status;
    // When stdout carries JSON or the CSV, the kept run's messages go to stderr, so stdout stays
    // parseable.
    if (const int status = KeepAnalysedRun(keep, state, options.analysis, options.curve, options.vehicle,
                                           options.json || options.pulsesFile == "-" ? err : out, err,
                                           physical ? &*physical : nullptr);
        status != kExitOk)
        return status;
    if (options.json)
        out << ResultsJson(state, options.curve.pointCount, physical ? &*physical : nullptr, &model, classicFrom,
                           classicTo);
    if (options.summary) {
        const std::string_view unit = PowerUnitName(options.vehicle.unit);
        // The summary prints the state's maxima; with the physical model, the per-pull lines
        // follow.
        out << "Pulses: " << state.pulseCount << "; max power: " << state.maxPower << ' ' << unit << " at "
            << state.maxPowerRpm << " rev/min; max torque: " << state.maxTorque << " Nm at " << state.maxTorqueRpm
            << " rev/min\n";
        if (physical)
            out << PullSummaryLines(*physical, unit);
    }
    return kExitOk;
}

}  // namespace

bool IsBatchInvocation(const std::vector<std::string>& args)
{
    // Only these command words count. A single recording argument starts the window instead, and
    // demo counts whatever its argument count, so a malformed demo ends in the help with 64.
    return args.size() >= 2 &&
           (args[1] == "analyse" || args[1] == "demo" || args[1] == "--help" || args[1] == "-h" ||
            IsAudioCommand(args[1]) || IsRunsCommand(args[1]));
}

int FinishStandardOutput(int status, std::ostream& err)
{
    // errno is cleared, so a non-zero value afterwards comes from this flush rather than from
    // earlier calls.
    errno = 0;
    std::cout.flush();
    bool failed = !std::cout;
    int reason = errno;
    // The C stream is flushed and checked too, because cout's text can still sit in stdout's
    // buffer.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        failed = true;
        reason = reason ? reason : errno;
    }
    // A write failure can first surface at close. A stream that was already closed (EBADF) does
    // not count as lost output.
    if (std::fclose(stdout) != 0) {
        failed = failed || errno != EBADF;  // already closed is no loss of output
        reason = reason ? reason : errno;
    }
    if (!failed)
        return status;
    // The first error code seen is reported; EIO stands in when none was set.
    err << Shown(Message().Phrase(kCannotWriteStandardOutput).Literal(": ").Reason(std::strerror(reason ? reason : EIO)))
        << '\n';
    // A failure already reported keeps its own status; only success turns into 1.
    return status == kExitOk ? kExitFile : status;
}

int RunBatchCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // No output of any command may land on the run library or its journals.
    ProtectRunLibraryFromOutputs();
    // Help goes to stdout and exits 0; the help of every command group follows the main text.
    if (args.size() >= 2 && (args[1] == "--help" || args[1] == "-h")) {
        out << HelpText() << ModelHelp() << kAudioHelp << RunsHelp();
        return kExitOk;
    }
    if (args.size() >= 2 && IsAudioCommand(args[1]))
        return RunAudioCommand(args, out, err);
    if (args.size() >= 2 && args[1] == "analyse")
        return RunAnalyse(args, out, err);
    if (args.size() >= 2 && IsRunsCommand(args[1]))
        return RunRunsCommand(args, out, err);
    // demo needs exactly one file argument; any other count falls through to the help below.
    if (args.size() == 3 && args[1] == "demo") {
        Message error;
        if (!WriteDemoRecording(args[2], error)) {
            err << Shown(error) << '\n';
            return kExitFile;
        }
        return kExitOk;
    }
    // Every other form prints the help to stderr and exits with 64.
    err << HelpText();
    return kExitUsage;
}

}  // namespace ventrolla
