#include "app/batch/BatchModel.h"

#include "app/batch/BatchSupport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ventrolla {

const char* const kModelHelp =
    R"(
The calculation (after a successful analysis):
  --model NAME      classic (the default: the calculation above, unchanged)
                    or physical (the physical model: power from the car's
                    motion, corrected to a standard's air, with a band)
  --correction NAME the standard the physical model corrects to: none,
                    sae-j1349, din-70020, eec-80-1269 (default) or iso-1585
  --rolling-resistance TEXT  "Valivý odpor:" (default 0.013)
  --inertia-factor TEXT      "Součinitel rotačních hmot:" (default
                    1.04 + 0.0025 · (gear · final drive)²)
  --humidity TEXT   "Vlhkost vzduchu v %:" (default dry air)
  --pull N|all      the pull the physical model measures: N (from 1, in time
                    order) or all (the default): the average of the pulls
                    that agree; pulls in another gear are left out, and when
                    no majority agrees nothing is written (exit 2) and the
                    pulls found are listed
  --directions TEXT the direction of each pull on the road: alternate (1st,
                    3rd, ... one way, 2nd, 4th, ... back) or a letter a or b
                    per pull (e.g. abab); the average is then the mean of the
                    two directions, which cancels a constant grade and wind
  --from SECONDS --to SECONDS
                    the stretch in seconds of recording time instead of the
                    markers, for both calculations; the classic one puts each
                    marker on the speed chart's nearest whole pixel, as a
                    click does (halves away from the chart's left edge, held
                    within the chart), and takes the stretch those stand for
  With --model physical the data file, the bitmap and the report hold the
  physical model's results (the bitmap and the report also its band, standard
  and factor); --json adds, for both calculations, model, correction,
  correctionFactor, pullStart, pullEnd, resultRpm, wheelPowerValues, powerLow,
  powerHigh, torqueLow, torqueHigh (the classic calculation: no correction
  (null), the markers' stretch as the pull, the last five arrays empty), and
  with the physical model maxPower and maxTorque are the curves' maxima with
  one decimal, and pulls (index, start, end, rpmStart, rpmEnd, direction,
  used, maxPower, maxPowerRpm, maxTorque, maxTorqueRpm, note), repeatability
  (pullsUsed, peakPowerSpread, peakTorqueSpread: the pulls' standard
  deviation in % of their mean, null for one pull) and gradeEstimate (% of
  the road's grade the two directions imply, null without them); the band is
  then the 95 % interval of the mean. --summary adds a line per pull when
  there are several. A physical model that cannot finish exits with 2 and
  says why.
)";

namespace {

std::optional<double> Seconds(const std::string& text)
{
    double value = 0.0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

std::string Number(double value)
{
    if (!std::isfinite(value))
        return "null";
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("null");
}

std::string Array(const std::vector<float>& values)
{
    std::string text = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        if (i)
            text += ',';
        if (!std::isfinite(values[i])) {
            text += "null";
            continue;
        }
        char buffer[32];
        const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, values[i]);
        text += ec == std::errc() ? std::string(buffer, end) : std::string("null");
    }
    return text + "]";
}

}  // namespace

std::string TakeModelOptions(std::vector<std::string>& args, BatchModelOptions& options)
{
    std::vector<std::string> kept;
    bool markers = false;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string value, problem;
        if (i < 2) {
            kept.push_back(args[i]);
        } else if (TakeOptionValue(args, i, "--model", value, problem)) {
            if (!problem.empty())
                return problem;
            if (value != "classic" && value != "physical")
                return "unknown model " + value + " (classic or physical)";
            options.physical = value == "physical";
        } else if (TakeOptionValue(args, i, "--correction", value, problem)) {
            if (!problem.empty())
                return problem;
            const auto standard = CorrectionFromId(value);
            if (!standard)
                return "unknown correction " + value + " (none, sae-j1349, din-70020, eec-80-1269 or iso-1585)";
            options.inputs.correction = *standard;
        } else if (TakeOptionValue(args, i, "--rolling-resistance", value, problem)) {
            if (!problem.empty())
                return problem;
            options.inputs.rollingResistanceText = value;
        } else if (TakeOptionValue(args, i, "--inertia-factor", value, problem)) {
            if (!problem.empty())
                return problem;
            options.inputs.inertiaFactorText = value;
        } else if (TakeOptionValue(args, i, "--humidity", value, problem)) {
            if (!problem.empty())
                return problem;
            options.inputs.humidityText = value;
        } else if (TakeOptionValue(args, i, "--pull", value, problem)) {
            if (!problem.empty())
                return problem;
            int pull = 0;
            const char* end = value.data() + value.size();
            const auto [ptr, ec] = std::from_chars(value.data(), end, pull);
            if (value == "all")
                pull = 0;
            else if (ec != std::errc() || ptr != end || pull < 1)
                return "--pull needs a pull number from 1 or all, not " + value;
            options.inputs.pull = pull;
        } else if (TakeOptionValue(args, i, "--directions", value, problem)) {
            if (!problem.empty())
                return problem;
            if (!DirectionsTextValid(value))
                return "--directions needs alternate or a letter a or b per pull, not " + value;
            options.inputs.directionsText = value;
        } else if (const char* name = args[i] == "--from" || args[i].rfind("--from=", 0) == 0 ? "--from"
                                      : args[i] == "--to" || args[i].rfind("--to=", 0) == 0   ? "--to"
                                                                                               : nullptr) {
            TakeOptionValue(args, i, name, value, problem);
            if (!problem.empty())
                return problem;
            const auto seconds = Seconds(value);
            if (!seconds)
                return std::string(name) + " needs a number of seconds, not " + value;
            (name[2] == 'f' ? options.from : options.to) = *seconds;
        } else {
            const std::string& a = args[i];
            markers = markers || a == "--start-marker" || a == "--end-marker" || a.rfind("--start-marker=", 0) == 0 ||
                      a.rfind("--end-marker=", 0) == 0;
            kept.push_back(a);
        }
    }
    if (options.from.has_value() != options.to.has_value())
        return "--from and --to go together";
    if (options.from && markers)
        return "--from and --to replace --start-marker and --end-marker";
    args = std::move(kept);
    return {};
}

double MarkerLeftForTime(double seconds, double lastPulseTime, const SpeedChartGeometry& chart)
{
    const double pixelsLeft = chart.leftTwips / kTwipsPerPixel;
    double pixel = 0.0;
    if (lastPulseTime > 0.0 && std::isfinite(seconds))
        pixel = std::round(chart.scaleWidth * seconds / lastPulseTime);
    pixel = std::clamp(pixel, 0.0, chart.scaleWidth);
    return (pixelsLeft + pixel) * kTwipsPerPixel;
}

std::string OneDecimalText(double value)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 1);
    return ec == std::errc() ? std::string(buffer, end) : std::string("null");
}

namespace {

std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + '"';
}

std::string OneDecimalOrNull(double value) { return value < 0.0 ? "null" : OneDecimalText(value); }

}  // namespace

std::string PullsJson(const PhysicsResult& r)
{
    std::string json = ",\"pulls\":[";
    for (const PullSummary& p : r.pulls) {
        if (p.index > 1)
            json += ',';
        json += "{\"index\":" + std::to_string(p.index);
        json += ",\"start\":" + Number(p.start) + ",\"end\":" + Number(p.end);
        json += ",\"rpmStart\":" + OneDecimalText(p.rpmStart) + ",\"rpmEnd\":" + OneDecimalText(p.rpmEnd);
        json += ",\"direction\":" + (p.direction ? "\"" + std::string(1, p.direction) + "\"" : std::string("null"));
        json += ",\"used\":" + std::string(p.used ? "true" : "false");
        json += ",\"maxPower\":" + OneDecimalText(p.maxPower) + ",\"maxPowerRpm\":" + OneDecimalText(p.maxPowerRpm);
        json += ",\"maxTorque\":" + OneDecimalText(p.maxTorque) + ",\"maxTorqueRpm\":" + OneDecimalText(p.maxTorqueRpm);
        json += ",\"note\":" + (p.note.empty() ? std::string("null") : Quoted(p.note)) + "}";
    }
    json += "]";
    json += ",\"repeatability\":{\"pullsUsed\":" + std::to_string(r.pullsUsed);
    json += ",\"peakPowerSpread\":" + OneDecimalOrNull(r.peakPowerSpread);
    json += ",\"peakTorqueSpread\":" + OneDecimalOrNull(r.peakTorqueSpread) + "}";
    json += ",\"gradeEstimate\":" + (r.hasGradeEstimate ? Number(std::round(r.gradeEstimate * 100.0) / 100.0)
                                                         : std::string("null"));
    return json;
}

std::string PullSummaryLines(const PhysicsResult& r, std::string_view unit)
{
    if (r.pulls.size() < 2)
        return {};
    std::string text;
    for (const PullSummary& p : r.pulls) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "Pull %d: %.2f-%.2f s, %.0f-%.0f rev/min, max power %.1f %.*s at %.0f rev/min, max torque %.1f "
                      "Nm at %.0f rev/min%s%s",
                      p.index, p.start, p.end, p.rpmStart, p.rpmEnd, p.maxPower, static_cast<int>(unit.size()),
                      unit.data(), p.maxPowerRpm, p.maxTorque, p.maxTorqueRpm, p.direction ? ", direction " : "",
                      p.direction ? std::string(1, p.direction).c_str() : "");
        text += line;
        text += p.used ? ", used\n" : ", not used\n";
    }
    return text;
}

std::string ModelJson(const MeasurementState& s, const BatchModelOptions& options, double classicFrom,
                      double classicTo)
{
    std::string json;
    if (options.physical) {
        const std::string_view id = CorrectionId(options.inputs.correction);
        json += ",\"model\":\"physical\"";
        json += ",\"correction\":\"" + std::string(id) + "\"";
        json += ",\"correctionFactor\":" + Number(s.correctionFactor);
        json += ",\"pullStart\":" + Number(s.pullStart);
        json += ",\"pullEnd\":" + Number(s.pullEnd);
    } else {
        json += ",\"model\":\"classic\",\"correction\":null,\"correctionFactor\":null";
        json += ",\"pullStart\":" + Number(std::min(classicFrom, classicTo));
        json += ",\"pullEnd\":" + Number(std::max(classicFrom, classicTo));
    }
    json += ",\"resultRpm\":" + Array(s.resultRpm);
    json += ",\"wheelPowerValues\":" + Array(s.wheelPowerValues);
    json += ",\"powerLow\":" + Array(s.powerLow);
    json += ",\"powerHigh\":" + Array(s.powerHigh);
    json += ",\"torqueLow\":" + Array(s.torqueLow);
    json += ",\"torqueHigh\":" + Array(s.torqueHigh);
    return json;
}

std::string OptionOfPhysicsBox(PhysicsFailure failure)
{
    switch (failure) {
    case PhysicsFailure::FinalDrive: return " (--final-drive)";
    case PhysicsFailure::Gear: return " (--gear)";
    case PhysicsFailure::WheelSize: return " (--rim, --tyre-width, --profile)";
    case PhysicsFailure::Mass: return " (--mass)";
    case PhysicsFailure::Temperature: return " (--temperature)";
    case PhysicsFailure::Pressure: return " (--pressure)";
    case PhysicsFailure::FrontalArea: return " (--area)";
    case PhysicsFailure::DragCoefficient: return " (--drag)";
    case PhysicsFailure::Losses: return " (--losses)";
    case PhysicsFailure::RollingResistance: return " (--rolling-resistance)";
    case PhysicsFailure::InertiaFactor: return " (--inertia-factor)";
    case PhysicsFailure::Humidity: return " (--humidity)";
    case PhysicsFailure::PulsesPerRev: return " (--ppr)";
    case PhysicsFailure::Directions: return " (--directions)";
    case PhysicsFailure::NoSuchPull: return " (--pull)";
    case PhysicsFailure::PullsDisagree: return " (--pull)";
    case PhysicsFailure::CorrectionRange: return " (--temperature, --pressure, --correction)";
    default: return {};
    }
}

}  // namespace ventrolla
