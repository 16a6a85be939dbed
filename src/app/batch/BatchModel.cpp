#include "app/batch/BatchModel.h"


#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace ventrolla {

std::string ModelHelp()
{
    std::string help = R"(
The calculation (after a successful analysis):
  --model NAME      classic (the default: the calculation above, unchanged)
                    or physical (the physical model: power from the car's
                    motion, corrected to a standard's air, with a band)
  --correction NAME the standard the physical model corrects to: none,
                    sae-j1349, din-70020, eec-80-1269 (default) or iso-1585
)";
    for (const ModelBox& box : kModelBoxes)
        help += BoxHelpLine(box.option, box.help, box.defaultText);
    return help + R"(  --pull N|all      the pull the physical model measures: N (from 1, in time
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
}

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

}  // namespace

void AddModelOptions(CommandLine& line, BatchModelOptions& options)
{
    line.Value("--model", [&options](const std::string& value) {
        if (value != "classic" && value != "physical")
            return "unknown model " + value + " (classic or physical)";
        options.physical = value == "physical";
        return std::string();
    });
    line.Value("--correction", [&options](const std::string& value) {
        const auto standard = CorrectionFromId(value);
        if (!standard)
            return "unknown correction " + value + " (none, sae-j1349, din-70020, eec-80-1269 or iso-1585)";
        options.inputs.correction = *standard;
        return std::string();
    });
    for (const ModelBox& box : kModelBoxes)
        line.Value(box.option, options.inputs.*box.member);
    line.Value("--pull", [&options](const std::string& value) {
        int pull = 0;
        const char* end = value.data() + value.size();
        const auto [ptr, ec] = std::from_chars(value.data(), end, pull);
        if (value == "all")
            pull = 0;
        else if (ec != std::errc() || ptr != end || pull < 1)
            return "--pull needs a pull number from 1 or all, not " + value;
        options.inputs.pull = pull;
        return std::string();
    });
    line.Value("--directions", [&options](const std::string& value) {
        if (!DirectionsTextValid(value))
            return "--directions needs alternate or a letter a or b per pull, not " + value;
        options.inputs.directionsText = value;
        return std::string();
    });
    for (const auto& [name, target] : {std::pair{"--from", &options.from}, std::pair{"--to", &options.to}})
        line.Value(name, [name = std::string(name), target](const std::string& value) {
            const auto seconds = Seconds(value);
            if (!seconds)
                return name + " needs a number of seconds, not " + value;
            *target = *seconds;
            return std::string();
        });
}

std::string CheckModelOptions(const BatchModelOptions& options, bool markersGiven)
{
    if (options.from.has_value() != options.to.has_value())
        return "--from and --to go together";
    if (options.from && markersGiven)
        return "--from and --to replace --start-marker and --end-marker";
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


namespace {

Json OneDecimalOrNull(double value) { return value < 0.0 ? Json::Null() : Json::OneDecimal(value); }

}  // namespace

void AddPullsJson(Json& object, const PhysicsResult& r)
{
    Json pulls = Json::Array();
    for (const PullSummary& p : r.pulls) {
        Json pull = Json::Object();
        pull.Add("index", Json::Number(p.index))
            .Add("start", Json::Number(p.start))
            .Add("end", Json::Number(p.end))
            .Add("rpmStart", Json::OneDecimal(p.rpmStart))
            .Add("rpmEnd", Json::OneDecimal(p.rpmEnd))
            .Add("direction", p.direction ? Json::String(std::string(1, p.direction)) : Json::Null())
            .Add("used", Json::Bool(p.used))
            .Add("maxPower", Json::OneDecimal(p.maxPower))
            .Add("maxPowerRpm", Json::OneDecimal(p.maxPowerRpm))
            .Add("maxTorque", Json::OneDecimal(p.maxTorque))
            .Add("maxTorqueRpm", Json::OneDecimal(p.maxTorqueRpm))
            .Add("note", p.note.empty() ? Json::Null() : Json::String(p.note));
        pulls.Push(std::move(pull));
    }
    object.Add("pulls", std::move(pulls));
    Json repeatability = Json::Object();
    repeatability.Add("pullsUsed", Json::Number(r.pullsUsed))
        .Add("peakPowerSpread", OneDecimalOrNull(r.peakPowerSpread))
        .Add("peakTorqueSpread", OneDecimalOrNull(r.peakTorqueSpread));
    object.Add("repeatability", std::move(repeatability));
    object.Add("gradeEstimate",
               r.hasGradeEstimate ? Json::Number(std::round(r.gradeEstimate * 100.0) / 100.0) : Json::Null());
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

void AddModelJson(Json& object, const MeasurementState& s, const BatchModelOptions& options, double classicFrom,
                  double classicTo)
{
    if (options.physical) {
        object.Add("model", Json::String("physical"))
            .Add("correction", Json::String(CorrectionId(options.inputs.correction)))
            .Add("correctionFactor", Json::Number(s.correctionFactor))
            .Add("pullStart", Json::Number(s.pullStart))
            .Add("pullEnd", Json::Number(s.pullEnd));
    } else {
        object.Add("model", Json::String("classic"))
            .Add("correction", Json::Null())
            .Add("correctionFactor", Json::Null())
            .Add("pullStart", Json::Number(std::min(classicFrom, classicTo)))
            .Add("pullEnd", Json::Number(std::max(classicFrom, classicTo)));
    }
    object.Add("resultRpm", Json::Numbers(s.resultRpm))
        .Add("wheelPowerValues", Json::Numbers(s.wheelPowerValues))
        .Add("powerLow", Json::Numbers(s.powerLow))
        .Add("powerHigh", Json::Numbers(s.powerHigh))
        .Add("torqueLow", Json::Numbers(s.torqueLow))
        .Add("torqueHigh", Json::Numbers(s.torqueHigh));
}

std::string OptionOf(std::string VehicleInputs::*member)
{
    const VehicleBox* box = FindBox(kVehicleBoxes, member);
    return box ? box->option : "";
}

std::string OptionOf(std::string PhysicsInputs::*member)
{
    const ModelBox* box = FindBox(kModelBoxes, member);
    return box ? box->option : "";
}

std::string OptionOfPhysicsBox(PhysicsFailure failure)
{
    const auto one = [](const std::string& option) { return " (" + option + ")"; };
    switch (failure) {
    case PhysicsFailure::FinalDrive: return one(OptionOf(&VehicleInputs::txtprev1));
    case PhysicsFailure::Gear: return one(OptionOf(&VehicleInputs::txtprev2));
    case PhysicsFailure::WheelSize:
        return one(OptionOf(&VehicleInputs::r1) + ", " + OptionOf(&VehicleInputs::r2) + ", " +
                   OptionOf(&VehicleInputs::r3));
    case PhysicsFailure::Mass: return one(OptionOf(&VehicleInputs::tvaha));
    case PhysicsFailure::Temperature: return one(OptionOf(&VehicleInputs::txtteplota));
    case PhysicsFailure::Pressure: return one(OptionOf(&VehicleInputs::txttlak));
    case PhysicsFailure::FrontalArea: return one(OptionOf(&VehicleInputs::txtplocha));
    case PhysicsFailure::DragCoefficient: return one(OptionOf(&VehicleInputs::txttreni));
    case PhysicsFailure::Losses: return one(OptionOf(&VehicleInputs::txtztr));
    case PhysicsFailure::RollingResistance: return one(OptionOf(&PhysicsInputs::rollingResistanceText));
    case PhysicsFailure::InertiaFactor: return one(OptionOf(&PhysicsInputs::inertiaFactorText));
    case PhysicsFailure::Humidity: return one(OptionOf(&PhysicsInputs::humidityText));
    case PhysicsFailure::PulsesPerRev: return one("--ppr");
    case PhysicsFailure::Directions: return one("--directions");
    case PhysicsFailure::NoSuchPull: return one("--pull");
    case PhysicsFailure::PullsDisagree: return one("--pull");
    case PhysicsFailure::CorrectionRange:
        return one(OptionOf(&VehicleInputs::txtteplota) + ", " + OptionOf(&VehicleInputs::txttlak) + ", --correction");
    default: return {};
    }
}

}  // namespace ventrolla
