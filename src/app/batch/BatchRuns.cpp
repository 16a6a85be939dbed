#include "app/batch/BatchRuns.h"

#include "app/batch/BatchSupport.h"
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

const char* const kRunsHelp =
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
  ventrolla vehicles save NAME [--final-drive TEXT --gear TEXT --rim TEXT
                    --tyre-width TEXT --profile TEXT --mass TEXT --area TEXT
                    --drag TEXT --losses TEXT --altitude TEXT --unit UNIT
                    --ppr TEXT --rolling-resistance TEXT --inertia-factor TEXT]
                    save the car's boxes (defaults as in analyse) under NAME,
                    replacing a vehicle of that name; the air (temperature,
                    pressure, humidity) belongs to the day and is never saved
  ventrolla vehicles delete NAME
                    delete a saved vehicle
Exit status as above; 2 also for a run or vehicle the library does not hold.
A library that cannot be opened is named in the message; analyse without
--keep never opens it.
)";

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitRejected = 2;
constexpr int kExitUsage = 64;

constexpr QSize kComparisonPixels{1200, 800};

// The vehicle boxes by their options in analyse.
struct VehicleOption {
    const char* name;
    std::string VehicleInputs::*box;
};
constexpr VehicleOption kVehicleOptions[] = {
    {"--final-drive", &VehicleInputs::txtprev1}, {"--gear", &VehicleInputs::txtprev2},
    {"--rim", &VehicleInputs::r1},               {"--tyre-width", &VehicleInputs::r2},
    {"--profile", &VehicleInputs::r3},           {"--mass", &VehicleInputs::tvaha},
    {"--temperature", &VehicleInputs::txtteplota}, {"--pressure", &VehicleInputs::txttlak},
    {"--area", &VehicleInputs::txtplocha},       {"--drag", &VehicleInputs::txttreni},
    {"--losses", &VehicleInputs::txtztr},        {"--altitude", &VehicleInputs::txtvyska},
};

// The options of analyse a vehicle profile does not hold: the day's air.
bool IsAirOption(std::string_view option)
{
    return option == "--temperature" || option == "--pressure" || option == "--humidity";
}

// The physical model's car boxes by their options in analyse.
constexpr std::pair<const char*, const char*> kCarBoxOptions[] = {
    {"--rolling-resistance", kRollingResistanceBox}, {"--inertia-factor", kInertiaFactorBox}};

// A file message (measurement/FileIo.h) in the user's language.
std::string Shown(const std::string& message)
{
    return LocalizeFileMessage(message, [](std::string_view text) { return LocalizeText(text); });
}

// What the run library says, in the user's language.
std::string Shown(const RunError& error)
{
    return RunErrorText(error, [](std::string_view text) { return LocalizeText(text); });
}

// A file that could not be read or written.
int Fail(const std::string& error, std::ostream& err)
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

std::string JsonString(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
                out += code;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

template <typename T>
std::string JsonNumber(T value)
{
    if (!std::isfinite(static_cast<double>(value)))
        return "null";
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("null");
}

std::string JsonArray(const std::vector<float>& values)
{
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ',';
        text += JsonNumber(values[i]);
    }
    return text + "]";
}

std::string SummaryJson(const RunSummary& r)
{
    return "{\"id\":" + std::to_string(r.id) + ",\"name\":" + JsonString(r.name) + ",\"note\":" + JsonString(r.note) +
           ",\"vehicle\":" + JsonString(r.vehicleName) + ",\"keptAt\":" + JsonString(r.keptAt) +
           ",\"model\":" + JsonString(r.model) + ",\"correction\":" + JsonString(r.correction) +
           ",\"unit\":" + JsonString(r.unit) + ",\"maxPower\":" + JsonNumber(r.maxPower) +
           ",\"maxPowerRpm\":" + JsonNumber(r.maxPowerRpm) + ",\"maxTorque\":" + JsonNumber(r.maxTorque) +
           ",\"maxTorqueRpm\":" + JsonNumber(r.maxTorqueRpm) + "}";
}

std::string BoxesJson(const VehicleInputs& v, const std::map<std::string, std::string>& other)
{
    std::string json = "{";
    bool first = true;
    for (const VehicleOption& o : kVehicleOptions) {
        json += (first ? "" : ",") + JsonString(o.name + 2) + ":" + JsonString(v.*o.box);
        first = false;
    }
    json += ",\"unit\":" + JsonString(PowerUnitName(v.unit));
    for (const auto& [name, value] : other)
        json += "," + JsonString(name) + ":" + JsonString(value);
    return json + "}";
}

std::string RunJson(const KeptRun& r)
{
    std::string json = "{\"id\":" + std::to_string(r.id) + ",\"name\":" + JsonString(r.name) +
                       ",\"note\":" + JsonString(r.note) + ",\"keptAt\":" + JsonString(r.keptAt) +
                       ",\"recording\":" + JsonString(r.recordingPath) +
                       ",\"recordingSha256\":" + JsonString(r.recordingSha256) +
                       ",\"vehicle\":" + JsonString(r.vehicleName) + ",\"boxes\":" + BoxesJson(r.vehicle, r.otherBoxes);
    json += ",\"signal\":{\"peak\":" + JsonString(r.signal.peakText) + ",\"rest\":" + JsonString(r.signal.restText) +
            ",\"samples\":" + JsonString(r.signal.samplesText) + ",\"ttl\":" + (r.signal.ttl ? "true" : "false") +
            ",\"invert\":" + (r.signal.invert ? "true" : "false") + ",\"ppr\":" + JsonString(r.pulsesPerRevText) + "}";
    json += ",\"curve\":{\"startMarker\":" + JsonNumber(r.curve.startMarkerLeft) +
            ",\"endMarker\":" + JsonNumber(r.curve.endMarkerLeft) + ",\"expert\":" + (r.curve.expert ? "true" : "false") +
            ",\"points\":" + JsonString(r.curve.pointsText) + ",\"method\":" + JsonString(FitMethodName(r.curve.method)) +
            ",\"controlPoints\":[";
    for (size_t i = 0; i < r.controlPoints.size(); ++i)
        json += (i ? ",[" : "[") + JsonNumber(r.controlPoints[i].x) + "," + JsonNumber(r.controlPoints[i].y) + "]";
    json += "]}";
    json += ",\"model\":" + JsonString(r.model) + ",\"correction\":" + JsonString(r.correction) +
            ",\"unit\":" + JsonString(PowerUnitName(r.vehicle.unit)) + ",\"maxPower\":" + JsonNumber(r.maxPower) +
            ",\"maxPowerRpm\":" + JsonNumber(r.maxPowerRpm) + ",\"maxTorque\":" + JsonNumber(r.maxTorque) +
            ",\"maxTorqueRpm\":" + JsonNumber(r.maxTorqueRpm) + ",\"programVersion\":" + JsonString(r.programVersion);
    const RunCurves& c = r.curves;
    json += ",\"curves\":{\"rpm\":" + JsonArray(c.rpm) + ",\"power\":" + JsonArray(c.power) +
            ",\"torque\":" + JsonArray(c.torque);
    for (const auto& [name, values] : {std::pair{"powerLow", &c.powerLow}, std::pair{"powerHigh", &c.powerHigh},
                                       std::pair{"torqueLow", &c.torqueLow}, std::pair{"torqueHigh", &c.torqueHigh},
                                       std::pair{"wheelPower", &c.wheelPower}})
        if (!values->empty())
            json += ",\"" + std::string(name) + "\":" + JsonArray(*values);
    return json + "}}\n";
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
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (args[i] == "--deleted")
            deleted = true;
        else
            return Usage("unknown option " + args[i], err);
    }
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    std::vector<RunSummary> runs;
    RunError error;
    if (!(deleted ? library->ListDeleted(runs, error) : library->List(runs, error)))
        return Fail(error, err);
    if (json) {
        out << "[";
        for (size_t i = 0; i < runs.size(); ++i) {
            std::string line = SummaryJson(runs[i]);
            if (deleted)
                line.insert(line.size() - 1, ",\"deletedAt\":" + JsonString(runs[i].deletedAt));
            out << (i ? ",\n" : "\n") << line;
        }
        out << (runs.empty() ? "]\n" : "\n]\n");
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
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--json")
            continue;
        if (args[i].rfind("--", 0) == 0)
            return Usage("unknown option " + args[i], err);
        if (!idText.empty())
            return Usage("more than one run given: " + args[i], err);
        idText = args[i];
    }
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
    if (args.size() != 4)
        return Usage(args.size() < 4 ? "no run given" : "more than one run given: " + args[4], err);
    int64_t id = 0;
    if (!ParseId(args[3], id))
        return Usage("not a run number: " + args[3], err);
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
    if (args.size() > 3)
        return Usage("unknown option " + args[3], err);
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
    std::string json = "{\"unit\":" + JsonString(ComparisonUnit(view)) + ",\"baseline\":" +
                       (view.baseline >= 0 ? std::to_string(view.runs[view.baseline].id) : std::string("null")) +
                       ",\"runs\":[";
    for (size_t i = 0; i < peaks.size(); ++i) {
        const ComparedRun& run = view.runs[i];
        const PeakComparison& p = peaks[i];
        const DifferenceWithInterval none{NAN, NAN, NAN, std::nullopt};
        const DifferenceWithInterval& d = p.difference ? *p.difference : none;
        json += std::string(i ? ",\n" : "\n") + "{\"id\":" + std::to_string(run.id) + ",\"name\":" + JsonString(run.name) +
                ",\"maxPower\":" + JsonNumber(p.peak.value) + ",\"maxPowerLow\":" + JsonNumber(p.peak.low) +
                ",\"maxPowerHigh\":" + JsonNumber(p.peak.high) + ",\"peakDifference\":" + JsonNumber(d.difference) +
                ",\"peakDifferenceLow\":" + JsonNumber(d.low) + ",\"peakDifferenceHigh\":" + JsonNumber(d.high) +
                ",\"significant\":" + (d.significant ? (*d.significant ? "true" : "false") : "null") + "}";
    }
    return json + "\n]}\n";
}

int RunsCompare(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<int64_t> ids;
    std::string baselineText, unitText;
    bool json = false;
    std::map<std::string, std::string> files;  // --png, --svg, --csv, --pdf
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--json") {
            json = true;
            continue;
        }
        std::string name = args[i], value;
        bool hasValue = false;
        if (const size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (name == "--baseline" || name == "--unit" || name == "--png" || name == "--svg" || name == "--csv" ||
            name == "--pdf") {
            if (!hasValue) {
                if (i + 1 >= args.size())
                    return Usage("option " + name + " needs a value", err);
                value = args[++i];
            }
            if (value.empty())
                return Usage("option " + name + " needs a value", err);
            (name == "--baseline" ? baselineText : name == "--unit" ? unitText : files[name]) = value;
        } else if (name.rfind("--", 0) == 0) {
            return Usage("unknown option " + name, err);
        } else {
            int64_t id = 0;
            if (!ParseId(name, id))
                return Usage("not a run number: " + name, err);
            if (std::find(ids.begin(), ids.end(), id) != ids.end())
                return Usage("run " + name + " is given twice", err);
            ids.push_back(id);
        }
    }
    if (ids.empty())
        return Usage("no run given", err);
    if (ids.size() > static_cast<size_t>(kMaxComparedRuns))
        return Usage("at most " + std::to_string(kMaxComparedRuns) + " runs can be compared", err);
    if (files.empty() && !json)
        return Usage("no output given (--png, --svg, --csv, --pdf or --json)", err);
    if (!unitText.empty() && !PowerUnitFromName(unitText))
        return Usage("unknown unit " + unitText + " (kW, HP or PS)", err);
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
    std::string error;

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
    for (const VehicleOption& o : kVehicleOptions)
        if (!IsAirOption(o.name))
            options.emplace_back(o.name, p.vehicle.*o.box);
    options.emplace_back("--unit", PowerUnitName(p.vehicle.unit));
    if (!p.pulsesPerRevText.empty())
        options.emplace_back("--ppr", p.pulsesPerRevText);
    for (const auto& [option, box] : kCarBoxOptions)
        if (const auto found = p.otherBoxes.find(box); found != p.otherBoxes.end())
            options.emplace_back(option, found->second);
    return options;
}

std::string ProfileText(const VehicleProfile& p)
{
    std::string text;
    for (const auto& [option, value] : ProfileOptions(p))
        text += option + " " + EscapeControlCharacters(value) + "\n";
    return text;
}

std::string ProfileJson(const VehicleProfile& p)
{
    std::string json = "{\"name\":" + JsonString(p.name) + ",\"savedAt\":" + JsonString(p.savedAt) + ",\"boxes\":{";
    bool first = true;
    for (const auto& [option, value] : ProfileOptions(p)) {
        json += (first ? "" : ",") + JsonString(option.substr(2)) + ":" + JsonString(value);
        first = false;
    }
    return json + "}}";
}

int VehiclesList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    bool json = false;
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else
            return Usage("unknown option " + args[i], err);
    }
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    std::vector<VehicleProfile> profiles;
    RunError error;
    if (!library->ListVehicles(profiles, error))
        return Fail(error, err);
    if (json) {
        out << "[";
        for (size_t i = 0; i < profiles.size(); ++i)
            out << (i ? ",\n" : "\n") << ProfileJson(profiles[i]);
        out << (profiles.empty() ? "]\n" : "\n]\n");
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
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--json")
            json = true;
        else if (args[i].rfind("--", 0) == 0)
            return Usage("unknown option " + args[i], err);
        else if (named)
            return Usage("more than one vehicle given: " + args[i], err);
        else {
            name = args[i];
            named = true;
        }
    }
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
        out << ProfileJson(profile) << "\n";
    else
        out << ProfileText(profile);
    return kExitOk;
}

int VehiclesSave(const std::vector<std::string>& args, std::ostream& err)
{
    VehicleProfile profile;
    profile.pulsesPerRevText = "2";
    for (const auto& [option, box] : kCarBoxOptions)
        profile.otherBoxes[box] = "";  // the model's default
    bool named = false;
    for (size_t i = 3; i < args.size(); ++i) {
        std::string option = args[i], value;
        bool hasValue = false;
        if (const size_t eq = option.find('='); option.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
            hasValue = true;
        }
        if (option.rfind("--", 0) != 0) {
            if (named)
                return Usage("more than one vehicle name given: " + option, err);
            profile.name = option;
            named = true;
            continue;
        }
        const auto takeValue = [&]() {
            if (hasValue)
                return true;
            if (i + 1 >= args.size())
                return false;
            value = args[++i];
            return true;
        };
        if (option == "--unit") {
            if (!takeValue())
                return Usage("option --unit needs a value", err);
            const auto unit = PowerUnitFromName(value);
            if (!unit)
                return Usage("unknown unit " + value + " (kW, HP or PS)", err);
            profile.vehicle.unit = *unit;
            continue;
        }
        if (IsAirOption(option))
            return Usage("option " + option + " is the day's air, not the car's: a vehicle does not keep it", err);
        std::string* box = option == "--ppr" ? &profile.pulsesPerRevText : nullptr;
        for (const auto& [carOption, name] : kCarBoxOptions)
            if (option == carOption)
                box = &profile.otherBoxes[name];
        if (box != nullptr) {
            if (!takeValue())
                return Usage("option " + option + " needs a value", err);
            *box = value;
            continue;
        }
        bool known = false;
        for (const VehicleOption& o : kVehicleOptions) {
            if (option != o.name)
                continue;
            if (!takeValue())
                return Usage("option " + option + " needs a value", err);
            profile.vehicle.*o.box = value;
            known = true;
        }
        if (!known)
            return Usage("unknown option " + option, err);
    }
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
    if (args.size() < 4)
        return Usage("no vehicle given", err);
    if (args.size() > 4)
        return Usage("more than one vehicle given: " + args[4], err);
    const auto library = OpenLibrary(err);
    if (!library)
        return kExitFile;
    RunError error;
    if (!library->DeleteVehicle(args[3], error))
        return Fail(error, err);
    return kExitOk;
}

}  // namespace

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

std::string TakeKeepOptions(std::vector<std::string>& args, KeepRequest& keep)
{
    std::vector<std::string> rest;
    bool vehicleGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool hasValue = false;
        if (const size_t eq = name.find('='); i >= 2 && name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (i < 2 || (name != "--keep" && name != "--vehicle")) {
            rest.push_back(args[i]);
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= args.size())
                return "option " + name + " needs a value";
            value = args[++i];
        }
        if (name == "--keep") {
            keep.wanted = true;
            keep.name = value;
        } else {
            keep.vehicle = value;
            vehicleGiven = true;
        }
    }
    if (keep.wanted && keep.name.empty())
        return "option --keep needs a name";
    if (vehicleGiven && !keep.wanted)
        return "option --vehicle goes with --keep";
    if (vehicleGiven && keep.vehicle.empty())
        return "option --vehicle needs a name";
    args = std::move(rest);
    return {};
}

int ApplyVehicleProfile(std::vector<std::string>& args, const KeepRequest& keep, std::ostream& err)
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
    std::vector<std::string> boxes;
    for (const auto& [option, value] : ProfileOptions(profile))
        boxes.push_back(option + "=" + value);
    args.insert(args.begin() + std::min<size_t>(2, args.size()), boxes.begin(), boxes.end());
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
    std::string error;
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
    std::string error;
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
