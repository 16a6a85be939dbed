// The run library from the command line, run as the real program with its
// data folder (XDG_DATA_HOME) in a temporary folder.

#include "app/batch/BatchRuns.h"
#include "runs/ComparisonGrid.h"
#include "runs/RunLibrary.h"
#include "runs/RunMessages.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <sys/wait.h>

namespace ventrolla {
namespace {

using Outcome = test::ProgramOutcome;

// A temporary folder holding the data folder and a demo recording.
class BatchRuns : public testing::Test {
protected:
    // Every test gets its own temporary folder. The data folder is only named here, not created,
    // so a test can check that it is still missing when nothing was kept.
    void SetUp() override
    {
        data_ = dir_.File("data");
        recording_ = dir_.File("run.wav");
        // The demo command writes the recording that every test analyses. Failing here stops the
        // test before its body runs.
        ASSERT_EQ(Run({"demo", recording_}).status, 0);
    }

    // Runs the real executable in dir_ with XDG_DATA_HOME set. An empty dataHome means data_. Any
    // other value lets a test point the program at another folder, such as a plain file or a path
    // with quotes in its name.
    Outcome Run(const std::vector<std::string>& args, const std::string& dataHome = {})
    {
        test::ProgramCall call;
        // The path is shell-quoted because a data folder may hold quotes, spaces and ": ", as in
        // the quoted-path test.
        call.environment = "XDG_DATA_HOME=" + test::ShellQuoted(dataHome.empty() ? data_ : dataHome);
        return test::RunProgram(VENTROLLA_EXE, dir_, args, call);
    }

    // Keeps the demo run under `name` and returns its number.
    int64_t Keep(const std::string& name, std::vector<std::string> more = {})
    {
        // The extra options are appended after "--keep name", so each test can add model, mass,
        // unit or vehicle options to the kept run.
        std::vector<std::string> args = {"analyse", recording_, "--keep", name};
        args.insert(args.end(), more.begin(), more.end());
        const Outcome o = Run(args);
        EXPECT_EQ(o.status, 0) << o.err;
        // The run number is taken as the trailing digits of stdout. For example, output ending in
        // " 12\n" has its last non-digit, non-newline character at the space, and atoll reads
        // "12\n" as 12. If stdout is empty, or holds only digits and newlines, the result is 0,
        // which the callers' ASSERT_GT rejects.
        const size_t digits = o.out.find_last_not_of("0123456789\n");
        return digits == std::string::npos ? 0 : std::atoll(o.out.c_str() + digits + 1);
    }

    // The library file the program creates under its data folder, opened directly by the tests to
    // compare against what the command line printed.
    std::string LibraryPath() const { return data_ + "/Ventrolla/runs.sqlite"; }

    test::TempDir dir_;
    std::string data_, recording_;
};

TEST_F(BatchRuns, KeepsListsAndComparesToTheStoredCurves)
{
    // The second run is kept later, so its number must be larger; this holds for the ids checked
    // below.
    const int64_t before = Keep("Před úpravou");
    // A name with double quotes, so that the JSON list must escape them. The same run gets its own
    // mass and the HP unit.
    const int64_t after = Keep("Po \"úpravě\"", {"--mass", "1200", "--unit", "HP"});
    ASSERT_GT(before, 0);
    ASSERT_GT(after, before);

    const Outcome list = Run({"runs", "list", "--json"});
    ASSERT_EQ(list.status, 0) << list.err;
    // JSON list output is an array even when it holds runs.
    EXPECT_EQ(list.out.front(), '[');
    for (const std::string key : {"\"id\":", "\"name\":", "\"vehicle\":", "\"keptAt\":", "\"model\":", "\"maxPower\":",
                                  "\"maxPowerRpm\":", "\"maxTorque\":", "\"maxTorqueRpm\":"})
        EXPECT_NE(list.out.find(key), std::string::npos) << key;
    // The quotes inside the name must appear as \" inside the JSON string.
    EXPECT_NE(list.out.find("\"name\":\"Po \\\"úpravě\\\"\""), std::string::npos) << list.out;  // escaped
    // The newer run is listed first, so its id appears at a smaller offset than the older one.
    EXPECT_LT(list.out.find("\"id\":" + std::to_string(after)), list.out.find("\"id\":" + std::to_string(before)));

    // The comparison's CSV is the grid of the curves the library holds.
    const std::string csv = dir_.File("c.csv");
    // Compares the newer run against the older one as baseline, writing the grid as CSV plus a
    // chart in three picture formats.
    const Outcome compare = Run({"runs", "compare", std::to_string(after), std::to_string(before), "--baseline",
                                 std::to_string(before), "--csv", csv, "--png", dir_.File("c.png"), "--svg",
                                 dir_.File("c.svg"), "--pdf", dir_.File("c.pdf")});
    ASSERT_EQ(compare.status, 0) << compare.err;
    // Both runs are read straight from the library. The inner scope closes the library again
    // before the program is run once more.
    KeptRun a, b;
    {
        RunLibrary library(LibraryPath());
        RunError error;
        ASSERT_TRUE(library.Get(after, a, error)) << error;
        ASSERT_TRUE(library.Get(before, b, error)) << error;
    }
    EXPECT_EQ(b.name, "Před úpravou");
    // The typed --mass is stored as the text of the vehicle box tvaha.
    EXPECT_EQ(a.vehicle.tvaha, "1200");
    EXPECT_FALSE(a.curves.rpm.empty());
    // A SHA-256 digest written in hex is 64 characters long.
    EXPECT_EQ(b.recordingSha256.size(), 64u);
    // In the first run's unit (HP), the kW run converted.
    EXPECT_EQ(test::ReadText(csv),
              ComparisonCsv(BuildComparisonGrid({{after, &a.curves}, {before, &b.curves, 1.341}}, "HP", 1)));
    // rfind(prefix, 0) == 0 is a starts-with test. The header lists rpm, then power and torque for
    // each run in command order, then the difference columns of the non-baseline run.
    EXPECT_EQ(test::ReadText(csv).rfind("rpm,power_" + std::to_string(after) + "_HP,torque_" + std::to_string(after) +
                                            "_Nm,power_" + std::to_string(before) + "_HP,torque_" +
                                            std::to_string(before) + "_Nm,diff_" + std::to_string(after) + ",",
                                        0),
              0u);
    // Each picture is checked by its content: the PNG must load, the SVG must hold an svg element,
    // and the PDF must start with its signature.
    QImage png;
    EXPECT_TRUE(png.load(QString::fromStdString(dir_.File("c.png")), "PNG"));
    EXPECT_NE(test::ReadText(dir_.File("c.svg")).find("<svg"), std::string::npos);
    EXPECT_EQ(test::ReadText(dir_.File("c.pdf")).rfind("%PDF-", 0), 0u);

    // Deleted runs leave the list but wait, deleted, until restored or emptied.
    ASSERT_EQ(Run({"runs", "delete", std::to_string(before)}).status, 0);
    // The trailing comma keeps id 1 from matching inside "id":12, so this checks that the exact id
    // has left the normal list.
    EXPECT_EQ(Run({"runs", "list", "--json"}).out.find("\"id\":" + std::to_string(before) + ","), std::string::npos);
    const Outcome deleted = Run({"runs", "list", "--deleted", "--json"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_NE(deleted.out.find("\"id\":" + std::to_string(before) + ","), std::string::npos) << deleted.out;
    // deletedAt is a text timestamp. Only its leading "20" is checked.
    EXPECT_NE(deleted.out.find("\"deletedAt\":\"20"), std::string::npos) << deleted.out;
    ASSERT_EQ(Run({"runs", "restore", std::to_string(before)}).status, 0);
    EXPECT_NE(Run({"runs", "list", "--json"}).out.find("\"id\":" + std::to_string(before) + ","), std::string::npos);
    // Restoring a run that is not deleted is a failure about the library's contents (2), not about
    // usage.
    EXPECT_EQ(Run({"runs", "restore", std::to_string(before)}).status, 2);  // not deleted (any more)
    ASSERT_EQ(Run({"runs", "delete", std::to_string(after)}).status, 0);
    // empty-deleted removes the one deleted run for good and reports the count on stdout.
    const Outcome emptied = Run({"runs", "empty-deleted"});
    ASSERT_EQ(emptied.status, 0) << emptied.err;
    EXPECT_NE(emptied.out.find(": 1"), std::string::npos) << emptied.out;
    // Once emptied, the run is gone, so restoring it now fails with 2 as well.
    EXPECT_EQ(Run({"runs", "restore", std::to_string(after)}).status, 2);
    // An empty deleted list still prints a valid JSON array.
    EXPECT_EQ(Run({"runs", "list", "--deleted", "--json"}).out, "[]\n");
}

// Runs compared in one chosen unit, with each peak's difference from the
// baseline and its 95 % interval; a classic run has no interval.
TEST_F(BatchRuns, ComparesPeaksInOneUnitWithTheIntervalOfEachDifference)
{
    // Four runs: two physical runs of equal mass kept in different units, a heavier physical run,
    // and a classic-model run.
    const int64_t light = Keep("lehký", {"--model", "physical", "--mass", "1150"});
    const int64_t heavy = Keep("těžký", {"--model", "physical", "--mass", "1400", "--unit", "HP"});
    const int64_t same = Keep("znovu", {"--model", "physical", "--mass", "1150", "--unit", "PS"});
    const int64_t classic = Keep("klasický", {"--mass", "1400"});
    // Each run's stored maximum power is read from the library, so the expected numbers come from
    // the same source the comparison reads.
    std::map<int64_t, KeptRun> kept;
    {
        RunLibrary library(LibraryPath());
        RunError error;
        for (const int64_t id : {light, heavy, same, classic})
            ASSERT_TRUE(library.Get(id, kept[id], error)) << error;
    }
    const std::string csv = dir_.File("u.csv");
    // All four are compared in kW against the light run, with the JSON on stdout and the CSV in a
    // file.
    const Outcome o = Run({"runs", "compare", std::to_string(light), std::to_string(heavy), std::to_string(same),
                           std::to_string(classic), "--baseline", std::to_string(light), "--unit", "kW", "--json",
                           "--csv", csv});
    ASSERT_EQ(o.status, 0) << o.err;
    // Runs come back in the order given on the command line, which the loop below relies on.
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(o.out)).object();
    EXPECT_EQ(json.value("unit").toString(), "kW") << o.out;
    EXPECT_EQ(json.value("baseline").toInteger(), light);
    const QJsonArray runs = json.value("runs").toArray();
    ASSERT_EQ(runs.size(), 4) << o.out;
    // toKw multiplies the stored maxPower, kept in that run's own unit, into kW. band says whether
    // maxPowerLow and maxPowerHigh are present.
    struct Expected {
        int64_t id;
        const char* name;
        double toKw;
        bool band;
        std::optional<bool> significant;  // against the baseline; none: unknown
    };
    const Expected expected[] = {
        {light, "lehký", 1.0, true, std::nullopt},  // the baseline itself
        {heavy, "těžký", 1.0 / 1.341, true, true},   // 250 kg more: far beyond the timing band
        {same, "znovu", 1.0 / 1.3596216173039, true, false},
        {classic, "klasický", 1.0, false, std::nullopt},
    };
    // The baseline's power needs no conversion, since its factor is 1.0.
    const double base = kept[light].maxPower;
    for (int i = 0; i < 4; ++i) {
        const Expected& e = expected[i];
        const QJsonObject r = runs[i].toObject();
        SCOPED_TRACE(e.name);
        EXPECT_EQ(r.value("id").toInteger(), e.id);
        EXPECT_EQ(r.value("name").toString().toStdString(), e.name);
        // For example, heavy's stored HP value times 1/1.341 gives the kW value the comparison
        // must print. The tolerance is 0.1 % of that value.
        const double power = kept[e.id].maxPower * e.toKw;
        EXPECT_NEAR(r.value("maxPower").toDouble(), power, 1e-3 * power);
        // The low bound is null exactly for the run without a band, the classic one.
        EXPECT_EQ(r.value("maxPowerLow").isNull(), !e.band);
        if (e.band) {
            EXPECT_LT(r.value("maxPowerLow").toDouble(), r.value("maxPowerHigh").toDouble());
        }
        // The baseline has no difference from itself, so both fields are null.
        if (e.id == light) {
            EXPECT_TRUE(r.value("peakDifference").isNull());
            EXPECT_TRUE(r.value("significant").isNull());
            continue;
        }
        // The difference is in the chosen unit, kW: the run's converted power minus the
        // baseline's.
        EXPECT_NEAR(r.value("peakDifference").toDouble(), power - base, 1e-3 * power);
        // The classic run has a difference but, with no band, no interval and no verdict.
        if (!e.significant) {
            EXPECT_TRUE(r.value("peakDifferenceLow").isNull());
            EXPECT_TRUE(r.value("significant").isNull());
            continue;
        }
        const double low = r.value("peakDifferenceLow").toDouble(), high = r.value("peakDifferenceHigh").toDouble();
        EXPECT_LE(low, r.value("peakDifference").toDouble());
        EXPECT_GE(high, r.value("peakDifference").toDouble());
        EXPECT_EQ(r.value("significant").toBool(), *e.significant) << low << " .. " << high;
        // Significant means the interval excludes zero. For example, low 2.1 and high 9.0 is
        // significant, while low -1.0 and high 3.0 is not.
        EXPECT_EQ(r.value("significant").toBool(), low > 0 || high < 0);
    }
    // The CSV in the same unit, with the difference columns.
    const std::string header = test::ReadText(csv).substr(0, test::ReadText(csv).find('\n'));
    const std::string h = std::to_string(heavy), c = std::to_string(classic);
    EXPECT_NE(header.find("power_" + h + "_kW,torque_" + h + "_Nm"), std::string::npos) << header;
    EXPECT_NE(header.find("diff_" + h + ",diffLow_" + h + ",diffHigh_" + h), std::string::npos) << header;
    EXPECT_NE(header.find("diff_" + c + ",diffLow_" + c + ",diffHigh_" + c), std::string::npos) << header;
    // The baseline itself gets no difference columns.
    EXPECT_EQ(header.find("diff_" + std::to_string(light)), std::string::npos) << header;

    // A unit that is none, and --json alone is an output.
    EXPECT_EQ(Run({"runs", "compare", std::to_string(light), "--unit", "W", "--json"}).status, 64);
    const Outcome hp = Run({"runs", "compare", std::to_string(light), "--unit", "HP", "--json"});
    ASSERT_EQ(hp.status, 0) << hp.err;
    // With one run, --json alone counts as an output, and the baseline is null when none is given.
    EXPECT_NE(hp.out.find("\"unit\":\"HP\",\"baseline\":null"), std::string::npos) << hp.out;
}

// A run measured with the physical model is kept as such: its correction, its
// own boxes and its band go with it.
TEST_F(BatchRuns, KeepsAPhysicalRunWithItsModel)
{
    // The correction and the physical model's boxes are typed, so that each can be found again in
    // the kept run.
    const int64_t id = Keep("fyzika", {"--model", "physical", "--correction", "sae-j1349", "--rolling-resistance",
                                       "0.011", "--humidity", "40"});
    ASSERT_GT(id, 0);
    KeptRun run;
    RunLibrary library(LibraryPath());
    RunError error;
    ASSERT_TRUE(library.Get(id, run, error)) << error;
    EXPECT_EQ(run.model, "physical");
    EXPECT_EQ(run.correction, "sae-j1349");
    // Boxes are stored as typed text, keyed by box. A box that was not typed is stored as an empty
    // string.
    EXPECT_EQ(run.otherBoxes[kRollingResistanceBox], "0.011");
    EXPECT_EQ(run.otherBoxes[kHumidityBox], "40");
    EXPECT_EQ(run.otherBoxes[kInertiaFactorBox], "");
    // Every point of the power curve has a low bound of the band.
    EXPECT_EQ(run.curves.powerLow.size(), run.curves.power.size());
    EXPECT_FALSE(run.curves.power.empty());
}

TEST_F(BatchRuns, AVehicleFillsTheBoxesAndTypedOptionsStillWin)
{
    // Both "--gear=3.5" and the separated form are accepted when saving.
    const Outcome saved = Run({"vehicles", "save", "Fabia", "--mass", "1150", "--gear=3.5", "--unit", "PS"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Outcome shown = Run({"vehicles", "show", "Fabia"});
    ASSERT_EQ(shown.status, 0) << shown.err;
    // show prints the saved options one per line, in command-line form.
    EXPECT_NE(shown.out.find("--mass 1150\n"), std::string::npos) << shown.out;
    EXPECT_NE(shown.out.find("--unit PS\n"), std::string::npos) << shown.out;
    EXPECT_NE(Run({"vehicles", "list"}).out.find("Fabia"), std::string::npos);

    // The vehicle supplies mass and unit, while the typed --gear 4.1 must replace its 3.5.
    const int64_t id = Keep("S profilem", {"--vehicle", "Fabia", "--gear", "4.1"});
    const Outcome show = Run({"runs", "show", std::to_string(id), "--json"});
    ASSERT_EQ(show.status, 0) << show.err;
    EXPECT_NE(show.out.find("\"vehicle\":\"Fabia\""), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("\"mass\":\"1150\""), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("\"gear\":\"4.1\""), std::string::npos) << show.out;
    // The unit was not typed with the run, so it comes from the vehicle.
    EXPECT_NE(show.out.find("\"unit\":\"PS\""), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("\"curves\":{\"rpm\":["), std::string::npos);
}

// A vehicle is the car: the pulses per revolution and the model's car boxes
// are saved, shown and applied; the air is neither taken nor shown; a vehicle
// can be deleted.
TEST_F(BatchRuns, AVehicleHoldsTheCarNeverTheAirAndCanBeDeleted)
{
    // Pulses per revolution and two of the physical model's car boxes, one given in the "=" form.
    const Outcome saved = Run({"vehicles", "save", "Octavia", "--mass", "1320", "--ppr", "2.0", "--rolling-resistance",
                               "0.011", "--inertia-factor=1.09"});
    ASSERT_EQ(saved.status, 0) << saved.err;
    const Outcome json = Run({"vehicles", "show", "Octavia", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    // The vehicle's JSON uses the option names as keys. The unit was not typed and reads kW.
    for (const char* box : {"\"mass\":\"1320\"", "\"ppr\":\"2.0\"", "\"rolling-resistance\":\"0.011\"",
                            "\"inertia-factor\":\"1.09\"", "\"unit\":\"kW\""})
        EXPECT_NE(json.out.find(box), std::string::npos) << box << " in " << json.out;
    // Each air option must be missing from every vehicle output, and saving a vehicle with it is a
    // usage error whose message mentions air.
    for (const char* air : {"temperature", "pressure", "humidity"}) {
        EXPECT_EQ(json.out.find(air), std::string::npos) << air << " in " << json.out;
        EXPECT_EQ(Run({"vehicles", "show", "Octavia"}).out.find(air), std::string::npos) << air;
        EXPECT_EQ(Run({"vehicles", "list", "--json"}).out.find(air), std::string::npos) << air;
        const Outcome refused = Run({"vehicles", "save", "Day", std::string("--") + air, "20"});
        EXPECT_EQ(refused.status, 64) << air;
        EXPECT_NE(refused.err.find("air"), std::string::npos) << refused.err;
    }

    // Kept with the vehicle: its pulses per revolution and car boxes, the day's air as typed.
    const int64_t id = Keep("Octavia dnes", {"--vehicle", "Octavia", "--model", "physical", "--temperature", "3"});
    // The kept run's JSON uses camelCase box names, unlike the vehicle's option names. The air
    // value typed for the day is kept with the run.
    const Outcome show = Run({"runs", "show", std::to_string(id), "--json"});
    ASSERT_EQ(show.status, 0) << show.err;
    for (const char* box : {"\"ppr\":\"2.0\"", "\"rollingResistance\":\"0.011\"", "\"inertiaFactor\":\"1.09\"",
                            "\"temperature\":\"3\"", "\"vehicle\":\"Octavia\""})
        EXPECT_NE(show.out.find(box), std::string::npos) << box << " in " << show.out;

    // After deletion the vehicle is unknown (2) to both show and delete. A delete without a name
    // is a usage error (64).
    EXPECT_EQ(Run({"vehicles", "delete", "Octavia"}).status, 0);
    EXPECT_EQ(Run({"vehicles", "show", "Octavia"}).status, 2);
    EXPECT_EQ(Run({"vehicles", "delete", "Octavia"}).status, 2);
    EXPECT_EQ(Run({"vehicles", "delete"}).status, 64);
}

TEST_F(BatchRuns, RejectsUnknownRunsAndWrongUsage)
{
    const std::string id = std::to_string(Keep("Jediný"));
    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Status 2 is for a run or vehicle the library does not hold; 64 is for wrong usage.
    const Case cases[] = {
        {{"runs", "show", "999"}, 2},
        {{"runs", "delete", "999"}, 2},
        {{"runs", "compare", id, "999", "--csv", dir_.File("x.csv")}, 2},
        {{"vehicles", "show", "Nikdo"}, 2},
        {{"analyse", recording_, "--keep", "X", "--vehicle", "Nikdo"}, 2},
        {{"runs", "compare", id, "--baseline", "999", "--csv", dir_.File("x.csv")}, 64},
        {{"runs", "compare", id}, 64},
        {{"runs", "compare", id, id, id, id, id, id, id, "--csv", dir_.File("x.csv")}, 64},
        {{"runs", "show", "abc"}, 64},
        {{"runs"}, 64},
        {{"runs", "rename", id}, 64},
        {{"vehicles", "save"}, 64},
        {{"analyse", recording_, "--vehicle", "Fabia"}, 64},
        {{"analyse", recording_, "--keep"}, 64},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const auto& a : c.args)
            line += a + " ";
        SCOPED_TRACE(line);
        const Outcome o = Run(c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        // Every "not in the library" message names the library file.
        if (c.status == 2) {
            EXPECT_NE(o.err.find(LibraryPath()), std::string::npos) << o.err;
        }
    }
    // No failing compare leaves a CSV behind.
    EXPECT_FALSE(std::filesystem::exists(dir_.File("x.csv")));
}

// The exit status follows what went wrong, never the words of the message: a
// library in a folder named like a reason still fails with 1 when it cannot
// be written.
TEST(BatchRunsStatus, TheExitStatusComesFromTheKindOfError)
{
    using Kind = RunError::Kind;
    // Each error kind maps to one status: missing or refused content gives 2, and a library that
    // cannot be used gives 1.
    const struct {
        Kind kind;
        int status;
    } cases[] = {
        {Kind::NoRun, 2},       {Kind::NoVehicle, 2},    {Kind::NoName, 2},        {Kind::ControlInName, 2},
        {Kind::NothingToRestore, 2}, {Kind::System, 1},  {Kind::Locked, 1},        {Kind::DiskFull, 1},
        {Kind::ReadOnly, 1},    {Kind::NewerProgram, 1}, {Kind::NotADatabase, 1},  {Kind::Damaged, 1},
        {Kind::NoFolder, 1},    {Kind::NotAPlainFile, 1}, {Kind::ForeignDatabase, 1},
    };
    // The path is built from the words of the reasons, so a status chosen by searching the text
    // would pick 2 for System-like kinds.
    const std::string phrases = "/tmp/" + std::string(kReasonNoRun) + " " + std::string(kReasonNoVehicle) + "/runs.sqlite";
    for (const auto& c : cases) {
        // Reading and writing failures must give the same status for the same kind.
        for (const auto head : {RunError::Head::CannotRead, RunError::Head::CannotWrite}) {
            const RunError error{head, c.kind, phrases, std::string(kReasonNoName), "1", {}};
            EXPECT_EQ(RunFailureStatus(error), c.status) << RunErrorText(error);
        }
    }
}

// A data folder whose name holds ": ", a double quote and a reason's words:
// the messages on stderr name the library whole and the status follows the error.
TEST_F(BatchRuns, ALibraryPathWithQuotesAndColonsIsNamedWhole)
{
    // The data folder's name holds a double quote, ": " and the words of a reason.
    const std::string data = dir_.File("d\": takový běh v knihovně není \"x");
    const std::string library = data + "/Ventrolla/runs.sqlite";
    // Keeping a run creates the library inside that folder.
    ASSERT_EQ(Run({"analyse", recording_, "--keep", "A"}, data).status, 0);
    const Outcome missing = Run({"runs", "show", "999"}, data);
    EXPECT_EQ(missing.status, 2);
    // The whole message is compared, so the library path must appear unaltered, followed by the
    // missing id.
    EXPECT_EQ(missing.err, RunMessage(kLibraryCannotRead, library, kReasonNoRun) + ": 999\n");
    const Outcome vehicle = Run({"vehicles", "show", "Jen \"tak\""}, data);
    EXPECT_EQ(vehicle.status, 2);
    // The vehicle name is printed inside quotes exactly as given, its own quotes included.
    EXPECT_EQ(vehicle.err, RunMessage(kLibraryCannotRead, library, kReasonNoVehicle) + ": \"Jen \"tak\"\"\n");
    {
        // Qt's SQLite driver writes a newer schema version into the library under its own
        // connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(QString::fromStdString(library));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec("PRAGMA user_version = 99"));
        db.close();
    }
    // The connection is removed only after db has left scope, because Qt expects no QSqlDatabase
    // handle to remain when it is removed.
    QSqlDatabase::removeDatabase("newer");
    const Outcome newer = Run({"runs", "list"}, data);
    EXPECT_EQ(newer.status, 1);
    // A library from a newer program cannot be opened, which is status 1.
    EXPECT_EQ(newer.err, RunMessage(kLibraryCannotOpen, library, kReasonNewerProgram) + "\n");
}

TEST_F(BatchRuns, WithoutALibraryTheMeasurementStillWorks)
{
    // The data folder is a file: no library can be made there.
    const std::string blocked = dir_.File("blocked");
    // The data folder path is a regular file, so no library folder can be made beneath it.
    test::WriteBytes(blocked, {'x'});
    const Outcome plain = Run({"analyse", recording_, "--summary"}, blocked);
    EXPECT_EQ(plain.status, 0) << plain.err;
    // A plain analysis never opens the library, so nothing about it reaches stderr.
    EXPECT_EQ(plain.err.find("runs.sqlite"), std::string::npos) << plain.err;  // never opened
    // Every command that needs the library fails with 1 and names the path it tried.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"analyse", recording_, "--keep", "X"}, {"runs", "list"}, {"vehicles", "list"}}) {
        const Outcome o = Run(args, blocked);
        EXPECT_EQ(o.status, 1) << args[0];
        EXPECT_NE(o.err.find(blocked + "/Ventrolla/runs.sqlite"), std::string::npos) << o.err;
    }
}

TEST_F(BatchRuns, ExportsTheChartTheCurveAndTheReportOfOneRun)
{
    // One analysis writes all four exports next to the recording.
    const Outcome o = Run({"analyse", recording_, "--export", "png,svg,csv,pdf"});
    ASSERT_EQ(o.status, 0) << o.err;
    QImage png;
    ASSERT_TRUE(png.load(QString::fromStdString(recording_ + ".png"), "PNG"));
    EXPECT_EQ(png.size(), QSize(873, 556));  // the enlarged power chart
    const std::string svg = test::ReadText(recording_ + ".svg");
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_NE(svg.find("Max kW:"), std::string::npos);  // text, not a picture of it
    EXPECT_EQ(test::ReadText(recording_ + ".pdf").rfind("%PDF-", 0), 0u);
    const std::string csv = test::ReadText(recording_ + ".csv");
    // A plain comma-separated curve with a header line.
    ASSERT_EQ(csv.rfind("rpm,power,torque\n", 0), 0u) << csv.substr(0, 80);
    // More than 20 lines, so the curve holds more than a few points.
    EXPECT_GT(std::count(csv.begin(), csv.end(), '\n'), 20);
    EXPECT_EQ(csv.find(';'), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(data_));  // no library without --keep
}

}  // namespace
}  // namespace ventrolla
