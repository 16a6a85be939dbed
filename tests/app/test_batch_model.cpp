// The batch command's calculation options: the physical model end to end on
// a simulated recording whose true engine is known, the classic calculation
// unchanged beside it, the stretch in seconds, and the JSON it adds.

#include "analysis/Analysis.h"
#include "measurement/RecordingLoader.h"
#include "physics/PhysicalModel.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"
#include "support/sim/Accuracy.h"
#include "support/sim/VehicleSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace ventrolla {
namespace {

using Outcome = test::ProgramOutcome;

// Runs the built program with the shell first changed into the temporary folder, so outputs named
// without a folder, such as the report page, land there. This call sets no environment and no time
// limit.
Outcome RunProgram(const test::TempDir& dir, const std::vector<std::string>& args)
{
    test::ProgramCall call;
    call.before = "cd " + test::ShellQuoted(dir.File(""));
    return test::RunProgram(VENTROLLA_EXE, dir, args, call);
}

// Shortest text that std::to_chars gives for the double, so a value passed on the command line
// parses back to the same double. For example, 0.015 becomes "0.015". The error code is not
// checked.
std::string Text(double v)
{
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, end);
}

// Finds the first `"name":[` in the text and reads numbers while each is followed by a comma. It
// stops at the first non-comma, which is the closing bracket for a well-formed array. A missing
// key gives an empty vector, and so does an empty array `[]`, because the first read fails.
std::vector<float> JsonArrayOf(const std::string& json, const std::string& name)
{
    std::vector<float> values;
    const size_t at = json.find("\"" + name + "\":[");
    if (at == std::string::npos)
        return values;
    // Reading starts just after the '[' that follows the key, so the key text itself is never
    // parsed.
    std::istringstream in(json.substr(json.find('[', at) + 1));
    for (float v; in >> v;) {
        values.push_back(v);
        if (in.peek() == ',')
            in.get();
        else
            break;
    }
    return values;
}

// Skips the quote, the name, the quote and the colon (name.size() + 3) and parses the number that
// follows. A missing key gives -1e300, so any closeness check against a real value fails.
double JsonNumberOf(const std::string& json, const std::string& name)
{
    const size_t at = json.find("\"" + name + "\":");
    return at == std::string::npos ? -1e300 : std::stod(json.substr(at + name.size() + 3));
}

// A clean simulated run as a 16-bit 44.1 kHz WAV, and the options that give
// the batch command the simulated car's true data.
struct SimulatedRecording {
    sim::Vehicle car;
    sim::Run run;
    std::string wav;
    // Added to a simulated time, it gives the matching time in the WAV. It is computed from the
    // signal's lead-in minus nine sample periods at 44.1 kHz.
    double shift = 0.0;  // recording time minus simulated time
    double peakPower = 0.0, peakTorque = 0.0;

    explicit SimulatedRecording(const test::TempDir& dir)
    {
        sim::RunPlan plan;
        sim::Signal signal;
        run = sim::Simulate(car, plan);
        wav = dir.File("sim.wav");
        test::WriteBytes(wav, sim::RenderWav(run, signal));
        shift = signal.leadSeconds - 9.0 / 44100.0;
        // Samples 2001 evenly spaced engine speeds from full-throttle speed up to the plan's
        // redline. It keeps the largest true power and torque as the references for the accuracy
        // checks.
        for (int k = 0; k <= 2000; ++k) {
            const double n = run.fullThrottleRpm + (plan.redlineRpm - run.fullThrottleRpm) * k / 2000.0;
            peakPower = std::max(peakPower, sim::TruePowerKw(car, n));
            peakTorque = std::max(peakTorque, car.engine.Torque(n));
        }
    }

    // Pairs each batch option with the simulated car's true value, taken from the VehicleInputs
    // fields as they stand, so the program computes with exact vehicle data.
    std::vector<std::string> TrueData() const
    {
        const VehicleInputs v = sim::TrueVehicleInputs(car);
        return {"--final-drive", v.txtprev1, "--gear", v.txtprev2, "--rim", v.r1, "--tyre-width", v.r2,
                "--profile", v.r3, "--mass", v.tvaha, "--temperature", v.txtteplota, "--pressure", v.txttlak,
                "--area", v.txtplocha, "--drag", v.txttreni, "--losses", v.txtztr};
    }
    // Adds the physical model with no weather correction. The car's own inertia factor and rolling
    // resistance are written through Text, so they reach the program unrounded.
    std::vector<std::string> PhysicalTrueData() const
    {
        std::vector<std::string> a = TrueData();
        for (const std::string& s : {std::string("--model"), std::string("physical"), std::string("--correction"),
                                     std::string("none"), std::string("--inertia-factor"), Text(car.InertiaFactor()),
                                     std::string("--rolling-resistance"), Text(car.rollingResistance)})
            a.push_back(s);
        return a;
    }
};

// The first list is taken by value, so the caller's copy is left unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Analyses the whole recording (--from 0 to one second past its end) with the physical model. It
// asks for JSON, the data file and the report page from one run.
TEST(BatchModel, ThePhysicalModelMeetsTheTrueEngineWithinOnePercent)
{
    test::TempDir dir;
    const SimulatedRecording sim(dir);
    const Outcome o = RunProgram(dir, Join({"analyse", sim.wav, "--json", "--export", "dat,report", "--from", "0", "--to",
                                     Text(sim.run.duration + 1.0)},
                                    sim.PhysicalTrueData()));
    ASSERT_EQ(o.status, 0) << o.err;
    // Peaks are compared as ratios to the simulated truth, within 1%. On failure the first 300
    // characters of the JSON are printed.
    EXPECT_NEAR(JsonNumberOf(o.out, "maxPower") / sim.peakPower, 1.0, 0.01) << o.out.substr(0, 300);
    EXPECT_NEAR(JsonNumberOf(o.out, "maxTorque") / sim.peakTorque, 1.0, 0.01);
    EXPECT_NE(o.out.find("\"model\":\"physical\",\"correction\":\"none\",\"correctionFactor\":1,"), std::string::npos);
    // Pull start and end are reported in recording time, so the simulated times are moved by
    // shift. They must match within 0.15 s.
    EXPECT_NEAR(JsonNumberOf(o.out, "pullStart"), sim.run.fullThrottleAt + sim.shift, 0.15);
    EXPECT_NEAR(JsonNumberOf(o.out, "pullEnd"), sim.run.liftOffAt + sim.shift, 0.15);

    // Every array of the curve has the model's samples, the band holds the curve.
    const std::vector<float> rpm = JsonArrayOf(o.out, "resultRpm"), power = JsonArrayOf(o.out, "powerValues");
    ASSERT_EQ(rpm.size(), size_t(kPhysicsSamples));
    for (const char* name : {"powerValues", "torqueValues", "wheelPowerValues", "powerLow", "powerHigh", "torqueLow",
                             "torqueHigh", "fittedTime", "fittedRpm"})
        EXPECT_EQ(JsonArrayOf(o.out, name).size(), size_t(kPhysicsSamples) + (name[0] == 'f' ? 2 : 0)) << name;
    const std::vector<float> low = JsonArrayOf(o.out, "powerLow"), high = JsonArrayOf(o.out, "powerHigh");
    const std::vector<float> wheel = JsonArrayOf(o.out, "wheelPowerValues");
    // The loop is bounded by all four sizes, so an array that is too short fails the size checks
    // above rather than being read past its end.
    for (size_t k = 0; k < power.size() && k < low.size() && k < high.size() && k < wheel.size(); ++k) {
        EXPECT_LE(low[k], power[k]);
        EXPECT_GE(high[k], power[k]);
        // Wheel power must be engine power less the losses percentage, within 0.1% of the power.
        // For example, losses of 15% would give wheel = 0.85 × power.
        EXPECT_NEAR(wheel[k], power[k] * (1.0 - sim.car.lossesPercent / 100.0), 1e-3 * power[k]);
    }

    // The data file's rows pair each sample's engine speed with its power.
    std::istringstream dat(test::ReadText(sim.wav + ".dat"));
    std::vector<std::vector<double>> rows;
    // Each line of the data file becomes one row of whitespace-separated numbers. Column 0 is
    // time, column 1 engine speed and column 2 power.
    for (std::string line; std::getline(dat, line);) {
        std::istringstream fields(line);
        std::vector<double> row;
        for (double v; fields >> v;)
            row.push_back(v);
        rows.push_back(row);
    }
    // One row per model sample, the same count as the JSON's resultRpm.
    ASSERT_EQ(rows.size(), rpm.size());
    EXPECT_NEAR(rows[10][1], rpm[10], 0.01);
    EXPECT_NEAR(rows[10][2], power[10], 0.01);
    EXPECT_GT(rows[50][0], rows[10][0]);  // time rises with engine speed

    const std::string page = test::ReadText(sim.wav + "_report.html");
    // The report page must name no correction with a factor of 1.000.
    EXPECT_NE(page.find("bez korekce &times; 1.000"), std::string::npos);
}

// A run with no model options is compared with one that asks for classic explicitly and adds a
// correction and an inertia factor. Identical JSON and data files show that classic ignores those
// two options.
TEST(BatchModel, TheClassicCalculationIsTheDefaultAndUnchanged)
{
    test::TempDir dir;
    const SimulatedRecording sim(dir);
    const std::vector<std::string> data = sim.TrueData();
    const Outcome plain = RunProgram(dir, Join({"analyse", sim.wav, "--json", "--export", "dat"}, data));
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string plainDat = test::ReadText(sim.wav + ".dat");
    const Outcome classic = RunProgram(dir, Join({"analyse", sim.wav, "--json", "--model", "classic", "--correction",
                                           "sae-j1349", "--inertia-factor", "1.2", "--export", "dat"},
                                          data));
    ASSERT_EQ(classic.status, 0) << classic.err;
    EXPECT_EQ(classic.out, plain.out);
    EXPECT_EQ(test::ReadText(sim.wav + ".dat"), plainDat);

    // The classic keys come first, as before; the added ones follow.
    const size_t added = plain.out.find(",\"model\":\"classic\",\"correction\":null,\"correctionFactor\":null,");
    ASSERT_NE(added, std::string::npos);
    // The last torqueValues before the added keys is also the first in the text, so torqueValues
    // comes before them.
    EXPECT_EQ(plain.out.rfind("\"torqueValues\":[", added), plain.out.find("\"torqueValues\":["));
    EXPECT_EQ(JsonArrayOf(plain.out, "resultRpm").size(), JsonArrayOf(plain.out, "powerValues").size());
    // Only the physical model fills these arrays, so classic writes them empty.
    for (const char* empty : {"\"wheelPowerValues\":[]", "\"powerLow\":[]", "\"powerHigh\":[]", "\"torqueLow\":[]",
                              "\"torqueHigh\":[]"})
        EXPECT_NE(plain.out.find(empty), std::string::npos) << empty;

    // The physical model writes a different data file, and a classic run after it the same again.
    ASSERT_EQ(RunProgram(dir, Join({"analyse", sim.wav, "--export", "dat"}, sim.PhysicalTrueData())).status, 0);
    EXPECT_NE(test::ReadText(sim.wav + ".dat"), plainDat);
}

TEST(BatchModel, SecondsPlaceTheClassicMarkersOnTheNearestPixel)
{
    test::TempDir dir;
    const SimulatedRecording sim(dir);
    MeasurementState state;
    state.recordingPath = sim.wav;
    state.sampleStore = LoadRecording(sim.wav).sampleStore;
    ASSERT_EQ(AnalyseRecording(state, AnalysisInputs{}).status, AnalysisStatus::Analysed);
    // The time of the last pulse is the span that the 508 marker pixels cover.
    const double last = state.pulseTime[static_cast<size_t>(state.pulseCount - 1)];
    // {from, to} in seconds and the markers' left edges in twips: 405 twips
    // (27 pixels) plus 15 twips for each of the 508 pixels, the nearest one.
    const struct {
        double from, to;
        int startPixel, endPixel;
    } cases[] = {
        {0.6, 2.4, int(std::lround(508 * 0.6 / last)), int(std::lround(508 * 2.4 / last))},
        {2.4, 0.6, int(std::lround(508 * 2.4 / last)), int(std::lround(508 * 0.6 / last))},
        {0.0, last + 5.0, 0, 508},
    };
    for (const auto& c : cases) {
        const Outcome seconds =
            RunProgram(dir, {"analyse", sim.wav, "--json", "--from", Text(c.from), "--to", Text(c.to)});
        const Outcome markers = RunProgram(dir, {"analyse", sim.wav, "--json", "--start-marker",
                                          std::to_string(405 + 15 * c.startPixel), "--end-marker",
                                          std::to_string(405 + 15 * c.endPixel)});
        ASSERT_EQ(seconds.status, 0) << seconds.err;
        // Only the seconds run's status is asserted. Equal output means both runs chose the same
        // stretch.
        EXPECT_EQ(seconds.out, markers.out) << c.from << ".." << c.to;
    }
}

// Usage mistakes end with status 64. Options that parse but leave the calculation impossible end
// with 2 and name the box and option at fault. For example, a decimal comma in "1,013" is refused
// for --pressure.
TEST(BatchModel, WrongOptionsAndAFailedModelSayWhy)
{
    test::TempDir dir;
    const SimulatedRecording sim(dir);
    const struct {
        std::vector<std::string> options;
        int status;
        std::string message;
    } cases[] = {
        {{"--model", "exact"}, 64, "unknown model exact"},
        {{"--correction", "sae"}, 64, "unknown correction sae"},
        {{"--from", "1"}, 64, "--from and --to go together"},
        {{"--from", "x", "--to", "2"}, 64, "--from needs a number of seconds"},
        {{"--from=1", "--to=2", "--start-marker", "900"}, 64, "replace --start-marker"},
        {{"--model", "physical", "--inertia-factor", "0.5"}, 2,
         "Výkon nelze spočítat. Nepoužitelné číslo v poli \"Součinitel rotačních hmot:\" (--inertia-factor)"},
        {{"--model=physical", "--from", "0.01", "--to", "0.02"}, 2,
         "Výkon nelze spočítat. Ve zvoleném úseku je málo použitelných impulzů."},
        {{"--pull", "0"}, 64, "--pull needs a pull number from 1 or all"},
        {{"--pull", "x"}, 64, "--pull needs a pull number from 1 or all"},
        {{"--directions", "abc"}, 64, "--directions needs alternate"},
        // The box the user typed is the one named.
        {{"--model", "physical", "--gear", "100"}, 2, "\"Převod stupně:\" (--gear)"},
        {{"--model", "physical", "--temperature", "1e308"}, 2, "\"Teplota vzduchu:\" (--temperature)"},
        {{"--model", "physical", "--pressure", "1,013"}, 2, "(--pressure)"},
        {{"--model", "physical", "--rolling-resistance", "0,015"}, 2, "(--rolling-resistance)"},
        {{"--model", "physical", "--humidity", "nan"}, 2, "(--humidity)"},
        {{"--model", "physical", "--pull", "2"}, 2, "Zvolený tah v úseku není. (--pull)"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunProgram(dir, Join({"analyse", sim.wav}, c.options));
        EXPECT_EQ(o.status, c.status) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    // The help text must list every calculation option tested above.
    const Outcome help = RunProgram(dir, {"--help"});
    for (const char* option : {"--model", "--correction", "--rolling-resistance", "--inertia-factor", "--humidity",
                               "--pull N|all", "--directions", "--from SECONDS --to SECONDS"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

TEST(BatchModel, TwoPullsInDifferentGearsAreListedAndOneIsChosen)
{
    // Second gear, coasting, then third gear, recorded as one WAV; the boxes
    // say third gear.
    test::TempDir dir;
    sim::Leg second, third;
    // The two legs differ only in gear ratio, so their pulls disagree about the car.
    second.vehicle.gear = 2.05;
    third.vehicle.gear = 1.35;
    std::vector<sim::Run> legs;
    const sim::Run day = sim::SimulateDay({second, third}, &legs);
    const std::string wav = dir.File("day.wav");
    test::WriteBytes(wav, sim::RenderWav(day, sim::Signal{}));
    // The boxes describe the third-gear leg, which is the second pull in the recording.
    const VehicleInputs v = sim::TrueVehicleInputs(third.vehicle);
    const std::vector<std::string> boxes = {
        "--final-drive", v.txtprev1, "--gear", v.txtprev2, "--mass", v.tvaha, "--model", "physical", "--correction",
        "none", "--inertia-factor", Text(third.vehicle.InertiaFactor())};

    // Unasked, neither pull is taken: the message names both and how to choose.
    const Outcome all = RunProgram(dir, Join({"analyse", wav, "--json", "--export", "dat"}, boxes));
    EXPECT_EQ(all.status, 2) << all.err;
    EXPECT_NE(all.err.find("Tahy se neshodují"), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("1: "), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("2: "), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("--pull N"), std::string::npos) << all.err;
    EXPECT_TRUE(all.out.empty());
    EXPECT_FALSE(std::ifstream(wav + ".dat").good());

    // --pull 2 measures the third-gear pull; JSON lists both.
    const Outcome chosen = RunProgram(dir, Join({"analyse", wav, "--json", "--summary", "--pull", "2"}, boxes));
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    double truth = 0;
    // True peak power of the third-gear car over 2000–6500 rpm, in 2001 steps of 2.25 rpm. The
    // measured peak must lie within 1.5% of it.
    for (int k = 0; k <= 2000; ++k)
        truth = std::max(truth, sim::TruePowerKw(third.vehicle, 2000 + 4500 * k / 2000.0));
    EXPECT_NEAR(JsonNumberOf(chosen.out, "maxPower") / truth, 1.0, 0.015);
    EXPECT_NE(chosen.out.find("\"pulls\":[{\"index\":1,"), std::string::npos) << chosen.out.substr(0, 200);
    EXPECT_NE(chosen.out.find("\"index\":2,"), std::string::npos);
    // The pull not chosen stays listed, marked unused with a note. Repeatability counts one used
    // pull and gives no spread.
    EXPECT_NE(chosen.out.find("\"used\":false"), std::string::npos);
    EXPECT_NE(chosen.out.find("\"note\":\"Tah nebyl zvolen.\""), std::string::npos);
    EXPECT_NE(chosen.out.find("\"repeatability\":{\"pullsUsed\":1,\"peakPowerSpread\":null"), std::string::npos);
    EXPECT_NE(chosen.out.find("\"gradeEstimate\":null"), std::string::npos);
    EXPECT_NE(chosen.out.find("Pull 1: "), std::string::npos);
    EXPECT_NE(chosen.out.find("Pull 2: "), std::string::npos);
    // The chosen pull's start is checked against legs[1], the third-gear leg, within 0.4 s.
    EXPECT_NEAR(JsonNumberOf(chosen.out, "pullStart"), legs[1].fullThrottleAt + 0.05, 0.4);
}

}  // namespace
}  // namespace ventrolla
