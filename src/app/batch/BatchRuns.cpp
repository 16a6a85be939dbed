#include "app/batch/BatchRuns.h"

#include "app/batch/BatchSupport.h"
#include "app/batch/JsonWriter.h"
#include "app/batch/ReportExport.h"
#include "draw/ComparisonChart.h"
#include "draw/ComparisonExport.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "draw/RunExport.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "measurement/VisibleText.h"
#include "physics/AirCorrection.h"
#include "runs/ComparisonGrid.h"
#include "runs/RecordingHash.h"
#include "runs/RunLibrary.h"
#include "runs/RunMessages.h"


#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <memory>
#include <ostream>

namespace ventrolla {

namespace {

// The help up to the options of vehicles save (RunsHelp() adds those).
const char* const kHelpBeforeSave =
    R"(
The run library ($XDG_DATA_HOME/Ventrolla/runs.sqlite, usually
~/.local/share/Ventrolla/runs.sqlite):
  ventrolla analyse RECORDING [options] --keep NAME [--vehicle PROFILE]
                    analyse as above and keep the run in the library under
                    NAME; --vehicle fills the vehicle boxes from a saved
                    vehicle first (options typed after it still win)
  ventrolla runs list [--json]
                    the kept runs, newest first; --json prints an array of
                    objects (id, name, vehicle, keptAt, model, unit, maxPower,
                    maxPowerRpm, maxTorque, maxTorqueRpm, ...)
  ventrolla runs show ID [--json]
                    one kept run as a JSON object, its curves included
  ventrolla runs list --deleted [--json]
                    the deleted runs, the one deleted last first
  ventrolla runs compare ID... [--baseline ID] [--unit UNIT] [--png FILE]
                    [--svg FILE] [--csv FILE] [--pdf FILE] [--json]
                    up to six runs overlaid (power solid, torque dashed), all
                    power in one unit (--unit kW, HP or PS; default the first
                    run's); --baseline adds their differences from that run
                    with the 95 % interval of each from both runs' bands; the
                    CSV has the columns rpm, power_ID_UNIT, torque_ID_Nm, ...
                    in 50 rev/min steps (with --baseline also diff_ID,
                    diffLow_ID, diffHigh_ID); the PDF is an A4 page with the
                    chart and a table; --json prints unit, baseline and per
                    run id, name, maxPower, maxPowerLow, maxPowerHigh,
                    peakDifference, peakDifferenceLow, peakDifferenceHigh and
                    significant (null where a run has no band, as a classic one)
  ventrolla runs delete ID
                    delete a kept run; it waits, deleted, until emptied
  ventrolla runs restore ID
                    bring a deleted run back
  ventrolla runs empty-deleted
                    remove the deleted runs for good
  ventrolla vehicles list [--json]
  ventrolla vehicles show NAME [--json]
                    a saved vehicle's boxes, as the options of analyse
)";

// The help after the options of vehicles save.
const char* const kHelpAfterSave =
    R"(                    save the car's boxes (defaults as in analyse) under NAME,
                    replacing a vehicle of that name; the air (temperature,
                    pressure, humidity) belongs to the day and is never saved
  ventrolla vehicles delete NAME
                    delete a saved vehicle
Exit status as above; 2 also for a run or vehicle the library does not hold.
A library that cannot be opened is named in the message; analyse without
--keep never opens it.
)";


constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitRejected = 2;
constexpr int kExitUsage = 64;

constexpr QSize kComparisonPixels{1200, 800};

// The options of vehicles save: the car's boxes, the unit, the pulses per
// revolution, each with the name of its value.
std::vector<std::string> SaveOptions()
{
    std::vector<std::string> options;
    for (const VehicleBox& box : kVehicleBoxes)
        if (box.kind == BoxKind::Car)
            options.push_back(std::string(box.option) + " TEXT");
    options.push_back("--unit UNIT");
    options.push_back("--ppr TEXT");
    for (const ModelBox& box : kModelBoxes)
        if (box.kind == BoxKind::Car)
            options.push_back(std::string(box.option) + " TEXT");
    return options;
}

// What the run library says, in the user's language.
std::string Shown(const RunError& error)
{
    return RunErrorText(error, [](std::string_view text) { return LocalizeText(text); });
}

// A file that could not be read or written.
int Fail(const Message& error, std::ostream& err)
{
    err << Shown(error) << '\n';
    return kExitFile;
}

int Fail(const RunError& error, std::ostream& err)
{
    err << Shown(error) << '\n';
    return RunFailureStatus(error);
}

int Usage(const std::string& problem, std::ostream& err)
{
    err << "ventrolla: " << problem << " (see ventrolla --help)\n";
    return kExitUsage;
}

// The library, or nothing (with the message on `err`) when it cannot be opened.
std::unique_ptr<RunLibrary> OpenLibrary(std::ostream& err)
{
    auto library = std::make_unique<RunLibrary>();
    if (!library->OpenMessage().empty())
        err << Shown(library->OpenMessage()) << '\n';
    if (!library->IsOpen()) {
        if (library->OpenMessage().empty())
            err << Shown(RunError{RunError::Head::CannotOpen, RunError::Kind::NoFolder, library->Path(), {}, {}, {}})
                << '\n';
        return nullptr;
    }
    return library;
}

bool ParseId(const std::string& text, int64_t& id)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    return ec == std::errc() && end == text.data() + text.size() && id > 0;
}

// The run's number of a plain argument: once only.
ArgumentRule OneRun(std::string& idText)
{
    return [&idText](const std::string& argument) {
        if (!idText.empty())
            return "more than one run given: " + argument;
        idText = argument;
        return std::string();
    };
}

// The vehicle's name of a plain argument: once only.
ArgumentRule OneVehicle(std::string& name, bool& named, const char* more)
{
    return [&name, &named, more](const std::string& argument) {
        if (named)
            return more + argument;
        name = argument;
        named = true;
        return std::string();
    };
}

Json SummaryJson(const RunSummary& r)
{
    Json json = Json::Object();
    json.Add("id", Json::Number(r.id))
        .Add("name", Json::String(r.name))
        .Add("note", Json::String(r.note))
        .Add("vehicle", Json::String(r.vehicleName))
        .Add("keptAt", Json::String(r.keptAt))
        .Add("model", Json::String(r.model))
        .Add("correction", Json::String(r.correction))
        .Add("unit", Json::String(r.unit))
        .Add("maxPower", Json::Number(r.maxPower))
        .Add("maxPowerRpm", Json::Number(r.maxPowerRpm))
        .Add("maxTorque", Json::Number(r.maxTorque))
        .Add("maxTorqueRpm", Json::Number(r.maxTorqueRpm));
    return json;
}

// The boxes of a kept run by their options' names: the vehicle's, the unit,
// and the others a run keeps (the physical model's, the pull choice).
Json BoxesJson(const VehicleInputs& v, const std::map<std::string, std::string>& other)
{
    Json json = Json::Object();
    for (const VehicleBox& box : kVehicleBoxes)
        json.Add(box.option + 2, Json::String(v.*box.member));
    json.Add("unit", Json::String(PowerUnitName(v.unit)));
    for (const auto& [name, value] : other)
        json.Add(name, Json::String(value));
    return json;
}

std::string RunJson(const KeptRun& r)
{
    Json signal = Json::Object();
    signal.Add("peak", Json::String(r.signal.peakText))
        .Add("rest", Json::String(r.signal.restText))
        .Add("samples", Json::String(r.signal.samplesText))
        .Add("ttl", Json::Bool(r.signal.ttl))
        .Add("invert", Json::Bool(r.signal.invert))
        .Add("ppr", Json::String(r.pulsesPerRevText));
    Json points = Json::Array();
    for (const ChartPoint& p : r.controlPoints)
        points.Push(Json::Array().Push(Json::Number(p.x)).Push(Json::Number(p.y)));
    Json curve = Json::Object();
    curve.Add("startMarker", Json::Number(r.curve.startMarkerLeft))
        .Add("endMarker", Json::Number(r.curve.endMarkerLeft))
        .Add("expert", Json::Bool(r.curve.expert))
        .Add("points", Json::String(r.curve.pointsText))
        .Add("method", Json::String(FitMethodName(r.curve.method)))
        .Add("controlPoints", std::move(points));
    const RunCurves& c = r.curves;
    Json curves = Json::Object();
    curves.Add("rpm", Json::Numbers(c.rpm)).Add("power", Json::Numbers(c.power)).Add("torque", Json::Numbers(c.torque));
    for (const auto& [name, values] : {std::pair{"powerLow", &c.powerLow}, std::pair{"powerHigh", &c.powerHigh},
                                       std::pair{"torqueLow", &c.torqueLow}, std::pair{"torqueHigh", &c.torqueHigh},
                                       std::pair{"wheelPower", &c.wheelPower}})
        if (!values->empty())
            curves.Add(name, Json::Numbers(*values));
    Json json = Json::Object();
    json.Add("id", Json::Number(r.id))
        .Add("name", Json::String(r.name))
        .Add("note", Json::String(r.note))
        .Add("keptAt", Json::String(r.keptAt))
        .Add("recording", Json::String(r.recordingPath))
        .Add("recordingSha256", Json::String(r.recordingSha256))
        .Add("vehicle", Json::String(r.vehicleName))
        .Add("boxes", BoxesJson(r.vehicle, r.otherBoxes))
        .Add("signal", std::move(signal))
        .Add("curve", std::move(curve))
        .Add("model", Json::String(r.model))
        .Add("correction", Json::String(r.correction))
        .Add("unit", Json::String(PowerUnitName(r.vehicle.unit)))
        .Add("maxPower", Json::Number(r.maxPower))
        .Add("maxPowerRpm", Json::Number(r.maxPowerRpm))
        .Add("maxTorque", Json::Number(r.maxTorque))
        .Add("maxTorqueRpm", Json::Number(r.maxTorqueRpm))
        .Add("programVersion", Json::String(r.programVersion))
        .Add("curves", std::move(curves));
    return json.Text() + "\n";
}

// A stored maximum as it is stored: whole numbers (the classic calculation)
// as they are, the physical model's one decimal kept, never rounded again.
std::string Rounded(double value)
{
    if (!std::isfinite(value))
        return "-";
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char text[64];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(text, end) : std::string("-");
}

// ---- runs ----

int RunsList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool json = false, deleted = false;
    CommandLine line;
    line.Flag("--json", json);
    line.Flag("--deleted", deleted);
    if (const std::string problem = line.Parse(args, 3); !problem.empty())
        return Usage(problem, err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    std::vector<RunSummary> runs;
    RunError error;
    if (!(deleted ? library->ListDeleted(runs, error) : library->List(runs, error)))
        return Fail(error, err);
    if (json) {
        Json list = Json::Array(true);
        for (const RunSummary& r : runs) {
            Json summary = SummaryJson(r);
            if (deleted)
                summary.Add("deletedAt", Json::String(r.deletedAt));
            list.Push(std::move(summary));
        }
        out << list.Text() << "\n";
        return kExitOk;
    }
    out << LocalizeText("Číslo") << '\t' << LocalizeText("Název") << '\t' << LocalizeText("Vozidlo") << '\t'
        << LocalizeText("Datum") << '\t' << LocalizeText("Max. výkon") << '\t' << LocalizeText("Max. moment") << '\t'
        << LocalizeText("Model") << '\n';
    for (const RunSummary& r : runs)
        out << r.id << '\t' << EscapeControlCharacters(r.name) << '\t' << EscapeControlCharacters(r.vehicleName)
            << '\t' << EscapeControlCharacters(r.keptAt) << '\t' << Rounded(r.maxPower)
            << ' ' << EscapeControlCharacters(r.unit) << " @ " << Rounded(r.maxPowerRpm) << '\t' << Rounded(r.maxTorque) << " Nm @ "
            << Rounded(r.maxTorqueRpm) << '\t' << EscapeControlCharacters(r.model) << '\n';
    return kExitOk;
}

int RunsShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string idText;
    CommandLine line;
    line.Flag("--json", [] {});  // the only form there is
    line.plain = OneRun(idText);
    if (const std::string problem = line.Parse(args, 3); !problem.empty())
        return Usage(problem, err);
    int64_t id = 0;
    if (idText.empty())
        return Usage("no run given", err);
    if (!ParseId(idText, id))
        return Usage("not a run number: " + idText, err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    KeptRun run;
    RunError error;
    if (!library->Get(id, run, error))
        return Fail(error, err);
    out << RunJson(run);
    return kExitOk;
}

// runs delete ID, runs restore ID.
int RunsDeleteOrRestore(const std::vector<std::string>& args, bool restore, std::ostream& err)
{
    std::string idText;
    CommandLine line;
    line.plain = OneRun(idText);
    if (std::string problem = line.Parse(args, 3); !problem.empty() || idText.empty())
        return Usage(problem.empty() ? "no run given" : problem, err);
    int64_t id = 0;
    if (!ParseId(idText, id))
        return Usage("not a run number: " + idText, err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    RunError error;
    if (!(restore ? library->Restore(id, error) : library->Delete(id, error)))
        return Fail(error, err);
    return kExitOk;
}

int RunsEmptyDeleted(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    if (const std::string problem = CommandLine().Parse(args, 3); !problem.empty())
        return Usage(problem, err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    RunError error;
    int removed = 0;
    if (!library->EmptyDeleted(removed, error))
        return Fail(error, err);
    out << LocalizeText("Smazané běhy odstraněny natrvalo:") << ' ' << removed << '\n';
    return kExitOk;
}

// The peaks and their differences against the baseline, as --json prints them.
std::string ComparisonJson(const ComparisonView& view)
{
    const std::vector<PeakComparison> peaks = ComparePeaks(view);
    Json runs = Json::Array(true);
    for (size_t i = 0; i < peaks.size(); ++i) {
        const PeakComparison& p = peaks[i];
        const DifferenceWithInterval none{NAN, NAN, NAN, std::nullopt};
        const DifferenceWithInterval& d = p.difference ? *p.difference : none;
        Json run = Json::Object();
        run.Add("id", Json::Number(view.runs[i].id))
            .Add("name", Json::String(view.runs[i].name))
            .Add("maxPower", Json::Number(p.peak.value))
            .Add("maxPowerLow", Json::Number(p.peak.low))
            .Add("maxPowerHigh", Json::Number(p.peak.high))
            .Add("peakDifference", Json::Number(d.difference))
            .Add("peakDifferenceLow", Json::Number(d.low))
            .Add("peakDifferenceHigh", Json::Number(d.high))
            .Add("significant", d.significant ? Json::Bool(*d.significant) : Json::Null());
        runs.Push(std::move(run));
    }
    Json json = Json::Object();
    json.Add("unit", Json::String(ComparisonUnit(view)))
        .Add("baseline", view.baseline >= 0 ? Json::Number(view.runs[view.baseline].id) : Json::Null())
        .Add("runs", std::move(runs));
    return json.Text() + "\n";
}

int RunsCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<int64_t> ids;
    std::string baselineText, unitText;
    bool json = false;
    std::map<std::string, std::string> files;  // --png, --svg, --csv, --pdf
    CommandLine line;
    line.Flag("--json", json);
    for (const char* name : {"--baseline", "--unit", "--png", "--svg", "--csv", "--pdf"}) {
        std::string& target = std::string_view(name) == "--baseline" ? baselineText
                              : std::string_view(name) == "--unit"   ? unitText
                                                                     : files[name];
        line.Value(name, [name, &target](const std::string& value) {
            if (value.empty())
                return "option " + std::string(name) + " needs a value";
            target = value;
            return std::string();
        });
    }
    line.plain = [&ids](const std::string& argument) {
        int64_t id = 0;
        if (!ParseId(argument, id))
            return "not a run number: " + argument;
        if (std::find(ids.begin(), ids.end(), id) != ids.end())
            return "run " + argument + " is given twice";
        ids.push_back(id);
        return std::string();
    };
    if (const std::string problem = line.Parse(args, 3); !problem.empty())
        return Usage(problem, err);
    // Only the files asked for count.
    for (auto it = files.begin(); it != files.end();)
        it = it->second.empty() ? files.erase(it) : std::next(it);
    if (ids.empty())
        return Usage("no run given", err);
    if (ids.size() > static_cast<size_t>(kMaxComparedRuns))
        return Usage("at most " + std::to_string(kMaxComparedRuns) + " runs can be compared", err);
    if (files.empty() && !json)
        return Usage("no output given (--png, --svg, --csv, --pdf or --json)", err);
    if (const std::string problem = unitText.empty() ? std::string() : UnknownPowerUnit(unitText); !problem.empty())
        return Usage(problem, err);
    int baseline = -1;
    if (!baselineText.empty()) {
        int64_t id = 0;
        if (!ParseId(baselineText, id))
            return Usage("not a run number: " + baselineText, err);
        for (size_t i = 0; i < ids.size() && baseline < 0; ++i)
            if (ids[i] == id)
                baseline = static_cast<int>(i);
        if (baseline < 0)
            return Usage("the baseline " + baselineText + " is not one of the compared runs", err);
    }

    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    std::vector<KeptRun> runs(ids.size());
    RunError failure;
    for (size_t i = 0; i < ids.size(); ++i)
        if (!library->Get(ids[i], runs[i], failure))
            return Fail(failure, err);
    Message error;

    ComparisonView view;
    view.baseline = baseline;
    view.unit = unitText;
    for (const KeptRun& r : runs)
        view.runs.push_back(ComparedFromKept(r));  // the date in UTC
    const std::string unit = ComparisonUnit(view);
    std::vector<GridRun> gridRuns;
    for (const ComparedRun& c : view.runs)
        gridRuns.push_back({c.id, &c.curves, PowerUnitScale(c.unit, unit)});

    if (files.count("--csv") &&
        !WriteComparisonCsv(files["--csv"], BuildComparisonGrid(gridRuns, unit, baseline), error))
        return Fail(error, err);
    if (files.count("--png") || files.count("--svg") || files.count("--pdf")) {
        StartOffscreenDrawing();
    }
    if (files.count("--png") && !SaveComparisonPng(files["--png"], view, kComparisonPixels, error))
        return Fail(error, err);
    if (files.count("--svg") && !SaveComparisonSvg(files["--svg"], view, kComparisonPixels, error))
        return Fail(error, err);
    if (files.count("--pdf") && !SaveComparisonPdf(files["--pdf"], view, error))
        return Fail(error, err);
    if (json)
        out << ComparisonJson(view);
    return kExitOk;
}

// ---- vehicles ----

// A profile's boxes as the options of analyse, in their order: the air left out.
std::vector<std::pair<std::string, std::string>> ProfileOptions(const VehicleProfile& p)
{
    std::vector<std::pair<std::string, std::string>> options;
    for (const VehicleBox& box : kVehicleBoxes)
        if (box.kind == BoxKind::Car)
            options.emplace_back(box.option, p.vehicle.*box.member);
    options.emplace_back("--unit", PowerUnitName(p.vehicle.unit));
    if (!p.pulsesPerRevText.empty())
        options.emplace_back("--ppr", p.pulsesPerRevText);
    for (const ModelBox& box : kModelBoxes)
        if (const auto found = p.otherBoxes.find(box.key); box.kind == BoxKind::Car && found != p.otherBoxes.end())
            options.emplace_back(box.option, found->second);
    return options;
}

std::string ProfileText(const VehicleProfile& p)
{
    std::string text;
    for (const auto& [option, value] : ProfileOptions(p))
        text += option + " " + EscapeControlCharacters(value) + "\n";
    return text;
}

Json ProfileJson(const VehicleProfile& p)
{
    Json boxes = Json::Object();
    for (const auto& [option, value] : ProfileOptions(p))
        boxes.Add(option.substr(2), Json::String(value));
    Json json = Json::Object();
    json.Add("name", Json::String(p.name)).Add("savedAt", Json::String(p.savedAt)).Add("boxes", std::move(boxes));
    return json;
}

int VehiclesList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool json = false;
    CommandLine line;
    line.Flag("--json", json);
    if (const std::string problem = line.Parse(args, 3); !problem.empty())
        return Usage(problem, err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    std::vector<VehicleProfile> profiles;
    RunError error;
    if (!library->ListVehicles(profiles, error))
        return Fail(error, err);
    if (json) {
        Json list = Json::Array(true);
        for (const VehicleProfile& p : profiles)
            list.Push(ProfileJson(p));
        out << list.Text() << "\n";
        return kExitOk;
    }
    for (const VehicleProfile& p : profiles)
        out << EscapeControlCharacters(p.name) << '\t' << EscapeControlCharacters(p.savedAt) << '\n';
    return kExitOk;
}

int VehiclesShow(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string name;
    bool json = false, named = false;
    CommandLine line;
    line.Flag("--json", json);
    line.plain = OneVehicle(name, named, "more than one vehicle given: ");
    if (const std::string problem = line.Parse(args, 3); !problem.empty())
        return Usage(problem, err);
    if (!named)
        return Usage("no vehicle given", err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    VehicleProfile profile;
    RunError error;
    if (!library->GetVehicle(name, profile, error))
        return Fail(error, err);
    if (json)
        out << ProfileJson(profile).Text() << "\n";
    else
        out << ProfileText(profile);
    return kExitOk;
}

int VehiclesSave(const std::vector<std::string>& args, std::ostream& err)
{
    VehicleProfile profile;
    profile.pulsesPerRevText = "2";
    bool named = false;
    CommandLine line;
    for (const VehicleBox& box : kVehicleBoxes)
        if (box.kind == BoxKind::Car)
            line.Value(box.option, profile.vehicle.*box.member);
    line.Value("--unit", PowerUnitRule(profile.vehicle.unit));
    line.Value("--ppr", profile.pulsesPerRevText);
    for (const ModelBox& box : kModelBoxes)
        if (box.kind == BoxKind::Car)
            line.Value(box.option, profile.otherBoxes[box.key] = box.defaultText);  // empty: the model's default
    line.plain = OneVehicle(profile.name, named, "more than one vehicle name given: ");
    // The day's air: refused by name rather than as an unknown option.
    std::set<std::string> air;
    for (const VehicleBox& box : kVehicleBoxes)
        if (box.kind == BoxKind::Air)
            air.insert(box.option);
    for (const ModelBox& box : kModelBoxes)
        if (box.kind == BoxKind::Air)
            air.insert(box.option);
    for (const std::string& option : air)
        line.Value(option, [option](const std::string&) {
            return "option " + option + " is the day's air, not the car's: a vehicle does not keep it";
        });
    if (const std::string problem = line.Parse(args, 3); !problem.empty())
        return Usage(problem, err);
    if (!named)
        return Usage("no vehicle name given", err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    RunError error;
    if (!library->SaveVehicle(profile, error))
        return Fail(error, err);
    return kExitOk;
}

int VehiclesDelete(const std::vector<std::string>& args, std::ostream& err)
{
    std::string name;
    bool named = false;
    CommandLine line;
    line.plain = OneVehicle(name, named, "more than one vehicle given: ");
    if (std::string problem = line.Parse(args, 3); !problem.empty() || !named)
        return Usage(problem.empty() ? "no vehicle given" : problem, err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    RunError error;
    if (!library->DeleteVehicle(name, error))
        return Fail(error, err);
    return kExitOk;
}

}  // namespace

std::string RunsHelp()
{
    // Each option of vehicles save stays on one line with its value's name.
    std::vector<std::string> options = SaveOptions();
    options.front().insert(0, "[");
    options.back() += "]";
    return kHelpBeforeSave + WrappedHelp("  ventrolla vehicles save NAME ", options) + kHelpAfterSave;
}

bool IsRunsCommand(const std::string& command)
{
    return command == "runs" || command == "vehicles";
}

int RunRunsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    const std::string what = args.size() >= 3 ? args[2] : std::string();
    if (args[1] == "runs") {
        if (what == "list")
            return RunsList(args, out, err);
        if (what == "show")
            return RunsShow(args, out, err);
        if (what == "compare")
            return RunsCompare(args, out, err);
        if (what == "delete" || what == "restore")
            return RunsDeleteOrRestore(args, what == "restore", err);
        if (what == "empty-deleted")
            return RunsEmptyDeleted(args, out, err);
        return Usage(what.empty() ? "runs needs list, show, compare, delete, restore or empty-deleted"
                                  : "unknown runs command " + what,
                     err);
    }
    if (what == "list")
        return VehiclesList(args, out, err);
    if (what == "show")
        return VehiclesShow(args, out, err);
    if (what == "save")
        return VehiclesSave(args, err);
    if (what == "delete")
        return VehiclesDelete(args, err);
    return Usage(what.empty() ? "vehicles needs list, show, save or delete" : "unknown vehicles command " + what,
                 err);
}

void AddKeepOptions(CommandLine& line, KeepRequest& keep)
{
    line.Value("--keep", [&keep](const std::string& value) {
        keep.wanted = true;
        keep.name = value;
        return std::string();
    });
    line.Value("--vehicle", [&keep](const std::string& value) {
        keep.vehicle = value;
        keep.vehicleGiven = true;
        return std::string();
    });
}

std::string CheckKeepOptions(const KeepRequest& keep)
{
    if (keep.wanted && keep.name.empty())
        return "option --keep needs a name";
    if (keep.vehicleGiven && !keep.wanted)
        return "option --vehicle goes with --keep";
    if (keep.vehicleGiven && keep.vehicle.empty())
        return "option --vehicle needs a name";
    return {};
}

int ApplyVehicleProfile(const CommandLine& line, const std::set<std::string>& given, const KeepRequest& keep,
                        std::ostream& err)
{
    if (!keep.wanted || keep.vehicle.empty())
        return kExitOk;
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    VehicleProfile profile;
    RunError error;
    if (!library->GetVehicle(keep.vehicle, profile, error))
        return Fail(error, err);
    for (const auto& [option, value] : ProfileOptions(profile)) {
        const CommandOption* rule = line.Find(option);
        if (rule == nullptr || given.count(option))
            continue;
        if (const std::string problem = rule->take(value); !problem.empty())
            return Usage(problem, err);
    }
    return kExitOk;
}

int KeepAnalysedRun(const KeepRequest& keep, const MeasurementState& state, const AnalysisInputs& analysis,
                    const CurveInputs& curve, const VehicleInputs& vehicle, std::ostream& out, std::ostream& err,
                    const PhysicsResult* physical)
{
    if (!keep.wanted)
        return kExitOk;
    KeptRun run;
    run.name = keep.name;
    run.vehicleName = keep.vehicle;
    run.vehicle = vehicle;
    run.otherBoxes = keep.otherBoxes;
    run.signal = analysis.signal;
    run.pulsesPerRevText = analysis.pulsesPerRevText;
    run.curve = curve;
    run.model = "classic";
    run.correction = "none";
    TakeMeasurement(state, run);
    if (physical) {
        run.model = "physical";
        run.correction = std::string(CorrectionId(physical->correction));
        run.curves = RunCurves{physical->resultRpm,  physical->powerValues, physical->torqueValues,
                               physical->powerLow,   physical->powerHigh,   physical->torqueLow,
                               physical->torqueHigh, physical->wheelPowerValues};
        run.maxPower = physical->maxPower;
        run.maxPowerRpm = physical->maxPowerRpm;
        run.maxTorque = physical->maxTorque;
        run.maxTorqueRpm = physical->maxTorqueRpm;
        PhysicsInputs inputs;
        if (const auto pull = keep.otherBoxes.find(kPullBox); pull != keep.otherBoxes.end() && pull->second != "all")
            inputs.pull = std::atoi(pull->second.c_str());
        if (const auto d = keep.otherBoxes.find(kDirectionsBox); d != keep.otherBoxes.end())
            inputs.directionsText = d->second;
        KeepPulls(inputs, *physical, run.otherBoxes);
    }
    Message error;
    if (!FileSha256(state.recordingPath, run.recordingSha256, error))
        return Fail(error, err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    RunError failure;
    if (!library->Keep(run, failure))
        return Fail(failure, err);
    out << LocalizeText("Běh uložen v knihovně pod číslem") << ' ' << run.id << '\n';
    return kExitOk;
}

int RunFailureStatus(const RunError& error)
{
    switch (error.kind) {
        case RunError::Kind::NoRun:
        case RunError::Kind::NoVehicle:
        case RunError::Kind::NoName:
        case RunError::Kind::ControlInName:
        case RunError::Kind::NothingToRestore: return kExitRejected;
        default: return kExitFile;
    }
}

const std::set<std::string>& RunExportNames()
{
    static const std::set<std::string> names = {"png", "svg", "csv", "pdf"};
    return names;
}

int WriteRunExports(const std::set<std::string>& exports, const MeasurementState& state, const VehicleInputs& vehicle,
                    std::ostream& err)
{
    const std::string_view unit = PowerUnitName(vehicle.unit);
    const LocalizeFn localize = [](const std::string& t) { return LocalizeText(t); };
    Message error;
    const auto failed = [&]() {
        err << Shown(error) << '\n';
        return kExitFile;
    };
    if (exports.count("csv") && !ExportRunCurveCsv(state, error))
        return failed();
    if (!exports.count("png") && !exports.count("svg") && !exports.count("pdf"))
        return kExitOk;
    StartOffscreenDrawing();
    if (exports.count("png") && !ExportRunChartPng(state, unit, error, localize))
        return failed();
    if (exports.count("svg") && !ExportRunChartSvg(state, unit, error, localize))
        return failed();
    if (exports.count("pdf")) {
        Picture chart = MakePowerChart();
        DrawPowerChart(chart, state, unit, localize);
        if (!ExportRunReportPdf(state, MakeReportInputs(vehicle, unit), chart, error))
            return failed();
    }
    return kExitOk;
}

}  // namespace ventrolla
