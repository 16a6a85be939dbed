// The menu "Běhy" of the main window and the comparison window, driven
// offscreen with the run library in a temporary data folder.

#include "app/windows/FileDialog.h"
#include "app/windows/Messages.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/main/ModelMenu.h"
#include "app/windows/runs/ComparisonWindow.h"
#include "app/windows/runs/RunDialogs.h"
#include "app/windows/runs/RunsMenu.h"
#include "app/windows/runs/RunsTableModel.h"
#include "i18n/Trans.h"
#include "runs/RecordingHash.h"
#include "runs/RunLibrary.h"
#include "runs/RunMessages.h"
#include "support/Fixtures.h"
#include "support/OffscreenApp.h"

#include <QAction>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPointer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

// LeakSanitizer calls this hook for its suppression list; here it ignores leak reports whose stack
// passes through libfontconfig.so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

// One message the window would have shown, with its icon and its text converted to std::string, so
// tests can compare both.
struct ShownMessage {
    MessageIcon icon;
    std::string text;
};

// Each test gets its own temporary folder, its own run library and recording presenters in place
// of every dialog, so windows run without a user.
class RunsWindowTest : public ::testing::Test {
protected:
    // Runs once for the whole suite: the private settings and the offscreen widgets application
    // must exist before any MainWindow is built.
    static void SetUpTestSuite()
    {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "comparison_window_tests");
    }

    void SetUp() override
    {
        // Each test its own data folder, so its own run library.
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        // The library path is worked out by the test from the same data folder, so it has to
        // follow the setenv above. The tests then open the library file directly to check what the
        // window stored.
        libraryPath_ = dir_.File("data/Ventrolla/runs.sqlite");
        // Clears the settings stored under the Ventrolla organisation and application names, so a
        // language, unit or profile chosen in an earlier test does not carry over.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        // An empty language gives the default texts, which the assertions below expect in Czech.
        Translator().SetLanguage("");
        // Messages are recorded instead of shown, so a test never blocks on a modal box and can
        // check icon and text afterwards.
        SetMessagePresenter([this](QWidget*, MessageIcon icon, const QString& text) {
            messages_.push_back({icon, text.toStdString()});
        });
        // Records every proposal and what was asked. An empty answer_ means the user cancelled.
        // When only the name is asked, the proposed note is kept, and the other way round, so a
        // rename never overwrites the note.
        SetNameAndNotePresenter([this](const NameAndNote& proposed, AskFor what) -> std::optional<NameAndNote> {
            proposals_.push_back(proposed);
            asked_.push_back(what);
            if (!answer_)
                return std::nullopt;
            NameAndNote a = *answer_;
            if (what == AskFor::Name)
                a.note = proposed.note;
            if (what == AskFor::Note)
                a.name = proposed.name;
            return a;
        });
    }

    // Empty functions put the default presenters back. The lambdas set in SetUp and in single
    // tests capture this fixture or local variables that die with the test.
    void TearDown() override
    {
        SetMessagePresenter({});
        SetNameAndNotePresenter({});
        SetChoicePresenter({});
        SetSavePathPresenter({});
        Translator().SetLanguage("");
    }

    // A 16-bit stereo run speeding up from about 1500 to 6000 rev/min.
    std::string WriteRun(const std::string& name = "run.wav")
    {
        const std::vector<uint8_t> mono = test::RisingRun();
        // Each recording goes into the test's temporary folder, so nothing outlives the test.
        const std::string path = dir_.File(name);
        test::WriteBytes(path, test::MakeWav({1, 2, 44100, 16}, test::ToPcm16Stereo(mono)));
        return path;
    }

    // Asserts the analysis really finished, then drops any messages so far, so a test sees only
    // the messages its later steps cause.
    void OpenAndAnalyse(MainWindow& w, const std::string& name = "run.wav")
    {
        w.OpenRecordingFile(WriteRun(name));
        w.AnalyseRecording();
        ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
        messages_.clear();
    }

    // Finds the action by object name and records a failure naming the missing action.
    static QAction* Action(MainWindow& w, const char* name)
    {
        auto* action = w.findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    // The menu as the user opens it (which also opens the library).
    static void LookAtMenu(MainWindow& w) { emit w.Runs()->Menu()->aboutToShow(); }

    // A kept run with a made-up power and torque curve from 2000 to 6000 rev/min.
    KeptRun MadeRun(const std::string& name, double scale, const std::string& vehicle = {})
    {
        // Builds a run without touching the window: 41 points from 2000 to 6000 rev/min in steps
        // of 100, with x running from 0 to 1 across the band.
        KeptRun run;
        run.name = name;
        run.vehicleName = vehicle;
        run.recordingPath = dir_.File(name + ".wav");  // no such file
        run.model = "classic";
        run.correction = "none";
        // Power rises steadily: scale·(20 + 60x − 20x²) gives 20 at 2000 and 60 at 6000 for scale
        // 1, and 45 at 4000, where x = 0.5. Torque 120 + 20x − 30x² gives 122.5 at 4000 and peaks
        // at x = 1/3.
        for (int rpm = 2000; rpm <= 6000; rpm += 100) {
            const double x = (rpm - 2000) / 4000.0;
            run.curves.rpm.push_back(static_cast<float>(rpm));
            run.curves.power.push_back(static_cast<float>(scale * (20 + 60 * x - 20 * x * x)));
            run.curves.torque.push_back(static_cast<float>(scale * (120 + 20 * x - 30 * x * x)));
        }
        // The stored peaks agree with the curves: power is highest at x = 1, so scale·60 at 6000.
        // Torque is highest at x = 1/3, that is 2000 + 4000/3 ≈ 3333 rev/min, with scale·(120 +
        // 20/3 − 30/9) ≈ 123.3 for scale 1.
        run.maxPower = scale * 60;
        run.maxPowerRpm = 6000;
        run.maxTorque = scale * (120 + 20 * (1.0 / 3) - 30.0 / 9);
        run.maxTorqueRpm = 3333;
        return run;
    }

    // The loop takes each run by value, so Keep can fill in run.id without changing the caller's
    // vector. Ids are returned in the order the runs were given.
    std::vector<int64_t> KeepRuns(const std::vector<KeptRun>& runs)
    {
        RunLibrary library(libraryPath_);
        std::vector<int64_t> ids;
        for (KeptRun run : runs) {
            RunError error;
            EXPECT_TRUE(library.Keep(run, error)) << error;
            ids.push_back(run.id);
        }
        return ids;
    }

    // Reads through the view's own model, so rows come in the order shown after sorting, and
    // filtered-out rows are missing.
    static std::vector<std::string> TableColumn(ComparisonWindow& c, int column)
    {
        std::vector<std::string> texts;
        auto* model = c.Table()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            texts.push_back(model->index(row, column).data().toString().toStdString());
        return texts;
    }

    // Each test gets its own temporary folder; the library and the recordings live inside it.
    test::TempDir dir_;
    std::string libraryPath_;
    // The MainWindow under test works on this state, so tests read results such as maxPower and
    // the curves straight from it.
    MeasurementState state_;
    std::vector<ShownMessage> messages_;
    // By default every question is answered with the name "kept" and the note "a note"; tests
    // replace it or reset it to cancel.
    std::optional<NameAndNote> answer_ = NameAndNote{"kept", "a note"};
    std::vector<NameAndNote> proposals_;
    std::vector<AskFor> asked_;
};

// Keeping follows the window's phase: only the results of a successful analysis.
TEST_F(RunsWindowTest, TheMenuOffersWhatThePhaseAllows)
{
    MainWindow w(state_);
    LookAtMenu(w);
    struct Expected {
        const char* when;
        bool keep, compare, saveVehicle, loadVehicle;
    };
    // Checks the four menu actions against the expected states; e.when names the phase in a
    // failure.
    const auto check = [&](const Expected& e) {
        EXPECT_EQ(Action(w, "mnukeeprun")->isEnabled(), e.keep) << e.when;
        EXPECT_EQ(Action(w, "mnucompareruns")->isEnabled(), e.compare) << e.when;
        EXPECT_EQ(Action(w, "mnusavevehicle")->isEnabled(), e.saveVehicle) << e.when;
        EXPECT_EQ(Action(w, "mnuloadvehicle")->isEnabled(), e.loadVehicle) << e.when;
    };
    // Only keeping depends on the phase: it is enabled after a successful analysis, and opening
    // another recording disables it again.
    check({"empty", false, true, true, true});
    w.OpenRecordingFile(WriteRun());
    check({"opened", false, true, true, true});
    w.AnalyseRecording();
    check({"analysed", true, true, true, true});
    w.OpenRecordingFile(WriteRun("other.wav"));
    check({"another opened", false, true, true, true});

    // A shortcut that comes when keeping is not allowed keeps nothing.
    w.Runs()->KeepRun();
    // No proposal means the name question never appeared, so KeepRun checked the phase itself
    // before asking.
    EXPECT_TRUE(proposals_.empty());
    std::vector<RunSummary> runs;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).List(runs, error)) << error;
    EXPECT_TRUE(runs.empty());
}

TEST_F(RunsWindowTest, KeepsTheShownRunWithItsBoxesAndCurves)
{
    MainWindow w(state_);
    OpenAndAnalyse(w, "jízda 3.wav");
    // The mass and the pulses per revolution are changed before keeping, to show the kept run
    // takes the box texts as they stand.
    w.findChild<QLineEdit*>("tvaha")->setText("1150");
    w.findChild<QLineEdit*>("txpomer")->setText("1");
    Action(w, "mnukeeprun")->trigger();
    // gtest builds the streamed text only when the assertion fails, so front() is not reached on
    // an empty list.
    ASSERT_TRUE(messages_.empty()) << messages_.front().text;

    // The proposed name: the file's name and the date.
    ASSERT_EQ(proposals_.size(), 1u);
    EXPECT_EQ(asked_[0], AskFor::NameAndNote);
    // rfind with position 0 is a starts-with check: the proposal begins with the file name without
    // ".wav", a space and today's date.
    EXPECT_EQ(proposals_[0].name.rfind("jízda 3 " + QDate::currentDate().toString("yyyy-MM-dd").toStdString(), 0), 0u)
        << proposals_[0].name;

    RunLibrary library(libraryPath_);
    std::vector<RunSummary> list;
    RunError error;
    ASSERT_TRUE(library.List(list, error)) << error;
    ASSERT_EQ(list.size(), 1u);
    KeptRun run;
    ASSERT_TRUE(library.Get(list[0].id, run, error)) << error;
    EXPECT_EQ(run.name, "kept");
    EXPECT_EQ(run.note, "a note");
    EXPECT_EQ(run.recordingPath, state_.recordingPath);
    // The stored SHA-256 of the recording is 64 hexadecimal characters.
    EXPECT_EQ(run.recordingSha256.size(), 64u);
    EXPECT_EQ(run.vehicle.tvaha, "1150");
    EXPECT_EQ(run.pulsesPerRevText, "1");
    EXPECT_EQ(run.signal.peakText, "40");
    EXPECT_EQ(run.curve.method, FitMethod::BSpline);
    EXPECT_EQ(run.model, "classic");
    EXPECT_EQ(run.correction, "none");
    EXPECT_EQ(run.curves.rpm, state_.resultRpm);
    EXPECT_EQ(run.curves.power, state_.powerValues);
    EXPECT_EQ(run.curves.torque, state_.torqueValues);
    EXPECT_EQ(run.maxPower, state_.maxPower);
    EXPECT_EQ(run.controlPoints.size(), state_.controlPoints.size());

    // Cancelled: nothing kept.
    answer_.reset();
    Action(w, "mnukeeprun")->trigger();
    ASSERT_TRUE(library.List(list, error)) << error;
    EXPECT_EQ(list.size(), 1u);
}

// A run kept while the physical model is chosen says so, with its correction,
// its own boxes and its band, so the comparison never mixes it up with a
// classic one.
TEST_F(RunsWindowTest, KeepsAPhysicalRunAsPhysical)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    // Only the rolling resistance box and the correction standard are set; the other inputs keep
    // their defaults.
    PhysicsInputs inputs;
    inputs.rollingResistanceText = "0.015";
    inputs.correction = CorrectionStandard::Din70020;
    w.CalculationMenu()->SetInputs(inputs);
    w.CalculationMenu()->ChooseModel(true);
    // Stops the test if choosing the physical model did not switch the shared state.
    ASSERT_TRUE(state_.physicalModel);
    Action(w, "mnukeeprun")->trigger();
    ASSERT_TRUE(messages_.empty()) << messages_.front().text;

    RunLibrary library(libraryPath_);
    std::vector<RunSummary> list;
    RunError error;
    ASSERT_TRUE(library.List(list, error)) << error;
    ASSERT_EQ(list.size(), 1u);
    KeptRun run;
    ASSERT_TRUE(library.Get(list[0].id, run, error)) << error;
    EXPECT_EQ(run.model, "physical");
    EXPECT_EQ(run.correction, "din-70020");
    // Physical boxes are stored by their key in otherBoxes, as the typed text.
    EXPECT_EQ(run.otherBoxes[kRollingResistanceBox], "0.015");
    EXPECT_EQ(run.curves.power, state_.powerValues);
    EXPECT_EQ(run.curves.powerLow, state_.powerLow);
    EXPECT_EQ(run.curves.torqueHigh, state_.torqueHigh);
    // Guards the band checks above: two empty bands would also compare equal.
    EXPECT_FALSE(run.curves.powerLow.empty());
    // Switches back to the classic model before the window is destroyed.
    w.CalculationMenu()->ChooseModel(false);
}

// A physical model that could not finish leaves nothing to keep: neither the
// menu nor its shortcut keeps its zeros as a run.
TEST_F(RunsWindowTest, AFailedPhysicalResultIsNotKept)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    PhysicsInputs inputs;
    // With this inertia factor the physical calculation does not finish, so nothing is left to
    // keep.
    inputs.inertiaFactorText = "0.5";
    w.CalculationMenu()->SetInputs(inputs);
    w.CalculationMenu()->ChooseModel(true);
    LookAtMenu(w);
    EXPECT_FALSE(Action(w, "mnukeeprun")->isEnabled());
    w.Runs()->KeepRun();  // as Ctrl+S does, whatever the menu shows
    EXPECT_TRUE(proposals_.empty());
    std::vector<RunSummary> runs;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).List(runs, error)) << error;
    // As above, runs.front() is reached only when the list is unexpectedly not empty.
    EXPECT_TRUE(runs.empty()) << runs.front().model << " " << runs.front().maxPower;

    // The classic calculation again: its run can be kept.
    w.CalculationMenu()->ChooseModel(false);
    LookAtMenu(w);
    EXPECT_TRUE(Action(w, "mnukeeprun")->isEnabled());
}

// The shortcuts reach the menu from the window's text boxes, and clash with no other.
TEST_F(RunsWindowTest, ShortcutsWorkFromATextBoxAndAreUnique)
{
    MainWindow w(state_);
    // Shortcuts only reach an active window, so the test shows it and waits for activation before
    // sending keys.
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    OpenAndAnalyse(w);
    auto* box = w.findChild<QLineEdit*>("tvaha");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(proposals_.size(), 1u) << "Ctrl+S keeps the run";
    // The mass box keeps its text, so the key went to the menu shortcut and not into the box.
    EXPECT_EQ(box->text(), "1000");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_R, Qt::ControlModifier);
    EXPECT_NE(w.Runs()->Comparison(), nullptr) << "Ctrl+R opens the comparison";

    // Collects every shortcut of every action in the window; any duplicate fails the insert and
    // names the key.
    std::set<QString> seen;
    for (QAction* action : w.findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts())
            EXPECT_TRUE(seen.insert(key.toString()).second) << key.toString().toStdString();
    }
    EXPECT_TRUE(seen.count("Ctrl+R"));
    w.close();
}

TEST_F(RunsWindowTest, AVehicleProfileGoesBackIntoTheBoxesAndRecomputes)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    auto* mass = w.findChild<QLineEdit*>("tvaha");
    // The power unit combo: index 1 is set before the profile is saved and must come back after
    // loading.
    auto* unit = w.findChild<QComboBox*>("Combo1");
    mass->setText("1400");
    unit->setCurrentIndex(1);
    // Recomputes with the heavier mass, and this result is the one the loaded profile must
    // reproduce exactly.
    w.Recompute();
    const double heavyPower = state_.maxPower;
    answer_ = NameAndNote{"Felicia 1.3", ""};
    Action(w, "mnusavevehicle")->trigger();
    ASSERT_TRUE(messages_.empty()) << messages_.front().text;

    mass->setText("900");
    unit->setCurrentIndex(0);
    // The lighter mass already changed the result; without this the final equality would prove
    // nothing.
    ASSERT_NE(state_.maxPower, heavyPower);
    QStringList offered;
    // Offers the saved profiles and picks the first one; the test checks that only the one profile
    // was offered.
    SetChoicePresenter([&](const QStringList& choices) -> std::optional<QString> {
        offered = choices;
        return choices.value(0);
    });
    Action(w, "mnuloadvehicle")->trigger();
    EXPECT_EQ(offered, QStringList{"Felicia 1.3"});
    EXPECT_EQ(mass->text(), "1400");
    EXPECT_EQ(unit->currentIndex(), 1);
    EXPECT_EQ(state_.maxPower, heavyPower) << "recomputed with the profile's boxes";

    // A run kept with the profile's boxes names the vehicle; once a box differs, it does not.
    answer_ = NameAndNote{"with", ""};
    Action(w, "mnukeeprun")->trigger();
    // One box now differs from the profile, so the second kept run must carry no vehicle name.
    mass->setText("1401");
    answer_ = NameAndNote{"without", ""};
    Action(w, "mnukeeprun")->trigger();
    std::vector<RunSummary> list;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).List(list, error)) << error;
    ASSERT_EQ(list.size(), 2u);
    for (const RunSummary& r : list)
        EXPECT_EQ(r.vehicleName, r.name == "with" ? "Felicia 1.3" : "") << r.name;
}

// A library that cannot be opened: the reason naming the file, no comparison,
// and the measurement goes on.
TEST_F(RunsWindowTest, ALibraryThatCannotBeOpenedIsToldAndTheMeasurementGoesOn)
{
    std::filesystem::create_directories(dir_.File("data"));
    // A plain file takes the place of the Ventrolla folder, so the library under it cannot be
    // created.
    test::WriteBytes(dir_.File("data/Ventrolla"), {'x'});  // a file where the folder belongs
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_NE(messages_[0].text.find("Knihovnu běhů nelze otevřít"), std::string::npos) << messages_[0].text;
    // The error message includes the full library path.
    EXPECT_NE(messages_[0].text.find(libraryPath_), std::string::npos) << messages_[0].text;
    EXPECT_EQ(w.Runs()->Comparison(), nullptr);

    // The measurement still works, but keeping, comparing and saving a vehicle need the library
    // and stay disabled.
    OpenAndAnalyse(w);
    EXPECT_GT(state_.maxPower, 0);
    LookAtMenu(w);
    EXPECT_FALSE(Action(w, "mnukeeprun")->isEnabled());
    EXPECT_FALSE(Action(w, "mnucompareruns")->isEnabled());
    EXPECT_FALSE(Action(w, "mnusavevehicle")->isEnabled());
}

TEST_F(RunsWindowTest, TheComparisonOverlaysUpToSixRunsWithABaselineAndACursor)
{
    // Three runs with peaks of 60, 66 and 63 kW; two of them have a vehicle name, so the filter
    // can match on that column.
    const std::vector<int64_t> ids =
        KeepRuns({MadeRun("stock", 1.0, "Felicia"), MadeRun("chip", 1.1, "Felicia"), MadeRun("exhaust", 1.05)});
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->isModal());
    EXPECT_EQ(c->windowTitle(), "Porovnání běhů");

    // Newest first; the texts of the table.
    EXPECT_EQ(TableColumn(*c, 0), (std::vector<std::string>{"exhaust", "chip", "stock"}));
    EXPECT_EQ(TableColumn(*c, 1), (std::vector<std::string>{"", "Felicia", "Felicia"}));
    // Row 2 is the oldest run, "stock", scale 1: its peak is 60.0 kW at 6000 rev/min, as MadeRun
    // set it.
    EXPECT_EQ(TableColumn(*c, 3)[2], "60.0 kW @ 6000");
    EXPECT_EQ(TableColumn(*c, 5)[0], "klasický");

    // Sorted by the maximum power as a number.
    c->Table()->sortByColumn(3, Qt::AscendingOrder);
    EXPECT_EQ(TableColumn(*c, 0), (std::vector<std::string>{"stock", "exhaust", "chip"}));
    // The filter finds text in any column.
    c->findChild<QLineEdit*>("filter")->setText("feli");
    EXPECT_EQ(TableColumn(*c, 0), (std::vector<std::string>{"stock", "chip"}));
    c->findChild<QLineEdit*>("filter")->clear();

    c->SelectRuns({ids[0], ids[1], ids[2]});
    ASSERT_EQ(c->View().runs.size(), 3u);
    EXPECT_EQ(c->View().runs[0].name, "stock");  // in the order chosen
    // Baseline -1 means no run is chosen as the baseline yet.
    EXPECT_EQ(c->View().baseline, -1);
    // Each recording is gone: drawn from the stored curves, and said so.
    EXPECT_TRUE(c->StatusText().contains("běh se kreslí z uložených křivek")) << c->StatusText().toStdString();

    c->SetBaseline(0);
    EXPECT_EQ(c->View().baseline, 0);
    // The baseline combo's index is the baseline plus one, so its first entry stands for no
    // baseline.
    EXPECT_EQ(c->findChild<QComboBox*>("baseline")->currentIndex(), 1);
    c->SetCursorRpm(4000.0);
    ASSERT_TRUE(c->View().cursorRpm.has_value());
    // At 4000 rev/min the stock run gives 45 kW and 126.25 Nm; "chip" 10 % more.
    const QString readout = c->ReadoutText();
    EXPECT_TRUE(readout.contains("4000 ot/min")) << readout.toStdString();
    EXPECT_TRUE(readout.contains("45.0 kW")) << readout.toStdString();
    EXPECT_TRUE(readout.contains("49.5 kW")) << readout.toStdString();
    EXPECT_TRUE(readout.contains("+4.5 kW")) << readout.toStdString();
    c->SetCursorRpm(std::nullopt);
    // Without a cursor the readout falls back to the peaks.
    EXPECT_TRUE(c->ReadoutText().contains("60.0 kW @ 6000"));

    // Seven runs selected: the first six are compared, and the window says why.
    std::vector<KeptRun> more;
    for (int i = 0; i < 4; ++i)
        more.push_back(MadeRun("more " + std::to_string(i), 0.9 + 0.01 * i));
    std::vector<int64_t> all = ids;
    for (int64_t id : KeepRuns(more))
        all.push_back(id);
    c->Reload();
    c->SelectRuns(all);
    EXPECT_EQ(c->View().runs.size(), 6u);
    EXPECT_TRUE(c->StatusText().contains("Porovnat lze nejvýše šest běhů."));
}

// The recording behind a run is read on a worker, once per state of the
// file: selecting the run returns at once and the note follows; renaming or
// a note reads nothing again; a rewritten file is read again.
TEST_F(RunsWindowTest, TheRecordingIsReadOncePerStateAndOffTheWindowsThread)
{
    KeptRun kept = MadeRun("hashed", 1.0);
    // 3 << 20 bytes, that is 3 MiB, all of the value 7; the hash stored with the run is taken from
    // this content.
    test::WriteBytes(kept.recordingPath, std::vector<uint8_t>(3 << 20, 7));
    Message error;
    ASSERT_TRUE(FileSha256(kept.recordingPath, kept.recordingSha256, error)) << error;
    const int64_t id = KeepRuns({kept})[0];
    // The same size rewritten with another byte value, so the file's hash no longer matches the
    // kept one.
    test::WriteBytes(kept.recordingPath, std::vector<uint8_t>(3 << 20, 8));  // changed since it was kept
    const std::string changed(kRecordingChanged);

    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    // The hash cache is shared by the whole process, so the test counts reads from here on rather
    // than in total.
    const uint64_t read = RecordingHashes().FilesRead();
    c->SelectRuns({id});
    ASSERT_EQ(c->View().runs.size(), 1u) << "drawn at once";
    // The hash arrives through the window's event loop, never during the selection.
    EXPECT_FALSE(c->StatusText().contains(QString::fromStdString(changed))) << c->StatusText().toStdString();
    // QTRY_VERIFY keeps running the event loop until the note appears or the wait times out.
    QTRY_VERIFY(c->StatusText().contains(QString::fromStdString(changed)));
    EXPECT_EQ(RecordingHashes().FilesRead(), read + 1);

    answer_ = NameAndNote{"renamed", "noted"};
    c->RenameCurrent();
    c->EditNoteOfCurrent();
    c->SelectRuns({});
    c->SelectRuns({id});
    // Renaming, a note and selecting again reuse the known hash: the note is shown at once, and
    // the count of reads stays at one.
    EXPECT_TRUE(c->StatusText().contains(QString::fromStdString(changed))) << "known at once";
    EXPECT_EQ(RecordingHashes().FilesRead(), read + 1);

    // The recording back as it was kept: read again, and the note goes.
    test::WriteBytes(kept.recordingPath, std::vector<uint8_t>(3 << 20, 7));
    c->RenameCurrent();
    // The rewritten file is read once more on the worker.
    QTRY_COMPARE(RecordingHashes().FilesRead(), read + 2);
    QTRY_VERIFY(RecordingHashes().Known(kept.recordingPath).has_value());
    // Lets the window receive the new result before its status is checked.
    QApplication::processEvents();
    EXPECT_FALSE(c->StatusText().contains(QString::fromStdString(changed))) << c->StatusText().toStdString();
}

// Keeping reads the recording once, on a worker started while the name is
// asked; the comparison then knows it without reading it again.
TEST_F(RunsWindowTest, KeepingReadsTheRecordingOnceAndTheComparisonReusesIt)
{
    MainWindow w(state_);
    OpenAndAnalyse(w, "kept once.wav");
    // Counts reads from here, as the cache is shared with earlier tests.
    const uint64_t read = RecordingHashes().FilesRead();
    Action(w, "mnukeeprun")->trigger();
    ASSERT_TRUE(messages_.empty()) << messages_.front().text;
    EXPECT_EQ(RecordingHashes().FilesRead(), read + 1);
    // The window is no longer busy once keeping is done.
    EXPECT_FALSE(w.IsBusy());

    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    std::vector<RunSummary> list;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).List(list, error)) << error;
    ASSERT_EQ(list.size(), 1u);
    c->SelectRuns({list[0].id});
    // Lets any queued hash work run; the count still shows the single read made while keeping.
    QApplication::processEvents();
    EXPECT_EQ(RecordingHashes().FilesRead(), read + 1);
    // The recording exists and matches, so the run is not drawn from stored curves.
    EXPECT_FALSE(c->StatusText().contains("běh se kreslí z uložených křivek")) << c->StatusText().toStdString();
}

TEST_F(RunsWindowTest, RenameNoteDeleteAndUndo)
{
    const std::vector<int64_t> ids = KeepRuns({MadeRun("a", 1.0), MadeRun("b", 1.2)});
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    c->SelectRuns({ids[1]});

    answer_ = NameAndNote{"b renamed", "after the chip"};
    c->RenameCurrent();
    c->EditNoteOfCurrent();
    // Renaming asks only for the name and editing the note only for the note, in that order.
    EXPECT_EQ(asked_, (std::vector<AskFor>{AskFor::Name, AskFor::Note}));
    KeptRun run;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).Get(ids[1], run, error)) << error;
    EXPECT_EQ(run.name, "b renamed");
    EXPECT_EQ(run.note, "after the chip");
    EXPECT_EQ(c->View().runs.at(0).name, "b renamed");

    // Deleting removes the run from the table and from the comparison, and enables undo.
    c->DeleteCurrent();
    EXPECT_EQ(TableColumn(*c, 0), std::vector<std::string>{"a"});
    EXPECT_TRUE(c->View().runs.empty());
    EXPECT_TRUE(c->findChild<QWidget*>("undoDelete")->isEnabled());
    c->UndoDelete();
    EXPECT_EQ(TableColumn(*c, 0), (std::vector<std::string>{"b renamed", "a"}));
    // Undo puts the run back in the table and selects it again, and with nothing left to restore
    // it disables itself.
    ASSERT_EQ(c->View().runs.size(), 1u) << "the restored run is selected again";
    EXPECT_EQ(c->View().runs[0].id, ids[1]);
    EXPECT_FALSE(c->findChild<QWidget*>("undoDelete")->isEnabled());
    EXPECT_TRUE(messages_.empty());
}

TEST_F(RunsWindowTest, ExportsTheComparisonInFourFormats)
{
    const std::vector<int64_t> ids = KeepRuns({MadeRun("a", 1.0), MadeRun("b", 1.2)});
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    c->SelectRuns({ids[0], ids[1]});
    // A cursor is placed before exporting, at 3000 rev/min.
    c->SetCursorRpm(3000.0);

    struct Case {
        const char* file;  // as the dialog returns it
        int filter;
        const char* written;
        std::string start;
    };
    // Each case pairs the path the dialog returns and the filter index with the file expected and
    // its first bytes. For "cmp" without an extension, filter 2 adds ".csv".
    const Case cases[] = {
        {"cmp.png", 0, "cmp.png", "\x89PNG"},
        {"cmp.svg", 1, "cmp.svg", "<?xml"},
        {"cmp", 2, "cmp.csv", "rpm,power_" + std::to_string(ids[0]) + "_kW,torque_" + std::to_string(ids[0]) + "_Nm"},
        {"cmp.pdf", 3, "cmp.pdf", "%PDF"},
    };
    for (const Case& k : cases) {
        // The lambda captures k by reference, so each pass hands the current case's path and
        // filter to Export.
        SetSavePathPresenter([&](const QString&) { return SaveChoice{dir_.File(k.file), k.filter}; });
        c->Export();
        const std::string text = test::ReadText(dir_.File(k.written));
        EXPECT_EQ(text.rfind(k.start, 0), 0u) << k.written << ": " << text.substr(0, 40);
        // After a successful export the status names the written file.
        EXPECT_TRUE(c->StatusText().contains(QString::fromStdString(dir_.File(k.written)))) << k.written;
    }
    // The CSV: steps of 50 rev/min, the runs in the order chosen.
    const std::string csv = test::ReadText(dir_.File("cmp.csv"));
    // The row for 4000 rev/min holds run a's 45 kW and 122.5 Nm, then run b's values at scale 1.2:
    // 54 kW and 147 Nm.
    EXPECT_NE(csv.find("\n4000,45,122.5,54,147\n"), std::string::npos) << csv.substr(0, 200);

    // A file that cannot be written: the message names it.
    SetSavePathPresenter([&](const QString&) { return SaveChoice{dir_.File("no/such/folder/x.png"), 0}; });
    c->Export();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].text.find("no/such/folder/x.png"), std::string::npos) << messages_[0].text;
}

// No export lands on the run library or its journal files, not even through
// a link named like an export: each is refused with a message and the
// library keeps its runs.
TEST_F(RunsWindowTest, NoExportReplacesTheRunLibrary)
{
    const std::vector<int64_t> ids = KeepRuns({MadeRun("a", 1.0)});
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    c->SelectRuns({ids[0]});
    // Covers the library file and the SQLite write-ahead log, shared-memory and rollback journal
    // names beside it, with each export extension.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        for (const char* extension : {"png", "svg", "csv", "pdf"}) {
            const std::string link = dir_.File(std::string("library") + suffix + "." + extension);
            // create_symlink does not need its target to exist, so every suffix gets a link named
            // like an export.
            std::filesystem::create_symlink(libraryPath_ + suffix, link);
            messages_.clear();
            SetSavePathPresenter([&](const QString&) { return SaveChoice{link, 0}; });
            c->Export();
            ASSERT_EQ(messages_.size(), 1u) << link;
            // LocalizeText gives the expected reason in the current language, so the check holds
            // whatever the language.
            EXPECT_NE(messages_[0].text.find(LocalizeText("výstup by přepsal knihovnu běhů")), std::string::npos)
                << messages_[0].text;
        }
    }
    std::vector<RunSummary> runs;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).List(runs, error)) << error;
    // After all sixteen refused exports the library still opens and holds its one run.
    EXPECT_EQ(runs.size(), 1u);
}

// A large library: every run listed, the newest first, the filter finds one.
TEST_F(RunsWindowTest, TenThousandRunsAreListedSortedAndFiltered)
{
    // One real run gives the copies every column filled in.
    KeepRuns({MadeRun("first", 1.0)});
    {
        // A connection named "fill" of its own, separate from any connection the program opens.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fill");
        db.setDatabaseName(QString::fromStdString(libraryPath_));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec("PRAGMA table_info(runs)"));
        QStringList columns;
        while (q.next())
            if (q.value(1).toString() != "id")
                columns << q.value(1).toString();
        // Copies named "copy", kept a day earlier than the first run.
        QStringList copied = columns;
        // Each copy is named "copy" and given an older kept_at, so "first" stays the newest and
        // tops the list.
        copied.replaceInStrings(QRegularExpression("^name$"), "'copy'");
        copied.replaceInStrings(QRegularExpression("^kept_at$"), "'2000-01-01T00:00:00Z'");
        // Doubles the rows each pass: inserting 1, 2, 4 … 4096 rows reaches 8192. The last pass
        // inserts min(8192, 1808) = 1808, for exactly 10000.
        for (int have = 1; have < 10000; have *= 2)
            ASSERT_TRUE(q.exec(QString("INSERT INTO runs(%1) SELECT %2 FROM runs LIMIT %3")
                                   .arg(columns.join(','), copied.join(','))
                                   .arg(std::min(have, 10000 - have))));
        db.close();
    }
    // The connection is removed only after the block has ended, so no QSqlDatabase object still
    // uses it.
    QSqlDatabase::removeDatabase("fill");

    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Table()->model()->rowCount(), 10000);
    // Newest first, so the only run with a later kept_at comes first.
    EXPECT_EQ(c->Table()->model()->index(0, 0).data().toString(), "first");
    c->findChild<QLineEdit*>("filter")->setText("firs");
    EXPECT_EQ(c->Table()->model()->rowCount(), 1);
}

TEST_F(RunsWindowTest, EnglishTexts)
{
    KeepRuns({MadeRun("a", 1.0)});
    // The language is set in the shared state before the window is built, so the window starts in
    // English.
    state_.languageSetting = "EN";
    MainWindow w(state_);
    // Shown with their mnemonics ("&Runs").
    EXPECT_EQ(w.Runs()->Menu()->title().remove('&'), "Runs");
    EXPECT_EQ(Action(w, "mnukeeprun")->text().remove('&'), "Keep run…");
    EXPECT_EQ(Action(w, "mnucompareruns")->text().remove('&'), "Compare runs…");
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->windowTitle(), "Run comparison");
    EXPECT_EQ(c->Table()->model()->headerData(0, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(TableColumn(*c, 5)[0], "classic");
}

// The message box names a library path holding '": ' and a double quote
// whole, and translates the reason after it.
TEST_F(RunsWindowTest, TheMessageBoxNamesAQuotedLibraryPathWholeInEnglish)
{
    // A folder name containing a double quote followed by ": ", so a path cut at the first quote
    // or colon would be caught.
    const std::string data = dir_.File("d\": a \"b");
    setenv("XDG_DATA_HOME", data.c_str(), 1);
    const std::string path = data + "/Ventrolla/runs.sqlite";
    {
        // Creates a valid library at that path and closes it when the block ends.
        RunLibrary made(path);
        ASSERT_TRUE(made.IsOpen()) << made.OpenMessage();
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "newer");
        db.setDatabaseName(QString::fromStdString(path));
        ASSERT_TRUE(db.open());
        // Writes 99 into SQLite's user_version; the message below expects the newer-program reason
        // for this library.
        ASSERT_TRUE(QSqlQuery(db).exec("PRAGMA user_version = 99"));
        db.close();
    }
    QSqlDatabase::removeDatabase("newer");
    state_.languageSetting = "EN";
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ASSERT_FALSE(messages_.empty());
    const std::string reason = LocalizeText(std::string(kReasonNewerProgram));
    // Ensures the reason has an English text, so the check below really tests the translation.
    EXPECT_NE(reason, std::string(kReasonNewerProgram)) << "not translated";
    // The whole message: the translated lead, the full path in double quotes, a colon and the
    // translated reason.
    EXPECT_EQ(messages_.front().text, LocalizeText(std::string(kLibraryCannotOpen)) + " \"" + path + "\": " + reason);
}

// One unit in the table, its sorting, the readout, the chart and every file,
// whatever unit each run was kept in.
TEST_F(RunsWindowTest, OneUnitThroughoutTheWindowAndItsFiles)
{
    // The scale 315/60 makes the peak power 315 kW.
    KeptRun kw = MadeRun("tuned", 315.0 / 60);   // 315 kW
    // The same curve shape with a peak of 369, kept in horsepower. At 1.341 HP per kW that is
    // 369/1.341 ≈ 275 kW, less than the kW run despite the larger number.
    KeptRun hp = MadeRun("stock", 369.0 / 60);   // 369 HP: 275 kW
    hp.vehicle.unit = PowerUnit::Horsepower;
    const std::vector<int64_t> ids = KeepRuns({kw, hp});
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    c->SelectRuns({ids[0], ids[1]});
    c->SetBaseline(0);
    struct Case {
        const char* unit;
        double factor;  // kW into the unit
    };
    // The factors turn kW into the unit shown; each case checks the table, readout, chart view and
    // files.
    for (const Case& k : {Case{"kW", 1.0}, Case{"HP", 1.341}, Case{"PS", 1.3596216173039}}) {
        SCOPED_TRACE(k.unit);
        c->SetUnit(k.unit);
        const QString unit = QString::fromLatin1(k.unit);
        // The expected text: the kW value converted, one decimal place, and the unit name.
        const auto shown = [&](double kwValue) { return QString::number(kwValue * k.factor, 'f', 1) + ' ' + unit; };
        // The table, sorted by power: 315 kW above 275 kW in any unit.
        c->Table()->sortByColumn(RunsTableModel::MaxPower, Qt::DescendingOrder);
        EXPECT_EQ(TableColumn(*c, 0), (std::vector<std::string>{"tuned", "stock"}));
        EXPECT_EQ(QString::fromStdString(TableColumn(*c, 3)[1]), shown(369.0 / 1.341) + " @ 6000");
        // The readout and the chart's view.
        EXPECT_EQ(c->View().unit, k.unit);
        const QString readout = c->ReadoutText();
        EXPECT_TRUE(readout.contains(shown(315.0))) << readout.toStdString();
        EXPECT_TRUE(readout.contains(shown(369.0 / 1.341))) << readout.toStdString();
        // The readout is HTML, so another unit name directly before '<' would mean a value left in
        // that unit.
        for (const char* other : {"kW", "HP", "PS"})
            if (std::string(other) != k.unit) {
                EXPECT_FALSE(readout.contains(QString(" ") + other + "<")) << other << readout.toStdString();
            }
        // The files: the CSV names the unit, the SVG's legend uses it alone.
        for (const char* file : {"u.csv", "u.svg"}) {
            // Filter 0 for both files: the exports differ only in their extension.
            SetSavePathPresenter([&](const QString&) { return SaveChoice{dir_.File(file), 0}; });
            c->Export();
        }
        const std::string csv = test::ReadText(dir_.File("u.csv"));
        // The CSV header names the chosen unit in every power column and Nm in the torque columns.
        EXPECT_EQ(csv.rfind("rpm,power_" + std::to_string(ids[0]) + "_" + k.unit + ",torque_" + std::to_string(ids[0]) +
                                "_Nm,power_" + std::to_string(ids[1]) + "_" + k.unit,
                            0),
                  0u)
            << csv.substr(0, 120);
        const std::string svg = test::ReadText(dir_.File("u.svg"));
        EXPECT_NE(svg.find(shown(315.0).toStdString() + " @ 6000"), std::string::npos);
        EXPECT_NE(svg.find(shown(369.0 / 1.341).toStdString() + " @ 6000"), std::string::npos);
        for (const char* other : {"kW", "HP", "PS"})
            if (std::string(other) != k.unit) {
                EXPECT_EQ(svg.find(std::string(" ") + other), std::string::npos) << other;
            }
    }
    // The unit box is the same choice.
    auto* box = c->findChild<QComboBox*>("unit");
    ASSERT_NE(box, nullptr);
    // The unit combo shows the last unit set through SetUnit.
    EXPECT_EQ(box->currentText(), "PS");
}

// Tab and Shift+Tab leave the runs table without touching the selection;
// Esc and Ctrl+W close the window.
TEST_F(RunsWindowTest, TheKeyboardLeavesTheTableAndClosesTheWindow)
{
    const std::vector<int64_t> ids = KeepRuns({MadeRun("a", 1.0), MadeRun("b", 1.2)});
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool closes;
    };
    // Tab and Shift+Tab must move focus out of the table; Esc and Ctrl+W must close the window.
    const Case cases[] = {
        {"Tab", Qt::Key_Tab, Qt::NoModifier, false},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier, false},
        {"Esc", Qt::Key_Escape, Qt::NoModifier, true},
        {"Ctrl+W", Qt::Key_W, Qt::ControlModifier, true},
    };
    MainWindow w(state_);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Action(w, "mnucompareruns")->trigger();
        // QPointer turns null once the window object is destroyed, which is how the closing cases
        // are detected.
        QPointer<ComparisonWindow> c = w.Runs()->Comparison();
        ASSERT_NE(c, nullptr);
        c->show();
        c->activateWindow();
        // Keys reach only an active window, so each pass waits for activation.
        ASSERT_TRUE(QTest::qWaitForWindowActive(c));
        c->SelectRuns({ids[0]});
        c->Table()->setFocus();
        QTRY_VERIFY(c->Table()->hasFocus());
        // The key goes to whatever widget has focus, as a user's key would.
        QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k.key), k.modifiers);
        if (k.closes) {
            QTRY_VERIFY(c.isNull());
            continue;
        }
        EXPECT_FALSE(c->Table()->hasFocus());
        ASSERT_EQ(c->View().runs.size(), 1u) << "the selection stays";
        EXPECT_EQ(c->View().runs[0].id, ids[0]);
        c->close();
        // Each pass closes the window and waits until it is gone, so the next trigger opens a new
        // one.
        QTRY_VERIFY(c.isNull());
    }
}

// Deleted runs wait in the library: undo works after the window was closed
// and opened again, and emptying them is a choice of its own.
TEST_F(RunsWindowTest, DeletedRunsComeBackAfterReopeningUntilEmptiedOnPurpose)
{
    const std::vector<int64_t> ids = KeepRuns({MadeRun("a", 1.0), MadeRun("b", 1.2), MadeRun("c", 1.1)});
    MainWindow w(state_);
    // Opens the comparison and wraps it in a QPointer, so the test can tell when a closed window
    // is destroyed.
    const auto open = [&]() {
        Action(w, "mnucompareruns")->trigger();
        return QPointer<ComparisonWindow>(w.Runs()->Comparison());
    };
    QPointer<ComparisonWindow> c = open();
    ASSERT_NE(c, nullptr);
    // Nothing is deleted yet, so neither undo nor emptying is offered.
    EXPECT_FALSE(c->findChild<QWidget*>("undoDelete")->isEnabled());
    EXPECT_FALSE(c->findChild<QWidget*>("emptyDeleted")->isEnabled());
    c->SelectRuns({ids[1]});
    c->DeleteCurrent();
    c->SelectRuns({ids[2]});
    c->DeleteCurrent();
    c->close();
    QTRY_VERIFY(c.isNull());

    c = open();
    ASSERT_NE(c, nullptr);
    // Deleted runs stay hidden after the window is reopened, and undo is still offered.
    EXPECT_EQ(TableColumn(*c, 0), std::vector<std::string>{"a"});
    ASSERT_TRUE(c->findChild<QWidget*>("undoDelete")->isEnabled());
    // Undo brings back the most recently deleted run, c, first.
    c->UndoDelete();
    EXPECT_EQ(TableColumn(*c, 0), (std::vector<std::string>{"c", "a"}));
    EXPECT_TRUE(c->findChild<QWidget*>("undoDelete")->isEnabled()) << "b still waits";

    // Emptying asks; cancelled, nothing happens.
    std::vector<QStringList> offered;
    SetChoicePresenter([&](const QStringList& choices) -> std::optional<QString> {
        offered.push_back(choices);
        return std::nullopt;
    });
    // Emptying asks once; a cancelled question leaves the deleted run and the button as they were.
    c->EmptyDeleted();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_TRUE(c->findChild<QWidget*>("emptyDeleted")->isEnabled());
    SetChoicePresenter([&](const QStringList& choices) -> std::optional<QString> { return choices.front(); });
    c->EmptyDeleted();
    EXPECT_FALSE(c->findChild<QWidget*>("undoDelete")->isEnabled());
    EXPECT_FALSE(c->findChild<QWidget*>("emptyDeleted")->isEnabled());
    // Only b was still waiting, so one run is removed for good.
    EXPECT_TRUE(c->StatusText().contains("Smazané běhy odstraněny natrvalo: 1")) << c->StatusText().toStdString();
    std::vector<RunSummary> deleted;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).ListDeleted(deleted, error)) << error;
    EXPECT_TRUE(deleted.empty());
    EXPECT_TRUE(messages_.empty());
}

// A run keeps its colour and its place when the table is sorted; a filter
// hides rows but keeps their runs compared and the baseline; the filter
// searches the notes, which have a column; cut texts have their tooltip; the
// baseline list stays narrow however long the names.
TEST_F(RunsWindowTest, ColoursSelectionBaselineNotesAndTooltipsSurviveSortingAndFiltering)
{
    // A 150-character name for checking that the baseline combo stays narrow.
    const std::string longName(150, 'x');
    KeptRun a = MadeRun("alpha", 1.0), b = MadeRun("beta", 1.1), l = MadeRun(longName, 1.2);
    a.note = "new plugs";
    // A note of two lines; the filter must also match its second line.
    b.note = "chip tune\nsecond line";
    const std::vector<int64_t> ids = KeepRuns({a, b, l});
    MainWindow w(state_);
    Action(w, "mnucompareruns")->trigger();
    ComparisonWindow* c = w.Runs()->Comparison();
    ASSERT_NE(c, nullptr);
    c->show();
    c->SelectRuns({ids[0], ids[1], ids[2]});
    // The baseline is beta, the second run chosen.
    c->SetBaseline(1);
    // Maps each compared run's id to its colour, so colours can be compared whatever order the
    // runs are in.
    const auto colours = [&]() {
        std::map<int64_t, QRgb> byId;
        for (int i = 0; i < static_cast<int>(c->View().runs.size()); ++i)
            byId[c->View().runs[i].id] = RunColour(c->View(), i).rgb();
        return byId;
    };
    const std::map<int64_t, QRgb> before = colours();
    ASSERT_EQ(before.size(), 3u);
    // Sorts by name, maximum power and column 2, each both ways. Colours, the chosen order and the
    // baseline must not change.
    for (const int column : {0, 3, 2}) {
        for (const Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            c->Table()->sortByColumn(column, order);
            EXPECT_EQ(colours(), before) << column;
            EXPECT_EQ(c->View().runs[0].id, ids[0]) << "the order chosen, not the table's";
            EXPECT_EQ(c->View().runs[c->View().baseline].id, ids[1]);
        }
    }

    // The notes: a column, searched by the filter.
    EXPECT_EQ(c->Table()->model()->headerData(RunsTableModel::Note, Qt::Horizontal).toString(), "Poznámka");
    // "plugs" occurs only in alpha's note, so only alpha's row is shown.
    c->findChild<QLineEdit*>("filter")->setText("plugs");
    EXPECT_EQ(TableColumn(*c, 0), std::vector<std::string>{"alpha"});
    ASSERT_EQ(c->View().runs.size(), 3u) << "hidden runs stay compared";
    EXPECT_EQ(c->View().runs[c->View().baseline].id, ids[1]) << "and the baseline stays";
    // A click on the one row shown changes only what is shown.
    c->Table()->selectionModel()->select(c->Table()->model()->index(0, 0),
                                         QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_EQ(c->View().runs.size(), 3u);
    c->Table()->selectionModel()->clearSelection();
    // Clearing the selection likewise touches only visible rows: alpha leaves, the two hidden runs
    // stay, and beta keeps its colour.
    ASSERT_EQ(c->View().runs.size(), 2u) << "alpha left the comparison, the hidden ones stay";
    EXPECT_EQ(c->View().runs[c->View().baseline].id, ids[1]);
    EXPECT_EQ(colours().at(ids[1]), before.at(ids[1]));
    c->findChild<QLineEdit*>("filter")->setText("second line");
    EXPECT_EQ(TableColumn(*c, 0), std::vector<std::string>{"beta"}) << "a note's later lines count too";
    c->findChild<QLineEdit*>("filter")->clear();
    // With the filter cleared, the two runs still compared show as selected rows.
    EXPECT_EQ(c->Table()->selectionModel()->selectedRows().size(), 2);

    // Tooltips: the whole cell and the note.
    auto* model = c->Table()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QString name = model->index(row, 0).data().toString();
        const QString tip = model->index(row, 0).data(Qt::ToolTipRole).toString();
        // A tooltip starts with the full cell text, and for beta it also holds the note with its
        // line break.
        EXPECT_TRUE(tip.startsWith(name)) << tip.toStdString();
        if (name == "beta") {
            EXPECT_TRUE(tip.contains("chip tune\nsecond line")) << tip.toStdString();
        }
    }

    // The baseline list: the long name cut in the middle, whole in its tooltip, the box narrow.
    auto* baseline = c->findChild<QComboBox*>("baseline");
    ASSERT_NE(baseline, nullptr);
    int longItem = -1;
    // Finds the long name's entry by its tooltip, which holds the whole name.
    for (int i = 0; i < baseline->count(); ++i)
        if (baseline->itemData(i, Qt::ToolTipRole).toString().toStdString() == longName)
            longItem = i;
    ASSERT_GE(longItem, 0);
    // The shown text is cut below 60 characters.
    EXPECT_LT(baseline->itemText(longItem).size(), 60);
    EXPECT_LT(baseline->sizeHint().width(), c->width() / 3);
    EXPECT_LT(baseline->view()->sizeHintForColumn(0), c->width() / 3);
}

// The interval of each difference against the baseline, said in the readout
// in every language; the Model column and the proposed file name too.
TEST_F(RunsWindowTest, TheDifferenceSentenceTheModelAndTheFileNameInEveryLanguage)
{
    KeptRun a = MadeRun("A", 1.0), b = MadeRun("B", 1.1);
    // Both runs become physical runs with a band of ±1 kW around each power value, so the readout
    // can give an interval.
    for (KeptRun* run : {&a, &b}) {
        run->model = "physical";
        run->correction = "eec-80-1269";
        for (const float p : run->curves.power) {
            run->curves.powerLow.push_back(p - 1.0f);
            run->curves.powerHigh.push_back(p + 1.0f);
        }
    }
    const std::vector<int64_t> ids = KeepRuns({a, b});
    struct Case {
        const char* language;
        std::string sentence, model, file;
    };
    // B's peak is 66 kW and A's 60, so the difference is +6.0 kW. Each language also has its own
    // model column text and proposed file name.
    const Case cases[] = {
        {"", "B proti A: nejvyšší výkon +6.0 kW (+4.6 až +7.4, 95 %)", "fyzikální, EHS 80/1269", "porovnani.png"},
        {"EN", "B against A: peak power +6.0 kW (+4.6 to +7.4, 95 %)", "physical, EEC 80/1269", "comparison.png"},
        {"SK", "B oproti A: najvyšší výkon +6.0 kW (+4.6 až +7.4, 95 %)", "fyzikálny, EHS 80/1269", "porovnanie.png"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.language);
        state_.languageSetting = k.language;
        MainWindow w(state_);
        Action(w, "mnucompareruns")->trigger();
        ComparisonWindow* c = w.Runs()->Comparison();
        ASSERT_NE(c, nullptr);
        c->SelectRuns({ids[0], ids[1]});
        c->SetBaseline(0);
        // The readout is HTML, so the expected sentence is escaped the same way before the search.
        EXPECT_TRUE(c->ReadoutText().contains(QString::fromStdString(k.sentence).toHtmlEscaped()))
            << c->ReadoutText().toStdString();
        EXPECT_EQ(TableColumn(*c, RunsTableModel::Model)[0], k.model);
        QString proposed;
        // Records the path proposed to the dialog and returns a default SaveChoice.
        SetSavePathPresenter([&](const QString& p) {
            proposed = p;
            return SaveChoice{};
        });
        c->Export();
        EXPECT_TRUE(proposed.endsWith("/" + QString::fromStdString(k.file))) << proposed.toStdString();
        // Closes the comparison before the window for the next language is built.
        c->close();
    }
}

}  // namespace
}  // namespace ventrolla
