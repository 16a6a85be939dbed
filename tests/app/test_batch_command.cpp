#include "analysis/Analysis.h"
#include "curve/ControlPoints.h"
#include "measurement/FileIo.h"
#include "output/DataFile.h"
#include "power/Recompute.h"
#include "measurement/DigitalSampleWriter.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace ventrolla {
namespace {

using Outcome = test::ProgramOutcome;

// Runs the built program with the arguments, after the shell command
// `before` ("cd DIR", "ulimit -f 1"), with the standard output to
// `stdoutPath` (by default a file of the folder).
Outcome RunProgram(const test::TempDir& dir, const std::vector<std::string>& args, const std::string& before = {},
                   const std::string& stdoutPath = {})
{
    test::ProgramCall call;
    call.before = before;
    call.stdoutPath = stdoutPath;
    return test::RunProgram(VENTROLLA_EXE, dir, args, call);
}

std::string EngineCsv(const MeasurementState& s)
{
    std::ostringstream csv;
    csv << "index,time,rpm,valid,pos\n";
    for (int i = 0; i < s.pulseCount; ++i) {
        char t[32], r[32], p[32];
        *std::to_chars(t, t + 32, s.pulseTime[i]).ptr = 0;
        *std::to_chars(r, r + 32, s.pulseRpm[i]).ptr = 0;
        *std::to_chars(p, p + 32, s.pulsePos[i]).ptr = 0;
        csv << i << ',' << t << ',' << r << ',' << (s.pulseValid[i] ? 1 : 0) << ',' << p << '\n';
    }
    return csv.str();
}

// A 16-bit stereo recording of a run speeding up from about 1500 to 6000 rev/min.
std::vector<uint8_t> RisingRun()
{
    std::vector<uint8_t> mono;
    double spacing = 882.0;
    while (spacing > 221.0) {
        mono.push_back(128 + 90);
        mono.insert(mono.end(), static_cast<size_t>(spacing) - 1, 128);
        spacing *= 0.995;
    }
    return test::MakeWav({1, 2, 44100, 16}, test::ToPcm16Stereo(mono));
}

TEST(BatchCommand, GivesTheSamePulseSeriesAsTheEngine)
{
    test::TempDir dir;
    const std::string wav = dir.File("run.wav");
    test::WriteBytes(wav, RisingRun());

    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--peak", "60", "--ppr", "1"}}) {
        std::vector<std::string> args = {"analyse", wav, "--pulses", dir.File("pulses.csv")};
        args.insert(args.end(), options.begin(), options.end());
        const Outcome o = RunProgram(dir, args);
        ASSERT_EQ(o.status, 0) << o.err;

        MeasurementState s;
        s.recordingPath = wav;
        s.sampleStore = LoadRecording(wav).sampleStore;
        AnalysisInputs inputs;
        if (!options.empty()) {
            inputs.signal.peakText = "60";
            inputs.pulsesPerRevText = "1";
        }
        ASSERT_EQ(AnalyseRecording(s, inputs).status, AnalysisStatus::Analysed);
        EXPECT_GT(s.pulseCount, 200);
        EXPECT_EQ(test::ReadText(dir.File("pulses.csv")), EngineCsv(s));
    }
}

TEST(BatchCommand, RejectionsAreReportedAsTheWindowShowsThem)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("bad.wav"), test::MakeWav({1, 1, 48000, 16}, {1, 2}));
    test::WriteBytes(dir.File("bad.wav_digi.dig"), test::MakeWav({1, 1, 48000, 16}, {1, 2}));
    test::WriteBytes(dir.File("short.wav"), {'R', 'I', 'F', 'F'});
    test::WriteBytes(dir.File("quiet.wav"), test::MakeWav({}, std::vector<uint8_t>(5000, 128)));
    test::WriteBytes(dir.File("ok.wav"), test::MakeWav({}, test::SpikeSignal(60, 441)));

    const struct { std::vector<std::string> args; int status; std::string err; } cases[] = {
        {{"analyse", dir.File("bad.wav")}, 2, std::string(kWavFormatMessage) + "\n"},
        {{"analyse", dir.File("bad.wav_digi.dig")}, 2, std::string(kDigFormatMessage) + "\n"},
        {{"analyse", dir.File("short.wav")}, 2, std::string(kWavFormatMessage) + "\n"},
        {{"analyse", dir.File("quiet.wav")}, 2, std::string(kTooFewPulsesMessage) + "\n"},
        {{"analyse", dir.File("ok.wav"), "--peak", "129"}, 2, "Hranice špičky musí být mezi 1-128\n"},
        {{"analyse", dir.File("ok.wav"), "--ttl", "--peak", "129", "--rest=200"}, 2,
         "Hodnota špicky musí být vyšší než hodnota klidu\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = RunProgram(dir, c.args);
        EXPECT_EQ(o.status, c.status) << c.args[1];
        EXPECT_EQ(o.err, c.err) << c.args[1];
    }

    const Outcome missing = RunProgram(dir, {"analyse", dir.File("nope.wav")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir.File("nope.wav")), std::string::npos) << missing.err;

    for (const std::vector<std::string>& usage :
         {std::vector<std::string>{"analyse"}, {"analyse", "a.wav", "--bogus"}, {"analyse", "a.wav", "--peak"},
          {"analyse", "a.wav", "--export", "gif"}}) {
        EXPECT_EQ(RunProgram(dir, usage).status, 64) << usage.back();
    }
    const Outcome help = RunProgram(dir, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("ventrolla analyse RECORDING"), std::string::npos);
}

TEST(BatchCommand, DigitalFilesRoundTripThroughTheOpenCommand)
{
    test::TempDir dir;
    const std::string wav = dir.File("run.wav");
    test::WriteBytes(wav, RisingRun());
    const Outcome o = RunProgram(dir, {"analyse", wav, "--export", "dig,digiwav", "--pulses", dir.File("a.csv")});
    ASSERT_EQ(o.status, 0) << o.err;

    MeasurementState original;
    original.recordingPath = wav;
    original.sampleStore = LoadRecording(wav).sampleStore;
    ASSERT_EQ(AnalyseRecording(original, AnalysisInputs{}).status, AnalysisStatus::Analysed);
    Message error;
    const MarkerGeometry markers;
    EXPECT_EQ(test::ReadBytes(wav + "_digi.dig"), BuildDigitalSample(original, markers, DigitalFormat::Dig));
    EXPECT_EQ(test::ReadBytes(wav + "_digi.wav"), BuildDigitalSample(original, markers, DigitalFormat::Wav));

    // The files read back give the speeds to within the rounding of each
    // interval to whole units (1/8192 s, or a sample).
    for (const auto& [file, unitsPerSecond] : {std::pair{wav + "_digi.dig", 8192.0}, std::pair{wav + "_digi.wav", 44100.0}}) {
        MeasurementState again;
        again.recordingPath = file;
        const auto loaded = LoadRecording(file);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << file;
        again.sampleStore = loaded.sampleStore;
        ASSERT_EQ(AnalyseRecording(again, AnalysisInputs{}).status, AnalysisStatus::Analysed) << file;
        // The written intervals are a stretch of the original series: find where
        // it starts, then every speed must agree.
        ASSERT_GT(again.pulseCount, 100);
        // A spike adds two samples (255, 0) to each interval of the digital WAV.
        const double extraUnits = unitsPerSecond == 44100.0 ? 2.0 : 0.0;
        const auto expectedRatio = [&](double orig) {
            const double units = unitsPerSecond * 30.0 / orig;  // the interval in the file's units
            return units / (units + extraUnits);
        };
        const int n = again.pulseCount - 1;
        int bestOffset = 0;
        double bestError = 1e300;
        for (int o = 0; o + n < original.pulseCount; ++o) {
            double e = 0.0;
            for (int k = 1; k <= n; ++k)
                e += std::fabs(again.pulseRpm[k] / original.pulseRpm[k + o] - expectedRatio(original.pulseRpm[k + o]));
            if (e < bestError) {
                bestError = e;
                bestOffset = o;
            }
        }
        for (int k = 1; k <= n; ++k) {
            const double orig = original.pulseRpm[k + bestOffset];
            const double units = unitsPerSecond * 30.0 / orig;
            EXPECT_NEAR(again.pulseRpm[k] / orig, expectedRatio(orig), 0.5 / (units - 0.5) + 1e-5)
                << file << " k=" << k;
        }
    }
}

// The numbers of a JSON array, by name (the program writes one flat object),
// read back as the single-precision values they were written from.
std::vector<float> JsonArrayOf(const std::string& json, const std::string& name)
{
    std::vector<float> values;
    const size_t at = json.find("\"" + name + "\":[");
    if (at == std::string::npos)
        return values;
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

double JsonNumberOf(const std::string& json, const std::string& name)
{
    const size_t at = json.find("\"" + name + "\":");
    return at == std::string::npos ? -1e300 : std::stod(json.substr(at + name.size() + 3));
}

TEST(BatchCommand, MakesAndMeasuresItsOwnDemoRecording)
{
    test::TempDir dir;
    const std::string demo = dir.File("demo.wav");
    ASSERT_EQ(RunProgram(dir, {"demo", demo}).status, 0);
    const Outcome o = RunProgram(dir, {"analyse", demo, "--summary"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out.rfind("Pulses: ", 0), 0u) << o.out;
    EXPECT_NE(o.out.find(" kW at "), std::string::npos) << o.out;
    EXPECT_EQ(RunProgram(dir, {"demo", dir.File("no/such/folder/demo.wav")}).status, 1);
}

TEST(BatchCommand, WritesTheReportPageForAnyFileName)
{
    test::TempDir dir;
    const std::string demo = dir.File("run <1> & \"x\".wav");
    ASSERT_EQ(RunProgram(dir, {"demo", demo}).status, 0);
    const Outcome o = RunProgram(dir, {"analyse", demo, "--export", "report"});
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string page = test::ReadText(demo + "_report.html");
    EXPECT_NE(page.find("run &lt;1&gt; &amp; "), std::string::npos);
    EXPECT_EQ(page.find("<1>"), std::string::npos);
    EXPECT_NE(page.find("\r\n"), std::string::npos);
    const auto bmp = test::ReadBytes(demo + "_report.bmp");
    ASSERT_GT(bmp.size(), 2u);
    EXPECT_EQ(bmp[0], 'B');
}

TEST(BatchCommand, ResultsAndDataFileAgreeWithTheEngine)
{
    test::TempDir dir;
    const std::string wav = dir.File("run.wav");
    test::WriteBytes(wav, RisingRun());
    const std::vector<std::string> args = {"analyse", wav, "--json", "--export", "dat,bmp", "--unit", "HP",
                                           "--mass", "1200", "--expert", "--points", "9", "--method", "c",
                                           "--start-marker", "900", "--end-marker", "7000"};
    const Outcome o = RunProgram(dir, args);
    ASSERT_EQ(o.status, 0) << o.err;

    MeasurementState s;
    s.recordingPath = wav;
    s.sampleStore = LoadRecording(wav).sampleStore;
    ASSERT_EQ(AnalyseRecording(s, AnalysisInputs{}).status, AnalysisStatus::Analysed);
    CurveInputs curve;
    curve.expert = true;
    curve.pointsText = "9";
    curve.method = FitMethod::CubicSpline;
    curve.startMarkerLeft = 900;
    curve.endMarkerLeft = 7000;
    VehicleInputs vehicle;
    vehicle.unit = PowerUnit::Horsepower;
    vehicle.tvaha = "1200";
    ASSERT_TRUE(RecomputeAll(s, curve, vehicle));

    EXPECT_EQ(JsonNumberOf(o.out, "pulseCount"), s.pulseCount);
    EXPECT_EQ(JsonNumberOf(o.out, "pointCount"), 9);
    EXPECT_EQ(JsonNumberOf(o.out, "maxPower"), s.maxPower);
    EXPECT_EQ(JsonNumberOf(o.out, "maxTorqueRpm"), s.maxTorqueRpm);
    EXPECT_EQ(JsonNumberOf(o.out, "powerAxisMax"), s.powerAxisMax);
    EXPECT_EQ(JsonNumberOf(o.out, "powerChartRpmMax"), s.powerChartRpmMax);
    EXPECT_EQ(JsonArrayOf(o.out, "fittedTime"), s.fittedTime);
    EXPECT_EQ(JsonArrayOf(o.out, "fittedRpm"), s.fittedRpm);
    EXPECT_EQ(JsonArrayOf(o.out, "powerValues"), s.powerValues);
    EXPECT_EQ(JsonArrayOf(o.out, "torqueValues"), s.torqueValues);
    EXPECT_GT(s.maxPower, 0);

    EXPECT_EQ(test::ReadText(wav + ".dat"), DataFileText(s, "."));
    const auto bmp = test::ReadBytes(wav + ".bmp");
    ASSERT_GT(bmp.size(), 54u);
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
}

// The engine's analysis of a recording, as the window's opening and "Analyzuj" leave it.
MeasurementState AnalysedRun(const std::string& wav)
{
    MeasurementState s;
    s.recordingPath = wav;
    s.sampleStore = LoadRecording(wav).sampleStore;
    EXPECT_EQ(AnalyseRecording(s, AnalysisInputs{}).status, AnalysisStatus::Analysed);
    return s;
}

// Opened by a relative name, the recording is named whole on the report page
// and every output lands beside it.
TEST(BatchCommand, ARelativeRecordingNameIsMadeWhole)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("run.wav"), RisingRun());
    std::filesystem::create_directory(dir.File("sub"));
    const Outcome o = RunProgram(dir, {"analyse", "../run.wav", "--export", "report,dat"}, "cd '" + dir.File("sub") + "'");
    ASSERT_EQ(o.status, 0) << o.err;
    const std::string page = test::ReadText(dir.File("run.wav_report.html"));
    EXPECT_NE(page.find(dir.File("sub/../run.wav")), std::string::npos) << "the page does not name the file whole";
    EXPECT_FALSE(test::ReadText(dir.File("run.wav.dat")).empty());
}

// Expert mode without a number of points keeps the number the analysis chose,
// as the window's Expert box does; a typed number overrides it.
TEST(BatchCommand, ExpertModeKeepsTheAutomaticNumberOfPoints)
{
    test::TempDir dir;
    const std::string wav = dir.File("run.wav");
    test::WriteBytes(wav, RisingRun());

    for (const std::string points : {"", "11"}) {
        SCOPED_TRACE(points);
        std::vector<std::string> args = {"analyse", wav, "--json", "--expert", "--method", "c", "--end-marker", "7000"};
        if (!points.empty())
            args.insert(args.end(), {"--points", points});
        const Outcome o = RunProgram(dir, args);
        ASSERT_EQ(o.status, 0) << o.err;

        // The window's road: analyse (Expert off), switch Expert on, type the
        // number if any, choose the method.
        MeasurementState s = AnalysedRun(wav);
        CurveInputs curve;
        curve.endMarkerLeft = 7000;
        const VehicleInputs vehicle;
        ASSERT_TRUE(RecomputeAll(s, curve, vehicle));
        const std::string automatic = curve.pointsText;
        ASSERT_NE(automatic, "7");
        curve.expert = true;
        curve.method = FitMethod::CubicSpline;
        if (!points.empty()) {
            curve.pointsText = points;
            ASSERT_TRUE(RecomputeAfterMarkerChange(s, curve, vehicle));
        } else {
            ASSERT_TRUE(RecomputeAfterFitChange(s, curve, vehicle));
        }
        EXPECT_EQ(JsonNumberOf(o.out, "pointCount"), points.empty() ? std::stoi(automatic) : 11);
        EXPECT_EQ(JsonNumberOf(o.out, "maxPower"), s.maxPower);
        EXPECT_EQ(JsonArrayOf(o.out, "fittedRpm"), s.fittedRpm);
        EXPECT_EQ(JsonArrayOf(o.out, "powerValues"), s.powerValues);
    }
}

TEST(BatchCommand, PulsesGoWhereAskedButNeverOverTheRecording)
{
    test::TempDir dir;
    const std::string wav = dir.File("run.wav");
    const std::vector<uint8_t> recording = RisingRun();
    test::WriteBytes(wav, recording);

    const Outcome toStdout = RunProgram(dir, {"analyse", wav, "--pulses", "-"});
    ASSERT_EQ(toStdout.status, 0) << toStdout.err;
    EXPECT_EQ(toStdout.out, EngineCsv(AnalysedRun(wav)));
    EXPECT_FALSE(std::filesystem::exists(dir.File("-")));

    std::filesystem::create_symlink("run.wav", dir.File("link.wav"));
    for (const std::string& over : {wav, dir.File("link.wav")}) {
        const Outcome o = RunProgram(dir, {"analyse", wav, "--pulses", over});
        EXPECT_EQ(o.status, 1) << over;
        EXPECT_EQ(o.err, FileMessage(kCannotWriteFile, over, kWouldReplaceRecording).Text() + "\n");
        EXPECT_EQ(test::ReadBytes(wav), recording) << "the recording was overwritten through " << over;
    }
}

// A lost standard output is no success.
TEST(BatchCommand, AFullStandardOutputEndsWithStatusOne)
{
    test::TempDir dir;
    test::WriteBytes(dir.File("run.wav"), RisingRun());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"analyse", dir.File("run.wav"), "--json"},
          {"analyse", dir.File("run.wav"), "--summary"}, {"analyse", dir.File("run.wav"), "--pulses", "-"}}) {
        const Outcome o = RunProgram(dir, args, {}, "/dev/full");
        EXPECT_EQ(o.status, 1) << args.back();
        EXPECT_EQ(o.err.rfind(std::string(kCannotWriteStandardOutput) + ": ", 0), 0u) << args.back() << ": " << o.err;
    }
}

// Under a file-size limit the write fails with a message and leaves neither a
// temporary file nor a damaged earlier file.
TEST(BatchCommand, AFileSizeLimitFailsTheWriteCleanly)
{
    test::TempDir dir;
    const std::string demo = dir.File("demo.wav");
    test::WriteBytes(demo, {'o', 'l', 'd'});
    const Outcome o = RunProgram(dir, {"demo", demo}, "ulimit -f 1");
    EXPECT_EQ(o.status, 1) << "ended by a signal?";
    EXPECT_EQ(o.err.rfind(std::string(kCannotWriteFile) + " \"" + demo + "\": ", 0), 0u) << o.err;
    EXPECT_EQ(test::ReadText(demo), "old");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "demo.wav" || entry.path().filename() == "stderr" ||
                    entry.path().filename() == "stdout")
            << "left behind: " << entry.path();
}

}  // namespace
}  // namespace ventrolla

namespace ventrolla {
namespace {

// The batch command runs without a window: its library needs neither the
// windows' library nor the browser engine of the report preview.
TEST(BatchLibrary, LinksNoWindowsAndNoBrowserEngine)
{
    const std::string links = VENTROLLA_BATCH_LINKS;
    EXPECT_NE(links.find("ventrolla_draw"), std::string::npos) << links;
    for (const char* unwanted : {"ventrolla_windows", "WebEngine", "Qt6::Widgets", "PrintSupport"})
        EXPECT_EQ(links.find(unwanted), std::string::npos) << unwanted << " in: " << links;
}

}  // namespace
}  // namespace ventrolla
