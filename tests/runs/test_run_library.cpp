// The run library's operations on a good file: keeping and reading back every
// field, the runs table, rename and note, delete with its one-step undo, the
// vehicle profiles, several objects on one file, the schema's version, the
// default location and the messages' translation.

#include "RunFixtures.h"
#include "runs/RunLibrary.h"
#include "runs/RunMessages.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <filesystem>
#include <set>

namespace ventrolla {
namespace {

using test::SampleRun;

// Lists the library's runs and returns their names in list order; a failed List is recorded as a
// test failure through EXPECT, and whatever names were gathered are returned.
std::vector<std::string> ListedNames(const RunLibrary& library)
{
    std::vector<RunSummary> runs;
    RunError error;
    EXPECT_TRUE(library.List(runs, error)) << error;
    std::vector<std::string> names;
    for (const RunSummary& r : runs)
        names.push_back(r.name);
    return names;
}

TEST(RunLibrary, KeepsEveryFieldAndGivesItBackExactly)
{
    test::TempDir dir;
    // A name with non-ASCII letters and a dash checks that text comes back byte for byte.
    KeptRun run = SampleRun("Před úpravou – 3. stupeň");
    // Both fields are cleared so that Keep must fill them in itself.
    run.keptAt.clear();
    run.programVersion.clear();
    // Keep writes the new id, the stamp and the version into the run it is handed, so the checks
    // below read them from kept.
    KeptRun kept = run;
    {
        // The library object ends at the closing brace, so the read further down goes through a
        // fresh object on the same file.
        RunLibrary library(dir.File("runs.sqlite"));
        ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
        EXPECT_TRUE(library.OpenMessage().empty()) << library.OpenMessage();
        RunError error;
        ASSERT_TRUE(library.Keep(kept, error)) << error;
    }
    EXPECT_GT(kept.id, 0);
    // The stamp Keep gives is UTC in whole seconds with a trailing Z.
    EXPECT_TRUE(QRegularExpression(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$)")
                    .match(QString::fromStdString(kept.keptAt))
                    .hasMatch())
        << kept.keptAt;
    EXPECT_EQ(kept.programVersion, "2.1.14");

    // Read back through another object after the first has gone.
    RunLibrary library(dir.File("runs.sqlite"));
    KeptRun back;
    RunError error;
    ASSERT_TRUE(library.Get(kept.id, back, error)) << error;
    // Every field kept must come back just as it went in.
    test::ExpectSameRun(kept, back);

    // A run without bands or wheel power gives them back empty.
    KeptRun plain = SampleRun("bez pásma", 2, 5);
    // With the bands, wheel power, control points and other boxes emptied, they must come back
    // empty as well.
    plain.curves.powerLow.clear();
    plain.curves.powerHigh.clear();
    plain.curves.torqueLow.clear();
    plain.curves.torqueHigh.clear();
    plain.curves.wheelPower.clear();
    plain.controlPoints.clear();
    plain.otherBoxes.clear();
    ASSERT_TRUE(library.Keep(plain, error)) << error;
    ASSERT_TRUE(library.Get(plain.id, back, error)) << error;
    test::ExpectSameRun(plain, back);

    // Maxima that are no numbers are kept as such, and infinities too.
    KeptRun odd = SampleRun("bez maxima", 3, 3);
    // NaN and negative infinity must survive the round trip, and the plain number beside them must
    // stay untouched.
    odd.maxPower = std::numeric_limits<double>::quiet_NaN();
    odd.maxTorqueRpm = std::numeric_limits<double>::quiet_NaN();
    odd.maxTorque = -std::numeric_limits<double>::infinity();
    ASSERT_TRUE(library.Keep(odd, error)) << error;
    ASSERT_TRUE(library.Get(odd.id, back, error)) << error;
    EXPECT_TRUE(std::isnan(back.maxPower));
    EXPECT_TRUE(std::isnan(back.maxTorqueRpm));
    EXPECT_EQ(back.maxTorque, -std::numeric_limits<double>::infinity());
    EXPECT_EQ(back.maxPowerRpm, odd.maxPowerRpm);
    std::vector<RunSummary> runs;
    ASSERT_TRUE(library.List(runs, error)) << error;
    // The runs table's summary carries the NaN maximum too.
    EXPECT_TRUE(std::isnan(runs.front().maxPower));
}

TEST(RunLibrary, ARunTakesTheRecordsPathControlPointsCurvesAndMaxima)
{
    MeasurementState state;
    state.recordingPath = "/data/jízda.wav";
    state.controlPoints = {{1.5, 200.0}, {300.25, 12.0}};
    state.resultRpm = {2000.0f, 2100.0f};
    state.powerValues = {30.5f, 33.25f};
    state.torqueValues = {140.0f, 142.5f};
    state.maxPower = 33;
    state.maxPowerRpm = 2100;
    state.maxTorque = 143;
    state.maxTorqueRpm = 2100;
    KeptRun run = SampleRun("z měření");  // bands from before are dropped: the record has none
    // The recording path, control points, curves and maxima come from the measurement, while the
    // name stays the run's own.
    TakeMeasurement(state, run);
    EXPECT_EQ(run.recordingPath, "/data/jízda.wav");
    ASSERT_EQ(run.controlPoints.size(), 2u);
    EXPECT_EQ(run.controlPoints[1].x, 300.25);
    EXPECT_EQ(run.curves.rpm, state.resultRpm);
    EXPECT_EQ(run.curves.power, state.powerValues);
    EXPECT_EQ(run.curves.torque, state.torqueValues);
    // The bands and wheel power the sample run had are emptied rather than left in place.
    EXPECT_TRUE(run.curves.powerLow.empty() && run.curves.torqueHigh.empty() && run.curves.wheelPower.empty());
    EXPECT_EQ(run.maxPower, 33.0);
    EXPECT_EQ(run.maxTorqueRpm, 2100.0);
    EXPECT_EQ(run.name, "z měření");
}

TEST(RunLibrary, ListsTheTableColumnsNewestFirst)
{
    test::TempDir dir;
    RunLibrary library(dir.File("runs.sqlite"));
    RunError error;
    KeptRun older = SampleRun("starší", 1);
    // The stamps are set by hand, so the newest-first order follows them and not the order of the
    // Keep calls.
    older.keptAt = "2026-01-05T10:00:00Z";
    KeptRun newer = SampleRun("novější", 2);
    newer.keptAt = "2026-03-01T08:30:00Z";
    newer.vehicleName = "Octavia";
    // The unit is stored as a value and listed as a label: Horsepower shows as "HP", and the older
    // run's unit, left as SampleRun set it, shows as "PS".
    newer.vehicle.unit = PowerUnit::Horsepower;
    newer.model = "classic";
    newer.correction = "none";
    ASSERT_TRUE(library.Keep(older, error)) << error;
    ASSERT_TRUE(library.Keep(newer, error)) << error;

    std::vector<RunSummary> runs;
    ASSERT_TRUE(library.List(runs, error)) << error;
    ASSERT_EQ(runs.size(), 2u);
    const RunSummary& first = runs[0];
    EXPECT_EQ(first.id, newer.id);
    EXPECT_EQ(first.name, "novější");
    EXPECT_EQ(first.note, newer.note);
    EXPECT_EQ(first.vehicleName, "Octavia");
    EXPECT_EQ(first.keptAt, "2026-03-01T08:30:00Z");
    EXPECT_EQ(first.model, "classic");
    EXPECT_EQ(first.correction, "none");
    EXPECT_EQ(first.unit, "HP");
    EXPECT_EQ(first.maxPower, newer.maxPower);
    EXPECT_EQ(first.maxPowerRpm, newer.maxPowerRpm);
    EXPECT_EQ(first.maxTorque, newer.maxTorque);
    EXPECT_EQ(first.maxTorqueRpm, newer.maxTorqueRpm);
    EXPECT_EQ(runs[1].id, older.id);
    EXPECT_EQ(runs[1].unit, "PS");
}

TEST(RunLibrary, RenamesAndNotesOnlyARunThatIsThere)
{
    test::TempDir dir;
    RunLibrary library(dir.File("runs.sqlite"));
    RunError error;
    KeptRun run = SampleRun("první");
    ASSERT_TRUE(library.Keep(run, error)) << error;

    // Rename and SetNote change only those fields, and a note may hold a line break.
    ASSERT_TRUE(library.Rename(run.id, "po úpravě", error)) << error;
    ASSERT_TRUE(library.SetNote(run.id, "nový vzduchový filtr\ndruhý řádek", error)) << error;
    KeptRun back;
    ASSERT_TRUE(library.Get(run.id, back, error)) << error;
    EXPECT_EQ(back.name, "po úpravě");
    EXPECT_EQ(back.note, "nový vzduchový filtr\ndruhý řádek");

    // Each call below must fail, and the text of its error must hold both the library's path and
    // the reason phrase.
    struct Case {
        const char* what;
        std::function<bool(RunError&)> call;
        std::string_view reason;
    };
    // An id 100 above the only run kept is not in the library.
    const int64_t missing = run.id + 100;
    const std::vector<Case> cases = {
        {"rename a missing run", [&](RunError& e) { return library.Rename(missing, "x", e); }, kReasonNoRun},
        {"note a missing run", [&](RunError& e) { return library.SetNote(missing, "x", e); }, kReasonNoRun},
        {"an empty name", [&](RunError& e) { return library.Rename(run.id, "", e); }, kReasonNoName},
        {"keep without a name", [&](RunError& e) { KeptRun r = SampleRun(""); return library.Keep(r, e); },
         kReasonNoName},
        {"get a missing run", [&](RunError& e) { KeptRun r; return library.Get(missing, r, e); }, kReasonNoRun},
        {"rename with an escape", [&](RunError& e) { return library.Rename(run.id, "a\x1b[2J", e); },
         kReasonControlInName},
        {"keep with a bell", [&](RunError& e) { KeptRun r = SampleRun("x\a"); return library.Keep(r, e); },
         kReasonControlInName},
        {"a vehicle with a tab", [&](RunError& e) { VehicleProfile p; p.name = "a\tb"; return library.SaveVehicle(p, e); },
         kReasonControlInName},
    };
    for (const Case& c : cases) {
        RunError e;
        EXPECT_FALSE(c.call(e)) << c.what;
        // RunErrorText renders the error as a sentence; checking for the path makes sure every
        // message says which file it means.
        EXPECT_NE(RunErrorText(e).find(library.Path()), std::string::npos) << c.what << ": " << e;
        EXPECT_NE(RunErrorText(e).find(c.reason), std::string::npos) << c.what << ": " << e;
    }
    // None of the failed calls may have changed the one run, and the failed Keep calls must not
    // have added any.
    ASSERT_TRUE(library.Get(run.id, back, error)) << error;
    EXPECT_EQ(back.name, "po úpravě");
    EXPECT_EQ(ListedNames(library), std::vector<std::string>{"po úpravě"});
}

// Undo takes back the run deleted last, even when the clock cannot tell the
// deletes apart: within one millisecond, or after the clock was set back (an
// earlier delete stamped a minute ahead stands for both).
TEST(RunLibrary, UndoTakesBackTheRunDeletedLastWhateverTheClockSays)
{
    test::TempDir dir;
    RunLibrary library(dir.File("runs.sqlite"));
    RunError error;
    KeptRun a = SampleRun("a", 1), b = SampleRun("b", 2);
    for (KeptRun* r : {&a, &b})
        ASSERT_TRUE(library.Keep(*r, error)) << error;
    // b is deleted first, and its deleted_at is then rewritten to a minute in the future, so by
    // its stamp b looks deleted after a.
    ASSERT_TRUE(library.Delete(b.id, error)) << error;
    const std::string ahead =
        QDateTime::currentDateTimeUtc().addSecs(60).toString(Qt::ISODateWithMs).toStdString();
    // QueryValue runs raw SQL on the file behind the library's back, and the SELECT after it
    // confirms that the write took.
    test::QueryValue(library.Path(), "UPDATE runs SET deleted_at = '" + ahead + "' WHERE id = " + std::to_string(b.id));
    ASSERT_EQ(test::QueryValue(library.Path(), "SELECT deleted_at FROM runs WHERE id = " + std::to_string(b.id)), ahead);
    ASSERT_TRUE(library.Delete(a.id, error)) << error;
    int64_t restored = 0;
    // Undo must give back a, the run deleted last in call order, even though b's stamp is later;
    // ordering by deleted_at alone would give b.
    ASSERT_TRUE(library.UndoDelete(restored, error)) << error;
    EXPECT_EQ(restored, a.id);
    // A second undo goes back one more step, to b.
    ASSERT_TRUE(library.UndoDelete(restored, error)) << error;
    EXPECT_EQ(restored, b.id);
}

TEST(RunLibrary, DeletedRunsWaitUntilEmptiedAndComeBackAfterReopening)
{
    test::TempDir dir;
    RunLibrary library(dir.File("runs.sqlite"));
    RunError error;
    KeptRun a = SampleRun("a", 1), b = SampleRun("b", 2), c = SampleRun("c", 3);
    // The stamps make the list order c, b, a.
    a.keptAt = "2026-01-01T00:00:00Z";
    b.keptAt = "2026-01-02T00:00:00Z";
    c.keptAt = "2026-01-03T00:00:00Z";
    for (KeptRun* r : {&a, &b, &c})
        ASSERT_TRUE(library.Keep(*r, error)) << error;

    int64_t restored = 0;
    // Nothing has been deleted yet, so undo fails with the nothing-to-restore reason.
    EXPECT_FALSE(library.UndoDelete(restored, error));
    EXPECT_NE(RunErrorText(error).find(kReasonNothingToRestore), std::string::npos) << error;

    ASSERT_TRUE(library.Delete(a.id, error)) << error;
    // A deleted run drops out of the list and cannot be fetched by Get.
    EXPECT_EQ(ListedNames(library), (std::vector<std::string>{"c", "b"}));
    KeptRun back;
    EXPECT_FALSE(library.Get(a.id, back, error));
    // A failed delete leaves the waiting run where it is.
    EXPECT_FALSE(library.Delete(a.id, error));
    // An id that was never kept fails as well.
    EXPECT_FALSE(library.Delete(999, error));
    // Undo still finds a, so the failed deletes did not disturb the run waiting to be restored.
    ASSERT_TRUE(library.UndoDelete(restored, error)) << error;
    EXPECT_EQ(restored, a.id);
    EXPECT_EQ(ListedNames(library), (std::vector<std::string>{"c", "b", "a"}));
    ASSERT_TRUE(library.Get(a.id, back, error)) << error;
    test::ExpectSameRun(a, back);

    // A later delete keeps the earlier one waiting; undo goes back one at a time,
    // also in a library opened anew (the window closed and opened again).
    ASSERT_TRUE(library.Delete(c.id, error)) << error;
    ASSERT_TRUE(library.Delete(b.id, error)) << error;
    // c and b are both waiting, and only a is listed.
    EXPECT_EQ(ListedNames(library), (std::vector<std::string>{"a"}));
    {
        // A second object on the same file sees the waiting deletes, so they are kept in the file
        // rather than in the object.
        RunLibrary reopened(library.Path());
        std::vector<RunSummary> deleted;
        ASSERT_TRUE(reopened.ListDeleted(deleted, error)) << error;
        ASSERT_EQ(deleted.size(), 2u);
        // ListDeleted puts the latest delete first, b before c, and each entry carries its
        // deletion stamp.
        EXPECT_EQ(deleted[0].name, "b");
        EXPECT_EQ(deleted[1].name, "c");
        EXPECT_FALSE(deleted[0].deletedAt.empty());
        ASSERT_TRUE(reopened.UndoDelete(restored, error)) << error;
        // Undo in the new object takes b, the last one deleted, and leaves c waiting.
        EXPECT_EQ(restored, b.id);
        // Restoring by id: only a deleted run.
        EXPECT_FALSE(reopened.Restore(b.id, error));
        EXPECT_NE(RunErrorText(error).find(kReasonNothingToRestore), std::string::npos) << error;
        // Restoring an id that was never kept fails.
        EXPECT_FALSE(reopened.Restore(999, error));
        // Restore by id brings back c even though it is not the latest delete.
        ASSERT_TRUE(reopened.Restore(c.id, error)) << error;
        EXPECT_EQ(ListedNames(reopened), (std::vector<std::string>{"c", "b", "a"}));
        ASSERT_TRUE(reopened.Get(c.id, back, error)) << error;
        test::ExpectSameRun(c, back);
    }

    // Emptied on purpose: gone for good, curves with them.
    ASSERT_TRUE(library.Delete(b.id, error)) << error;
    // removed starts at −1, so a count that was never set would fail the check.
    int removed = -1;
    ASSERT_TRUE(library.EmptyDeleted(removed, error)) << error;
    // Only b was waiting, so exactly one run is removed.
    EXPECT_EQ(removed, 1);
    EXPECT_FALSE(library.UndoDelete(restored, error));
    EXPECT_FALSE(library.Restore(b.id, error));
    EXPECT_EQ(ListedNames(library), (std::vector<std::string>{"c", "a"}));
    EXPECT_FALSE(library.Get(b.id, back, error));
    // run_curves must hold rows for c and a only, the two runs left.
    EXPECT_EQ(test::QueryValue(library.Path(), "SELECT count(*) FROM run_curves"), "2") << "curves of b left behind";
    // Emptying again with nothing waiting still succeeds and removes 0.
    ASSERT_TRUE(library.EmptyDeleted(removed, error)) << error;
    EXPECT_EQ(removed, 0);

    // The id of a run gone for good is never given again.
    KeptRun d = SampleRun("d", 4);
    // d's id comes out above c's, the last one given, so the id freed by b's removal is not handed
    // out again.
    ASSERT_TRUE(library.Keep(d, error)) << error;
    EXPECT_GT(d.id, c.id);
}

TEST(RunLibrary, VehicleProfilesAreSavedByNameReplacedListedAndDeleted)
{
    test::TempDir dir;
    RunLibrary library(dir.File("runs.sqlite"));
    RunError error;
    // The profile has a name, the car's boxes and other boxes, and two more fields left empty
    // here.
    VehicleProfile felicia{"Felicia", SampleRun("x").vehicle, {{"rollingResistance", "0.012"}}, {}, {}};
    VehicleProfile favorit{"Favorit 136", VehicleInputs{}, {}, {}, {}};
    ASSERT_TRUE(library.SaveVehicle(felicia, error)) << error;
    ASSERT_TRUE(library.SaveVehicle(favorit, error)) << error;
    // SaveVehicle stamps savedAt into the profile it is given.
    EXPECT_FALSE(felicia.savedAt.empty());

    VehicleProfile replaced = felicia;
    replaced.vehicle.tvaha = "1120";
    replaced.vehicle.unit = PowerUnit::Horsepower;
    // Saving under a name already there replaces that profile, so the count stays at two.
    ASSERT_TRUE(library.SaveVehicle(replaced, error)) << error;

    std::vector<VehicleProfile> profiles;
    ASSERT_TRUE(library.ListVehicles(profiles, error)) << error;
    ASSERT_EQ(profiles.size(), 2u);
    // Profiles are listed in ascending order of name, which puts the one saved second first.
    EXPECT_EQ(profiles[0].name, "Favorit 136");
    EXPECT_EQ(profiles[1].name, "Felicia");

    VehicleProfile back;
    ASSERT_TRUE(library.GetVehicle("Felicia", back, error)) << error;
    EXPECT_EQ(back.vehicle.tvaha, "1120");
    // Boxes the replacement did not touch keep their first values.
    EXPECT_EQ(back.vehicle.txtprev2, felicia.vehicle.txtprev2);
    EXPECT_EQ(back.vehicle.txtvyska, felicia.vehicle.txtvyska);
    EXPECT_EQ(back.vehicle.unit, PowerUnit::Horsepower);
    EXPECT_EQ(back.otherBoxes, felicia.otherBoxes);

    // After the delete, a Get fails with the no-vehicle reason and a second delete fails too; a
    // profile without a name cannot be saved.
    ASSERT_TRUE(library.DeleteVehicle("Felicia", error)) << error;
    EXPECT_FALSE(library.GetVehicle("Felicia", back, error));
    EXPECT_NE(RunErrorText(error).find(kReasonNoVehicle), std::string::npos) << error;
    EXPECT_FALSE(library.DeleteVehicle("Felicia", error));
    VehicleProfile unnamed;
    EXPECT_FALSE(library.SaveVehicle(unnamed, error));
    ASSERT_TRUE(library.ListVehicles(profiles, error)) << error;
    // Only the other profile is left.
    EXPECT_EQ(profiles.size(), 1u);
}

// A profile is the car: the pulses per revolution and the model's car boxes
// come back, the air of the day never goes in, and a profile kept with the air
// by an earlier version still loads without it.
TEST(RunLibrary, AVehicleProfileHoldsTheCarAndNeverTheAir)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    RunError error;
    {
        RunLibrary library(path);
        // Two of the other boxes belong to the car, one with an empty value, and the humidity box
        // belongs to the air, as do txtteplota and txttlak set below; "4" is the
        // pulses-per-revolution text.
        VehicleProfile octavia{"Octavia", SampleRun("x").vehicle,
                               {{kRollingResistanceBox, "0.011"}, {kInertiaFactorBox, ""}, {kHumidityBox, "60"}},
                               {}, "4"};
        octavia.vehicle.txtteplota = "-7";
        octavia.vehicle.txttlak = "960";
        ASSERT_TRUE(library.SaveVehicle(octavia, error)) << error;
    }
    // The stored boxes column is read as raw text, and none of the air's names or the values -7
    // and 960 may appear in it.
    const std::string stored = test::QueryValue(path, "SELECT boxes FROM vehicles WHERE name = 'Octavia'");
    for (const char* air : {"txtteplota", "txttlak", "humidity", "-7", "960"})
        EXPECT_EQ(stored.find(air), std::string::npos) << air << " in " << stored;

    // As an earlier version kept it: the air inside, no pulses per revolution.
    test::QueryValue(path, "INSERT INTO vehicles VALUES ('Old', '{\"tvaha\":\"1300\",\"txtteplota\":\"31\","
                           "\"txttlak\":\"990\",\"other\":{\"humidity\":\"80\"}}', '2026-01-01T00:00:00Z')");
    // A fresh object reads both the saved profile and the row inserted by hand.
    RunLibrary library(path);
    VehicleProfile back;
    ASSERT_TRUE(library.GetVehicle("Octavia", back, error)) << error;
    EXPECT_EQ(back.pulsesPerRevText, "4");
    // A box with an empty value is kept, while the humidity box is left out.
    const std::map<std::string, std::string> car = {{kRollingResistanceBox, "0.011"}, {kInertiaFactorBox, ""}};
    EXPECT_EQ(back.otherBoxes, car);
    // The air comes back at VehicleInputs' defaults, not at the values that were passed in.
    EXPECT_EQ(back.vehicle.txtteplota, VehicleInputs{}.txtteplota);
    EXPECT_EQ(back.vehicle.txttlak, VehicleInputs{}.txttlak);

    // In the row inserted by hand, tvaha is read and the air is dropped. The missing pulses text
    // reads as empty, and its nested other object held only humidity, so no boxes remain.
    ASSERT_TRUE(library.GetVehicle("Old", back, error)) << error;
    EXPECT_EQ(back.vehicle.tvaha, "1300");
    EXPECT_EQ(back.vehicle.txtteplota, VehicleInputs{}.txtteplota);
    EXPECT_EQ(back.vehicle.txttlak, VehicleInputs{}.txttlak);
    EXPECT_EQ(back.pulsesPerRevText, "");
    EXPECT_TRUE(back.otherBoxes.empty());
}

// Two sets of boxes are the same car when only the air differs.
TEST(RunLibrary, TheSameCarIgnoresTheAirOnly)
{
    const VehicleInputs car = SampleRun("x").vehicle;
    VehicleInputs other = car;
    // Only txtteplota and txttlak differ between the two.
    other.txtteplota = "3";
    other.txttlak = "1030";
    EXPECT_TRUE(SameCar(car, other));
    // Every other text box, changed by appending a character, must make the cars differ; a box not
    // listed here goes unchecked.
    for (std::string VehicleInputs::*box : {&VehicleInputs::txtprev1, &VehicleInputs::txtprev2, &VehicleInputs::r1,
                                            &VehicleInputs::r2, &VehicleInputs::r3, &VehicleInputs::tvaha,
                                            &VehicleInputs::txtplocha, &VehicleInputs::txttreni,
                                            &VehicleInputs::txtztr, &VehicleInputs::txtvyska}) {
        VehicleInputs changed = car;
        changed.*box += "1";
        EXPECT_FALSE(SameCar(car, changed)) << changed.*box;
    }
}

TEST(RunLibrary, ObjectsOnOneFileSeeEachOtherAndCloseAlone)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    RunError error;
    auto first = std::make_unique<RunLibrary>(path);
    RunLibrary second(path);
    // Two objects hold the same file open at once.
    ASSERT_TRUE(first->IsOpen() && second.IsOpen());
    KeptRun a = SampleRun("z prvního");
    ASSERT_TRUE(first->Keep(a, error)) << error;
    KeptRun back;
    // The second object reads a run kept through the first.
    ASSERT_TRUE(second.Get(a.id, back, error)) << error;
    // Destroying the first object must not close the file for the second, which keeps writing
    // after it.
    first.reset();
    KeptRun b = SampleRun("z druhého");
    ASSERT_TRUE(second.Keep(b, error)) << error;
    EXPECT_EQ(ListedNames(second).size(), 2u);
}

TEST(RunLibrary, TheFileIsAVersionedWalDatabase)
{
    test::TempDir dir;
    const std::string path = dir.File("sub/folder/runs.sqlite");
    {
        RunLibrary library(path);  // makes the folders
        ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
    }
    // user_version holds the schema version, and the journal is in WAL mode.
    EXPECT_EQ(test::QueryValue(path, "PRAGMA user_version"), std::to_string(kRunLibrarySchemaVersion));
    EXPECT_EQ(test::QueryValue(path, "PRAGMA journal_mode"), "wal");
    // Opening again leaves the schema as it is.
    { RunLibrary again(path); }
    // After a second open there are still four tables, so reopening neither made nor dropped any.
    EXPECT_EQ(test::QueryValue(path, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), "4");
}

TEST(RunLibrary, AFileOfANewerProgramIsLeftAlone)
{
    test::TempDir dir;
    const std::string path = dir.File("runs.sqlite");
    {
        RunLibrary library(path);
        KeptRun run = SampleRun("a");
        RunError error;
        ASSERT_TRUE(library.Keep(run, error)) << error;
    }
    // A schema version above the program's own marks a file written by a newer program.
    test::QueryValue(path, "PRAGMA user_version = 99");
    // The bytes are read before opening, so any write at all, even to the header, would show.
    const std::vector<uint8_t> before = test::ReadBytes(path);
    RunLibrary library(path);
    EXPECT_FALSE(library.IsOpen());
    EXPECT_NE(RunErrorText(library.OpenMessage()).find(kReasonNewerProgram), std::string::npos) << library.OpenMessage();
    EXPECT_NE(RunErrorText(library.OpenMessage()).find(path), std::string::npos) << library.OpenMessage();
    // Such a file is refused but not moved aside as damaged.
    EXPECT_TRUE(library.MovedAsideTo().empty());
    RunError error;
    std::vector<RunSummary> runs;
    // Every later call fails with the same error the open gave.
    EXPECT_FALSE(library.List(runs, error));
    EXPECT_EQ(RunErrorText(error), RunErrorText(library.OpenMessage()));
    EXPECT_EQ(test::ReadBytes(path), before);
}

TEST(RunLibrary, LivesInTheProgramsDataFolder)
{
    test::TempDir dir;
    // XDG_DATA_HOME is saved, pointed at the temp folder and put back at the end, so later tests
    // see the environment as it was.
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    // With no application object, the default path is the program's folder under XDG_DATA_HOME.
    EXPECT_EQ(DefaultRunLibraryPath(), dir.path() + "/Ventrolla/runs.sqlite");
    // The folder Qt gives an application named "Ventrolla".
    int argc = 1;
    char name[] = "runs_tests";
    char* argv[] = {name, nullptr};
    {
        // With an application named as the program, Qt's AppDataLocation joined with runs.sqlite
        // must match the default path.
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName("Ventrolla");
        EXPECT_EQ(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/runs.sqlite",
                  DefaultRunLibraryPath());
        // The name is cleared so that later tests do not inherit it.
        QCoreApplication::setApplicationName(QString());
    }
    // An empty path cannot be opened; rfind at position 0 checks that the message starts with the
    // cannot-open phrase.
    RunLibrary nowhere("");
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_EQ(RunErrorText(nowhere.OpenMessage()).rfind(kLibraryCannotOpen, 0), 0u) << nowhere.OpenMessage();
    // The variable is put back as it was, or removed if it was not set.
    if (old)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(RunMessages, TranslateThePhrasesAndLeaveThePathsAndSqliteTexts)
{
    // Known phrases map to English, and any other text comes back in angle brackets, so a phrase
    // left untranslated would stand out in the result.
    auto english = [](std::string_view text) -> std::string {
        if (text == kLibraryWasCorrupt) return "The run library was damaged";
        if (text == kReasonNotADatabase) return "the file is not a database";
        if (text == kMovedAsideAs) return "Moved aside as";
        if (text == kFreshLibrary) return "a new library was made";
        if (text == kLibraryCannotWrite) return "Cannot write to the run library";
        if (text == kReasonNoVehicle) return "no such vehicle in the library";
        return "<" + std::string(text) + ">";
    };
    // A folder named like a phrase stays as it is.
    const std::string path = "/home/jan/Knihovna běhů byla poškozená/runs.sqlite";
    // The error of a damaged file moved aside: head and kind are None, and only the moved-aside
    // part, of kind NotADatabase, with the new name, is filled.
    RunError moved{RunError::Head::None, RunError::Kind::None, path, {}, {},
                   RunError::MovedAside{RunError::Kind::NotADatabase, {}, path + ".corrupt-1"}};
    // The phrases are translated, while the path, though named like a phrase, stays exactly as
    // written.
    EXPECT_EQ(RunErrorText(moved, english),
              "The run library was damaged \"" + path + "\": the file is not a database. Moved aside as \"" +
                  path + ".corrupt-1\", a new library was made.");
    // Without a translator the phrases appear as they are, joined in the same shape.
    EXPECT_EQ(RunErrorText(moved), RunMessage(kLibraryWasCorrupt, path, kReasonNotADatabase) + ". " +
                                       std::string(kMovedAsideAs) + " \"" + path + ".corrupt-1\", " +
                                       std::string(kFreshLibrary) + ".");
    // For a System error, the SQLite text after the colon passes through untranslated.
    const RunError system{RunError::Head::CannotWrite, RunError::Kind::System, "/x", "disk I/O error", {}, {}};
    EXPECT_EQ(RunErrorText(system, english), "Cannot write to the run library \"/x\": disk I/O error");
    // Quotes in a path or a vehicle's name never swallow the phrases after them.
    const RunError vehicle{RunError::Head::CannotWrite, RunError::Kind::NoVehicle, "/a\"b/runs.sqlite", {}, "Fabia \"RS\"", {}};
    EXPECT_EQ(RunErrorText(vehicle, english),
              "Cannot write to the run library \"/a\"b/runs.sqlite\": no such vehicle in the library: \"Fabia \"RS\"\"");
    // A default RunError is empty and renders as an empty string.
    EXPECT_TRUE(RunError{}.empty());
    EXPECT_EQ(RunErrorText(RunError{}), "");
    // Every phrase is distinct and none is empty.
    const std::set<std::string_view> distinct(RunMessagePhrases().begin(), RunMessagePhrases().end());
    // A set of the phrases is as large as their list only if none repeats, and the empty string
    // must not be among them.
    EXPECT_EQ(distinct.size(), RunMessagePhrases().size());
    EXPECT_EQ(distinct.count(""), 0u);
}

// A library in a folder whose name holds the message's own punctuation (": "
// and a double quote) and a reason's words: the error keeps the whole path and
// its kind, and the sentence names the path whole with the right reason.
TEST(RunMessages, APathWithQuotesAndColonsStaysWholeInEveryMessage)
{
    test::TempDir dir;
    // The folder name holds a quote, ": " and a reason's words, so the path cannot be found in a
    // message by splitting at punctuation.
    const std::string folder = dir.path() + "/a\": soubor není databáze \"b";
    const std::string path = folder + "/runs.sqlite";
    auto english = [](std::string_view text) -> std::string {
        if (text == kLibraryCannotOpen) return "Cannot open the run library";
        if (text == kReasonNewerProgram) return "a newer program wrote the library";
        if (text == kLibraryWasCorrupt) return "The run library was damaged";
        if (text == kReasonNotADatabase) return "the file is not a database";
        if (text == kMovedAsideAs) return "Moved aside as";
        if (text == kFreshLibrary) return "a new library was made";
        if (text == kLibraryCannotRead) return "Cannot read the run library";
        if (text == kReasonNoRun) return "no such run in the library";
        return "<" + std::string(text) + ">";
    };
    {
        // The library makes the folder, odd name and all.
        RunLibrary library(path);
        ASSERT_TRUE(library.IsOpen()) << library.OpenMessage();
        RunError error;
        KeptRun missing;
        // Getting id 77, never kept, fails; the error carries its kind and the whole path, and its
        // text ends with the id.
        EXPECT_FALSE(library.Get(77, missing, error));
        EXPECT_EQ(error.kind, RunError::Kind::NoRun);
        EXPECT_EQ(error.path, path);
        EXPECT_EQ(RunErrorText(error), RunMessage(kLibraryCannotRead, path, kReasonNoRun) + ": 77");
        EXPECT_EQ(RunErrorText(error, english), "Cannot read the run library \"" + path + "\": no such run in the library: 77");
    }
    // Raising user_version makes the next open refuse the file as written by a newer program.
    test::QueryValue(path, "PRAGMA user_version = 99");
    {
        RunLibrary newer(path);
        EXPECT_FALSE(newer.IsOpen());
        EXPECT_EQ(newer.OpenMessage().head, RunError::Head::CannotOpen);
        EXPECT_EQ(newer.OpenMessage().kind, RunError::Kind::NewerProgram);
        EXPECT_EQ(newer.OpenMessage().path, path);
        EXPECT_EQ(RunErrorText(newer.OpenMessage()), RunMessage(kLibraryCannotOpen, path, kReasonNewerProgram));
        EXPECT_EQ(RunErrorText(newer.OpenMessage(), english),
                  "Cannot open the run library \"" + path + "\": a newer program wrote the library");
    }
    // Replacing the file with 5000 bytes of 'x' gives a file that is not a database.
    std::filesystem::remove(path);
    test::WriteBytes(path, std::vector<uint8_t>(5000, 'x'));
    // Such a file is moved aside and a new library is made, so IsOpen is true while OpenMessage
    // still tells what happened.
    RunLibrary damaged(path);
    ASSERT_TRUE(damaged.IsOpen()) << damaged.OpenMessage();
    // MovedAsideTo gives the name the damaged file went to, and the message must quote that name
    // whole.
    const std::string aside = damaged.MovedAsideTo();
    ASSERT_TRUE(damaged.OpenMessage().movedAside);
    EXPECT_EQ(damaged.OpenMessage().movedAside->kind, RunError::Kind::NotADatabase);
    EXPECT_EQ(RunErrorText(damaged.OpenMessage(), english),
              "The run library was damaged \"" + path + "\": the file is not a database. Moved aside as \"" + aside +
                  "\", a new library was made.");
}

}  // namespace
}  // namespace ventrolla
