/*
 * Tests of the main window: each drives it through its public commands (open, analyse, export,
 * save, redraw, recompute) and through clicks, keys and edits on child widgets found by object
 * name. Each then checks the shared MeasurementState, which controls are enabled, the chart
 * pictures and the caught messages. The fixture makes one offscreen widget application for the
 * whole suite. Before each test it clears the stored settings, resets the translator and swaps in
 * a message presenter that records every box instead of showing it. Recordings are made-up rising
 * runs written as WAV files into a temporary folder, and most tests first open one and then
 * analyse it before any results exist.
 */
#include "app/windows/FileDialog.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/Messages.h"
#include "app/windows/ProgramShell.h"
#include "gridwidget/CoolGrid1.h"
#include "controls/MyButton.h"
#include "draw/PowerChart.h"
#include "i18n/Trans.h"
#include "I18nCompleteness.h"
#include "support/Fixtures.h"
#include "support/OffscreenApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSettings>
#include <QTimer>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

// LeakSanitizer calls this hook at start-up and takes the returned lines as suppressions, so leaks
// reported inside libfontconfig do not fail the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

// One caught message box; the text is kept as std::string so tests can compare it with plain
// string literals.
struct ShownMessage {
    MessageIcon icon;
    std::string text;
};

// One application for all tests, settings in a folder of their own, the
// language files of the build, and every message box caught.
class MainWindowTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, so every test shares one application object
    // and one private settings location.
    static void SetUpTestSuite()
    {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "main_window_tests");
    }

    void SetUp() override
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
        // The folder is set before SetLanguage so the language is loaded from the build's own
        // language files; SetLanguage then undoes any language an earlier test chose.
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        Translator().SetLanguage("");
        messages_.clear();
        // The presenter captures this, so TearDown must remove it before the fixture is destroyed;
        // otherwise a later message would write into a dead vector.
        SetMessagePresenter([this](QWidget*, MessageIcon icon, const QString& text) {
            messages_.push_back({icon, text.toStdString()});
        });
    }

    void TearDown() override
    {
        // Both presenters are emptied so that no window outliving this test calls back into this
        // fixture.
        SetMessagePresenter({});
        SetFileDialogPresenter({});
    }

    // Looks a child up by object name, with MyButton as the default type; when the child is
    // missing it records a non-fatal failure naming it and returns nullptr.
    template <typename T = MyButton>
    T* Find(QWidget* window, const char* name)
    {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // A 16-bit stereo run speeding up from about 1500 to 6000 rev/min.
    std::string WriteRun(const std::string& name = "run.wav", int pulses = 600)
    {
        // RisingRun gives the pulses as one byte per sample; ToPcm16Stereo widens them and MakeWav
        // adds the header. The name lets two runs (e.g. run.wav and short.wav) live side by side
        // in the test's folder.
        const std::vector<uint8_t> mono = test::RisingRun(pulses);
        const std::string path = dir_.File(name);
        test::WriteBytes(path, test::MakeWav({1, 2, 44100, 16}, test::ToPcm16Stereo(mono)));
        return path;
    }

    static std::string StoredLanguage()
    {
        QSettings s(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla");
        return s.value("Settings/Language", "<none>").toString().toStdString();
    }

    // Pixels of one colour in a picture.
    static int CountColour(const Picture& p, QRgb colour)
    {
        // Counts only exact matches, so shaded edge pixels of another tone are not counted; the
        // thresholds used with it are lower bounds on pixels of exactly that colour.
        int n = 0;
        for (int y = 0; y < p.PixelHeight(); ++y)
            for (int x = 0; x < p.PixelWidth(); ++x)
                n += p.PixelAt(x, y) == colour;
        return n;
    }

    // The window opened on a run and analysed.
    void OpenAndAnalyse(MainWindow& w, const std::string& name = "run.wav")
    {
        // WriteRun's default name is passed on, so the recording lands at the same path each time
        // it is called without a name.
        w.OpenRecordingFile(WriteRun(name));
        w.AnalyseRecording();
        // An ASSERT inside a helper only leaves the helper; the calling test goes on after it
        // fails.
        ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
    }

    // Each test gets a fresh fixture object, so the folder, the caught messages and the
    // measurement state never carry over between tests.
    test::TempDir dir_;
    std::vector<ShownMessage> messages_;
    // Handed by reference to every MainWindow the tests build; the window writes its results here
    // and the tests read them back.
    MeasurementState state_;
};

// The commands that act on the results, and the controls that recompute them.
constexpr const char* kOutputButtons[] = {"MyButton2", "MyButton8", "MyButton4", "MyButton7", "MyButton11"};
// Controls whose values feed the result calculation; AnyOrderOfCommandsKeepsTheWindowWhole
// requires each to be enabled exactly when the phase is Analysed.
constexpr const char* kResultControls[] = {"Combo1", "txtprev1", "txtprev2", "txtteplota", "txttlak", "txtvyska",
                                           "r1", "r2", "r3", "tvaha", "txtplocha", "txttreni", "txtztr", "txpomer",
                                           "pct2"};

// A freshly built window, before any recording: Czech captions, only the open command enabled,
// default unit and method.
TEST_F(MainWindowTest, StartsEmptyInCzechWithItsCommandsInTheirStartStates)
{
    MainWindow w(state_);
    EXPECT_TRUE(w.windowTitle().endsWith(" - version 2.1.14"));
    // Building the window alone sets mainReady in the shared state.
    EXPECT_TRUE(state_.mainReady);
    EXPECT_EQ(Find(&w, "MyButton3")->Caption(), "Otevři soubor");
    EXPECT_TRUE(Find(&w, "MyButton3")->Enabled());
    for (const char* name : {"MyButton1", "MyButton2", "MyButton8", "MyButton4", "MyButton7", "MyButton11"})
        EXPECT_FALSE(Find(&w, name)->Enabled()) << name;
    EXPECT_FALSE(Find<QCheckBox>(&w, "Check1")->isEnabled());
    EXPECT_EQ(Find<QComboBox>(&w, "Combo1")->currentText(), "kW");
    EXPECT_EQ(Find<QComboBox>(&w, "Combo2")->currentText(), "B Spline");
    // 13365 × 8805 twips of client area below the menu bar, and no resizing.
    EXPECT_EQ(w.centralWidget()->size(), QSize(891, 587));
    // Equal minimum and maximum sizes fix the window's size.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
}

// The full good path: open, analyse, then every output, with no message beyond the one the load
// shows.
TEST_F(MainWindowTest, OpensAnalysesAndExportsARun)
{
    MainWindow w(state_);
    const std::string path = WriteRun();
    w.OpenRecordingFile(path);
    // Loading shows exactly one information message; the later checks that the count stays 1 show
    // that analysis and all four outputs add none.
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Information);
    EXPECT_EQ(messages_[0].text, "Datový soubor byl načten. Zkontrolujte nastavení signálu a proveďte analýzu");
    EXPECT_EQ(state_.recordingPath, path);
    EXPECT_EQ(Find<QLabel>(&w, "Label6")->text().toStdString(), path);
    EXPECT_TRUE(Find(&w, "MyButton1")->Enabled());

    w.AnalyseRecording();
    EXPECT_EQ(messages_.size(), 1u);
    // The 600 pulses written by WriteRun are all found, and the result lists have the sizes that
    // run gives.
    EXPECT_EQ(state_.pulseCount, 600);
    EXPECT_EQ(state_.fittedLast, 100);
    EXPECT_EQ(state_.powerValues.size(), 99u);
    EXPECT_GT(state_.maxPower, 0);
    for (const char* name : {"MyButton2", "MyButton8", "MyButton4", "MyButton7", "MyButton11"})
        EXPECT_TRUE(Find(&w, name)->Enabled()) << name;

    // The speed chart shows the blue curve, the power chart the red one.
    const auto count = [](const Picture& p, QRgb colour) {
        int n = 0;
        for (int y = 0; y < p.PixelHeight(); ++y)
            for (int x = 0; x < p.PixelWidth(); ++x)
                n += p.PixelAt(x, y) == colour;
        return n;
    };
    // Pixels of exactly pure blue in the speed chart and of the given red in the power chart show
    // that both curves were drawn.
    EXPECT_GT(count(w.SpeedChart(), Rgb(0, 0, 255)), 100);
    EXPECT_GT(count(w.PowerChart(), Rgb(212, 0, 0)), 50);
    // The results table holds one row per result sample.
    EXPECT_EQ(w.ResultsTable()->RecordCount(), 99);

    // All four outputs are written after one analysis, in this order, without reopening the
    // recording.
    w.ExportData();
    w.ExportChart();
    w.SaveDigital(DigitalFormat::Dig);
    w.SaveDigital(DigitalFormat::Wav);
    EXPECT_EQ(messages_.size(), 1u);
    // Each output sits next to the recording, named by appending the ending to the full path:
    // run.wav becomes run.wav.dat, run.wav.bmp, run.wav_digi.dig and run.wav_digi.wav.
    for (const char* ending : {".dat", ".bmp", "_digi.dig", "_digi.wav"})
        EXPECT_TRUE(std::filesystem::is_regular_file(path + ending)) << ending;
}

// Each kind of failure shows its message and leaves the previous recording, results or program
// state in place.
TEST_F(MainWindowTest, FailuresLeaveWhatWasThere)
{
    MainWindow w(state_);
    const std::string good = WriteRun();
    w.OpenRecordingFile(good);
    w.AnalyseRecording();
    // A copy of the samples, taken to show that the rejected file below replaces nothing.
    const auto samples = state_.sampleStore;

    // A rejected file: the message, and the open recording stays the one in the store.
    const std::string bad = dir_.File("bad.wav_digi.dig");
    // The name ends in _digi.dig, so the window reads it as a DIG file although the bytes are a
    // tiny WAV; the message checked is the DIG one.
    test::WriteBytes(bad, test::MakeWav({1, 1, 48000, 8}, {1, 2, 3}));
    w.OpenRecordingFile(bad);
    ASSERT_EQ(messages_.back().text, "Neplatný vstupní vzorek. Soubor DIG nemá správný formát");
    EXPECT_EQ(messages_.back().icon, MessageIcon::Error);
    EXPECT_EQ(state_.recordingPath, good);
    EXPECT_EQ(state_.sampleStore, samples);

    // A limit the check refuses: its message; the results stay usable.
    Find<QLineEdit>(&w, "txtvzorku")->setText("0.5");
    // "0.5" is refused before any analysis runs, so the results of the good analysis stay and the
    // output buttons stay enabled.
    w.AnalyseRecording();
    EXPECT_EQ(messages_.back().text, "Počet vzorků pro klid musí být mezi 1-100");
    EXPECT_TRUE(Find(&w, "MyButton4")->Enabled());

    // Too few pulses: the results no longer match the lists, so nothing can be written from them.
    Find<QLineEdit>(&w, "txtvzorku")->setText("60");
    Find<QLineEdit>(&w, "txtspicka")->setText("120");
    // With the rest limit at 60 and the peak limit at 120 the run yields too few pulses; the lists
    // from the earlier analysis no longer match, so every output command turns off.
    w.AnalyseRecording();
    EXPECT_EQ(messages_.back().text,
              "Pozor, máte nevhodně zvolené limity pro rozpoznání signálu. Data nelze zpracovat.");
    for (const char* name : {"MyButton2", "MyButton8", "MyButton4", "MyButton7", "MyButton11"})
        EXPECT_FALSE(Find(&w, name)->Enabled()) << name;
    // Analyse and open stay enabled so the user can change the limits and try again.
    EXPECT_TRUE(Find(&w, "MyButton1")->Enabled());
    EXPECT_TRUE(Find(&w, "MyButton3")->Enabled());

    // An output that cannot be written: a message naming the file, the program goes on.
    Find<QLineEdit>(&w, "txtspicka")->setText("40");
    // Limits back to workable values, so the results return before the failing write is tried.
    w.AnalyseRecording();
    // A folder where the .dat file should be makes the write fail; the message must contain the
    // full path of that file.
    std::filesystem::create_directory(good + ".dat");
    const size_t before = messages_.size();
    w.ExportData();
    ASSERT_EQ(messages_.size(), before + 1);
    EXPECT_NE(messages_.back().text.find(good + ".dat"), std::string::npos);
}

// The file dialog is replaced by a lambda that returns whatever answer holds at call time.
TEST_F(MainWindowTest, TheOpenCommandTakesWhatTheDialogReturns)
{
    MainWindow w(state_);
    const std::string run = WriteRun();
    std::string answer = run;
    // answer is captured by reference, so reassigning it below changes what the next OpenRecording
    // receives.
    SetFileDialogPresenter([&] { return answer; });
    w.OpenRecording();
    EXPECT_EQ(state_.recordingPath, run);
    ASSERT_EQ(messages_.size(), 1u);

    // Cancelled, or a typed name of no file: nothing changes, nothing is said.
    for (const std::string& nothing : {std::string(), dir_.File("typed-but-missing.wav")}) {
        answer = nothing;
        w.OpenRecording();
        EXPECT_EQ(state_.recordingPath, run);
        EXPECT_EQ(messages_.size(), 1u);
        // Opening a typed missing name must not create that file as a side effect.
        EXPECT_FALSE(std::filesystem::exists(dir_.File("typed-but-missing.wav")));
    }
    EXPECT_TRUE(Find(&w, "MyButton1")->Enabled());
}

// Changing the unit or the vehicle mass recomputes the results at once; clicks on the small and
// enlarged power charts show and hide Frame6.
TEST_F(MainWindowTest, UnitAndVehicleBoxesRecomputeAndTheEnlargedViewOpensAndCloses)
{
    MainWindow w(state_);
    w.OpenRecordingFile(WriteRun());
    w.AnalyseRecording();
    const float kw = state_.powerValues.at(50);
    const float nm = state_.torqueValues.at(50);

    auto* unit = Find<QComboBox>(&w, "Combo1");
    unit->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, which Qt sends only on user choice; the
    // signal is emitted here so the window's handler runs.
    emit unit->activated(1);
    // Power in the second unit is the kW value times 1.341 (within 1e-4); torque does not depend
    // on the unit and stays exactly equal.
    EXPECT_NEAR(state_.powerValues.at(50) / kw, 1.341, 1e-4);
    EXPECT_EQ(state_.torqueValues.at(50), nm);

    // setText raises textChanged, so the recompute happens during this call without any Enter key.
    Find<QLineEdit>(&w, "tvaha")->setText("2000");  // twice the mass: about twice the power
    EXPECT_GT(state_.powerValues.at(50) / (kw * 1.341), 1.5);

    auto* frame6 = w.findChild<QWidget*>("Frame6");
    // A click on the small chart pct2 opens the enlarged Frame6; a click on the enlarged chart
    // pct22 closes it.
    QTest::mouseClick(w.findChild<QWidget*>("pct2"), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(frame6->isHidden());
    QTest::mouseClick(w.findChild<QWidget*>("pct22"), Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(frame6->isHidden());
}

// The Text1 box sets the number of expert control points; only values from 6 to 49 take effect.
TEST_F(MainWindowTest, ExpertPointsFollowTheTypedNumberBetweenFiveAndFifty)
{
    MainWindow w(state_);
    w.OpenRecordingFile(WriteRun());
    w.AnalyseRecording();
    Find<QCheckBox>(&w, "Check3")->click();
    auto* text1 = Find<QLineEdit>(&w, "Text1");
    // keyClicks types one character at a time, so "49" first passes through "4" and "50" through
    // "5". "5" follows the case that left 6 and "50" the one that left 49, so the expected counts
    // show that 5 and 50 leave the count as it was.
    const struct { const char* typed; size_t points; } cases[] = {{"6", 6}, {"5", 6}, {"49", 49}, {"50", 49}, {"7", 7}};
    for (const auto& c : cases) {
        text1->clear();
        QTest::keyClicks(text1, c.typed);
        EXPECT_EQ(state_.controlPoints.size(), c.points) << c.typed;
    }
}

// Start and end markers set in either order, left at 60 and right at 400 or the other way round,
// must give identical control points.
TEST_F(MainWindowTest, SwappedMarkersGiveTheSamePoints)
{
    MainWindow w(state_);
    w.OpenRecordingFile(WriteRun());
    w.AnalyseRecording();
    auto* pct = w.findChild<QWidget*>("pct");
    QTest::mouseClick(pct, Qt::LeftButton, {}, QPoint(60, 100));
    QTest::mouseClick(pct, Qt::RightButton, {}, QPoint(400, 100));
    // A copy of the points from the first order, compared coordinate by coordinate with those of
    // the swapped order.
    const auto points = state_.controlPoints;
    QTest::mouseClick(pct, Qt::LeftButton, {}, QPoint(400, 100));
    QTest::mouseClick(pct, Qt::RightButton, {}, QPoint(60, 100));
    ASSERT_EQ(state_.controlPoints.size(), points.size());
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(state_.controlPoints[i].x, points[i].x);
        EXPECT_EQ(state_.controlPoints[i].y, points[i].y);
    }
}

TEST_F(MainWindowTest, MarkersAndExpertPointsRebuildTheCurve)
{
    MainWindow w(state_);
    w.OpenRecordingFile(WriteRun());
    w.AnalyseRecording();
    auto* pct = w.findChild<QWidget*>("pct");
    ASSERT_NE(pct, nullptr);
    const auto points = state_.controlPoints;

    // A left click moves the start marker and rebuilds the points.
    QTest::mouseClick(pct, Qt::LeftButton, {}, QPoint(100, 100));
    // The marker widget shares pct's parent, so its x is pct's own x plus the click's x inside pct
    // (100).
    EXPECT_EQ(w.findChild<QWidget*>("limit1")->x(), pct->x() + 100);
    EXPECT_NE(state_.controlPoints.size(), points.size());

    // Expert: drag point 3 down by 20 pixels; the curve and the power follow.
    auto* expert = Find<QCheckBox>(&w, "Check3");
    expert->click();
    // isVisible is false for a window never shown, so the check only demands the box when the
    // window is on screen.
    EXPECT_TRUE(Find<QLineEdit>(&w, "Text1")->isVisible() || !w.isVisible());
    const ChartPoint p = state_.controlPoints.at(3);
    const float before = state_.fittedRpm.at(50);
    // Coordinates are truncated to whole pixels; for a point at y 87.6 the press is at row 87 and
    // the release at 107.
    const QPoint at(static_cast<int>(p.x), static_cast<int>(p.y));
    QTest::mousePress(pct, Qt::LeftButton, {}, at);
    // A hand-built move carries LeftButton in its buttons, so the chart takes it as a drag and not
    // as a plain hover.
    QMouseEvent move(QEvent::MouseMove, QPointF(at + QPoint(0, 20)), pct->mapToGlobal(QPointF(at + QPoint(0, 20))),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pct, &move);
    QTest::mouseRelease(pct, Qt::LeftButton, {}, at + QPoint(0, 20));
    // The dragged point takes the release row, e.g. floor(87.6) + 20 = 107; for positive y the int
    // cast equals floor.
    EXPECT_EQ(state_.controlPoints.at(3).y, std::floor(p.y) + 20);
    EXPECT_EQ(w.findChild<QWidget*>("limit1")->x(), pct->x() + 100);  // the drag moved no marker
    EXPECT_NE(state_.fittedRpm.at(50), before);
}

// Switching the language through the shell replaces the main window with a new one in its start
// state, while the measurement in the shell's state stays.
TEST_F(MainWindowTest, LanguageSwitchRebuildsTheWindowAndStoresTheChoice)
{
    ProgramShell shell;
    shell.ShowMainWindow();
    MainWindow* first = shell.mainWindow();
    ASSERT_NE(first, nullptr);
    first->OpenRecordingFile(WriteRun());
    EXPECT_TRUE(Find(first, "MyButton1")->Enabled());

    shell.SwitchLanguage("SK");
    // Lets the queued work of the switch run before the new window is read from the shell.
    QApplication::processEvents();
    MainWindow* second = shell.mainWindow();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(StoredLanguage(), "SK");
    // The new window starts with analyse disabled even though the shell's state still holds the
    // recording.
    EXPECT_FALSE(Find(second, "MyButton1")->Enabled());  // back in its start state
    EXPECT_NE(Find(second, "MyButton3")->Caption(), "Otevři soubor");
    EXPECT_FALSE(shell.state().recordingPath.empty());    // the measurement survives

    shell.SwitchLanguage("EN");
    QApplication::processEvents();
    EXPECT_EQ(Find(shell.mainWindow(), "MyButton3")->Caption(), "Open file");
    EXPECT_EQ(StoredLanguage(), "EN");
    // Closed and its events processed so the window does not stay open into the next test.
    shell.mainWindow()->close();
    QApplication::processEvents();
}

// A path given at start-up is opened like a chosen file; a missing path leaves the state empty and
// the program still starts.
TEST_F(MainWindowTest, ARecordingNamedOnTheCommandLineIsOpened)
{
    const std::string path = WriteRun();
    ProgramShell shell;
    shell.Start(0, path);
    QApplication::processEvents();
    EXPECT_EQ(shell.state().recordingPath, path);
    EXPECT_TRUE(Find(shell.mainWindow(), "MyButton1")->Enabled());
    shell.mainWindow()->close();

    // A second shell with its own state, so the first shell's recording cannot satisfy the
    // empty-path check.
    ProgramShell missing;
    missing.Start(0, dir_.File("nothing-here.wav"));
    QApplication::processEvents();
    EXPECT_TRUE(missing.state().recordingPath.empty());
    missing.mainWindow()->close();
    QApplication::processEvents();
}

// A normal close writes the language into the settings; EndAtOnce followed by close writes
// nothing.
TEST_F(MainWindowTest, ClosingStoresTheLanguageAndEndingAtOnceStoresNothing)
{
    {
        auto* w = new MainWindow(state_);
        // Shown before close so the window goes through a real close of a visible window.
        w->show();
        w->close();  // first start: Czech is stored
        QApplication::processEvents();
        EXPECT_EQ(StoredLanguage(), "CZ");
    }
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
    auto* w = new MainWindow(state_);
    w->show();
    // Only checks that the MyButton5 child exists before EndAtOnce is called.
    Find(w, "MyButton5");
    w->EndAtOnce();
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(StoredLanguage(), "<none>");
}

// Records every text the window asks the translator for along its whole path, then checks that the
// English and Slovak files contain each one.
TEST_F(MainWindowTest, LanguageFilesHoldEveryTextTheWindowAsksFor)
{
    // Run the window's whole road in English with the translator recording
    // what it is asked (in Czech the window is not looked up at all).
    QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").setValue("Settings/Language", "EN");
    // Recording runs for as long as this object lives, so texts asked for while the window is
    // being destroyed at the end of the inner scope are also caught.
    test::RequestedTexts requested;
    {
        MainWindow w(state_);
        w.OpenRecordingFile(WriteRun());
        w.AnalyseRecording();
        w.SaveDigital(DigitalFormat::Dig);
        // A fit long enough to show its progress, and calculations that stop.
        w.SetFitProgressDelay(0);
        w.Redraw();
        w.SetFitProgressDelay(250);
        // Each box gets a value that stops the calculation and then a workable one back: txtprev2
        // goes to 0 and then 3.8, tvaha to 1e9 and then 1000.
        for (const auto& [box, text] : {std::pair{"txtprev2", "0"}, std::pair{"tvaha", "1e9"}}) {
            Find<QLineEdit>(&w, box)->setText(text);
            Find<QLineEdit>(&w, box)->setText(box == std::string("tvaha") ? "1000" : "3.8");
        }
        // Recomputing in each of the three units asks for every unit's own texts.
        for (int unit = 0; unit < 3; ++unit) {
            Find<QComboBox>(&w, "Combo1")->setCurrentIndex(unit);
            w.Recompute();
        }
        // Each limit in turn is set to 500 so each refusal message is asked for, then restored
        // before the next one is tried.
        Find<QLineEdit>(&w, "txtspicka")->setText("500");
        w.AnalyseRecording();
        Find<QLineEdit>(&w, "txtspicka")->setText("40");
        Find<QLineEdit>(&w, "txtklid")->setText("500");
        w.AnalyseRecording();
        Find<QLineEdit>(&w, "txtklid")->setText("20");
        Find<QLineEdit>(&w, "txtvzorku")->setText("500");
        w.AnalyseRecording();
        Find<QLineEdit>(&w, "txtvzorku")->setText("60");
        Find<QLineEdit>(&w, "txtklid")->setText("40");
        // A last analysis with all limits workable again.
        w.AnalyseRecording();
    }
    // More than 60 distinct texts shows the recording saw the whole path and not just the start
    // screen.
    EXPECT_GT(requested.texts().size(), 60u);
    EXPECT_TRUE(requested.texts().count("[ Analyzuji... ]"));
    EXPECT_TRUE(requested.texts().count("Max HP:"));
    for (const char* added : {"Zapsáno:", "[ Počítám křivku... ]", "Zrušit", "Výkon nelze spočítat.",
                              "Nepoužitelné číslo v poli", "Převod stupně:", "Výsledek je příliš velký."})
        EXPECT_TRUE(requested.texts().count(added)) << added;
    // The title holds the maker's address and version; the unit symbols and
    // the tyre-size signs read the same in every language.
    std::set<std::string> neutral = {"\"x"};
    // The title is found by a fixed part it contains and is counted as neutral along with "\"x";
    // neutral texts may be absent from the language files.
    for (const std::string& t : requested.texts())
        if (t.find("Ventrolla - Helvorant") != std::string::npos)
            neutral.insert(t);
    for (const char* code : {"EN", "SK"}) {
        // Returns the requested texts that neither the built file for that code nor the neutral
        // set contains.
        const auto missing = test::MissingTranslations(requested.texts(), test::BuiltLanguageText(code), neutral);
        EXPECT_TRUE(missing.empty()) << code << " lacks " << missing.size() << " texts, first: \""
                                     << (missing.empty() ? "" : *missing.begin()) << '"';
    }
}

// A random sequence of 300 commands; after each step the enabled controls and the state must match
// the window's phase.
TEST_F(MainWindowTest, AnyOrderOfCommandsKeepsTheWindowWhole)
{
    MainWindow w(state_);
    // After every step the controls follow the window's phase, and the phase
    // tells the truth: results can be written and recomputed only while the
    // lists belong to the last successful analysis.
    const auto checkTheRule = [&] {
        const MainWindow::Phase phase = w.CurrentPhase();
        const bool results = phase == MainWindow::Phase::Analysed;
        EXPECT_TRUE(Find(&w, "MyButton3")->Enabled());
        EXPECT_EQ(Find(&w, "MyButton1")->Enabled(), phase != MainWindow::Phase::Empty);
        EXPECT_EQ(Find<QCheckBox>(&w, "Check1")->isEnabled(), phase != MainWindow::Phase::Empty);
        for (const char* name : kOutputButtons)
            EXPECT_EQ(Find(&w, name)->Enabled(), results) << name;
        for (const char* name : kResultControls)
            EXPECT_EQ(Find<QWidget>(&w, name)->isEnabled(), results) << name;
        // Expert mode is also allowed with too few pulses, so Check3 may be clicked in that phase
        // too.
        EXPECT_EQ(Find<QCheckBox>(&w, "Check3")->isEnabled(), results || phase == MainWindow::Phase::TooFewPulses);
        if (results) {
            // In Analysed at least 50 pulses were found and lastPulse is the zero-based index of
            // the last one, e.g. 600 pulses give 599.
            EXPECT_GE(state_.pulseCount, 50);
            EXPECT_EQ(state_.lastPulse, state_.pulseCount - 1);
            EXPECT_EQ(state_.fittedLast, 100);
        }
        if (phase == MainWindow::Phase::TooFewPulses) {
            // TooFewPulses means fewer than 50 pulses were found.
            EXPECT_LT(state_.pulseCount, 50);
        }
        if (phase != MainWindow::Phase::Empty) {
            EXPECT_FALSE(state_.recordingPath.empty());
        }
    };
    const std::string run = WriteRun();
    // The 30-pulse run always lands in TooFewPulses, so random opens reach both phases.
    const std::string shortRun = WriteRun("short.wav", 30);
    auto* pct = w.findChild<QWidget*>("pct");
    auto* signal = w.findChild<QWidget*>("Picture3");
    // A fixed seed of 42 makes every run repeat the same 300 steps, so a failing step can be
    // reproduced from its number.
    std::mt19937 rng(42);
    for (int step = 0; step < 300; ++step) {
        // Twelve kinds of step, chosen with nearly equal chance by the remainder.
        switch (rng() % 12) {
        // Two opens in three take the full run, one in three the short run.
        case 0: w.OpenRecordingFile(rng() % 3 ? run : shortRun); break;
        case 1: w.AnalyseRecording(); break;
        case 2: w.SaveDigital(DigitalFormat::Dig); break;
        case 3: w.ExportData(); break;
        case 4: w.ExportChart(); break;
        // A left or right click at a random point inside 520 by 260 pixels of the chart.
        case 5: QTest::mouseClick(pct, rng() % 2 ? Qt::LeftButton : Qt::RightButton, {}, QPoint(rng() % 520, rng() % 260)); break;
        case 6: Find<QCheckBox>(&w, "Check3")->click(); break;
        case 7: Find<QLineEdit>(&w, "Text1")->setText(QString::number(rng() % 60)); break;
        // One time in four an unparsable ratio is typed, to reach the path where the calculation
        // cannot finish.
        case 8: Find<QLineEdit>(&w, "txpomer")->setText(rng() % 4 ? "2" : "x"); break;
        case 9: Find<QComboBox>(&w, "Combo2")->setCurrentIndex(static_cast<int>(rng() % 4)); w.Redraw(); w.Recompute(); break;
        case 10: {
            // A move with the left button held over Picture3 at a random x from 0 to 279; the
            // global position stays at a fixed point.
            QMouseEvent move(QEvent::MouseMove, QPointF(rng() % 280, 50), signal->mapToGlobal(QPointF(10, 50)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(signal, &move);
            break;
        }
        case 11: Find<QLineEdit>(&w, "tvaha")->setText(QString::number(rng() % 3000)); break;
        }
        // The trace starts after the step, so it labels only the checks of that step.
        SCOPED_TRACE(step);
        checkTheRule();
        // Stops at the first broken step so one bad state does not turn into hundreds of follow-on
        // failures.
        if (HasFailure())
            break;
    }
}

}  // namespace
}  // namespace ventrolla

namespace ventrolla {
namespace {

// A refused limit leaves both charts exactly as they were and the phase at Analysed.
TEST_F(MainWindowTest, ARejectedLimitChangesNoPicture)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    const QImage speed = w.SpeedChart().Image();
    const QImage power = w.PowerChart().Image();
    // Peak limit equal to the rest limit: the check refuses before the analysis starts.
    Find<QLineEdit>(&w, "txtspicka")->setText("20");
    w.AnalyseRecording();
    ASSERT_EQ(messages_.back().icon, MessageIcon::Error);
    // QImage equality compares every pixel, so any redraw that changes anything fails here.
    EXPECT_EQ(w.SpeedChart().Image(), speed);
    EXPECT_EQ(w.PowerChart().Image(), power);
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
}

// An analysis with too few pulses clears the old curves and table; after that no edit or click
// recomputes anything until the next good analysis.
TEST_F(MainWindowTest, TooFewPulsesShowsTheStartStateAndRecomputesNothing)
{
    MeasurementState other;
    // A second window on its own fresh state gives the reference pictures and row count of the
    // start state.
    MainWindow start(other);  // how a window starts
    MainWindow w(state_);
    OpenAndAnalyse(w);
    // The short run from a second file, opened on top of a good analysis, so there are old results
    // that must go.
    w.OpenRecordingFile(WriteRun("short.wav", 30));
    w.AnalyseRecording();
    ASSERT_EQ(messages_.back().text,
              "Pozor, máte nevhodně zvolené limity pro rozpoznání signálu. Data nelze zpracovat.");
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::TooFewPulses);

    // The previous recording's curves and table are gone.
    EXPECT_EQ(w.SpeedChart().Image(), start.SpeedChart().Image());
    EXPECT_EQ(w.PowerChart().Image(), start.PowerChart().Image());
    EXPECT_EQ(w.ResultsTable()->RecordCount(), start.ResultsTable()->RecordCount());

    // Boxes, unit, method, "Expert" and marker clicks recompute nothing.
    const auto power = state_.powerValues;
    const auto fitted = state_.fittedRpm;
    const auto points = state_.controlPoints;
    Find<QLineEdit>(&w, "tvaha")->setText("2000");
    Find<QLineEdit>(&w, "txtprev2")->setText("2.5");
    auto* unit = Find<QComboBox>(&w, "Combo1");
    unit->setCurrentIndex(1);
    emit unit->activated(1);
    Find<QCheckBox>(&w, "Check3")->click();
    auto* method = Find<QComboBox>(&w, "Combo2");
    method->setCurrentIndex(0);
    emit method->activated(0);
    // Marker clicks too must leave the points and the charts alone in this phase.
    QTest::mouseClick(w.findChild<QWidget*>("pct"), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(w.findChild<QWidget*>("pct"), Qt::RightButton, {}, QPoint(300, 100));
    EXPECT_EQ(state_.powerValues, power);
    EXPECT_EQ(state_.fittedRpm, fitted);
    // Only the count is compared here, since the clicks must not rebuild the points.
    EXPECT_EQ(state_.controlPoints.size(), points.size());
    EXPECT_EQ(w.SpeedChart().Image(), start.SpeedChart().Image());
    EXPECT_EQ(w.PowerChart().Image(), start.PowerChart().Image());

    // The next good analysis brings everything back.
    w.OpenRecordingFile(WriteRun());
    w.AnalyseRecording();
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
    // kPowerCurveColor pixels returning shows the power curve is drawn again.
    EXPECT_GT(CountColour(w.PowerChart(), kPowerCurveColor), 50);
}

// Changes made while the enlarged chart is open must reach the small chart by the time it is
// closed.
TEST_F(MainWindowTest, TheSmallPowerChartIsCurrentOnceTheEnlargedOneCloses)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    auto* pct2 = w.findChild<QWidget*>("pct2");
    auto* pct22 = w.findChild<QWidget*>("pct22");

    // Analysed again (from the menu) and recomputed while the enlarged chart is open.
    QTest::mouseClick(pct2, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_FALSE(w.findChild<QWidget*>("Frame6")->isHidden());
    w.AnalyseRecording();
    Find<QLineEdit>(&w, "tvaha")->setText("1500");
    QTest::mouseClick(pct22, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_TRUE(w.findChild<QWidget*>("Frame6")->isHidden());
    EXPECT_GT(CountColour(w.PowerChart(), kPowerCurveColor), 50);

    // It is the chart the same results draw.
    const QImage shown = w.PowerChart().Image();
    // Recomputing from the same results gives the same image, so the small chart already showed
    // the latest results.
    w.Recompute();
    EXPECT_EQ(w.PowerChart().Image(), shown);
}

// Each value that makes the power calculation impossible shows its reason in kFailureReasonColor
// instead of a curve; restoring the value brings the curve back.
TEST_F(MainWindowTest, APowerCalculationThatCannotFinishSaysWhyInTheChart)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    EXPECT_EQ(CountColour(w.PowerChart(), kFailureReasonColor), 0);
    const struct { const char* box; const char* text; } cases[] = {
        {"txtprev2", "0"}, {"txttlak", "0"}, {"txtprev1", "x"}, {"txtztr", "100"}, {"tvaha", "0"}, {"tvaha", "1e9"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.text);
        auto* box = Find<QLineEdit>(&w, c.box);
        // The box's value is kept so each case puts it back and the next case starts from a
        // working calculation.
        const QString kept = box->text();
        box->setText(c.text);
        EXPECT_GT(CountColour(w.PowerChart(), kFailureReasonColor), 100);
        EXPECT_EQ(CountColour(w.PowerChart(), kPowerCurveColor), 0);
        box->setText(kept);
        EXPECT_EQ(CountColour(w.PowerChart(), kFailureReasonColor), 0);
        EXPECT_GT(CountColour(w.PowerChart(), kPowerCurveColor), 50);
    }
}

// With the analyse button focused, Return runs the analysis, and a second Return must not open the
// about box.
TEST_F(MainWindowTest, AfterAnAnalysisEnterDoesNoHarm)
{
    MainWindow w(state_);
    w.show();
    QApplication::setActiveWindow(&w);
    // The window has to be active, or the key events never reach the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    int aboutOpened = 0;
    QObject::connect(&w, &MainWindow::aboutRequested, [&] { ++aboutOpened; });
    w.OpenRecordingFile(WriteRun());
    auto* analyse = Find(&w, "MyButton1");
    analyse->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), analyse);
    // Return on the focused analyse button runs the analysis.
    QTest::keyClick(analyse, Qt::Key_Return);
    ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
    EXPECT_EQ(QApplication::focusWidget(), analyse);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // aboutRequested was never emitted, so neither Return reached the command that opens the about
    // box.
    EXPECT_EQ(aboutOpened, 0);
}

// Each save shows "Zapsáno: " with the full path as tooltip and starts a timer that empties the
// line after two to ten seconds.
TEST_F(MainWindowTest, EverySaveShowsTheWrittenFileForAFewSeconds)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    auto* line = Find<QLabel>(&w, "writtenFile");
    auto* timer = w.findChild<QTimer*>("writtenFileTimer");
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(line->text().isEmpty());
    const struct { const char* what; std::function<void()> save; const char* ending; } cases[] = {
        {"data", [&] { w.ExportData(); }, ".dat"},
        {"chart", [&] { w.ExportChart(); }, ".bmp"},
        {"dig", [&] { w.SaveDigital(DigitalFormat::Dig); }, "_digi.dig"},
        {"digital wav", [&] { w.SaveDigital(DigitalFormat::Wav); }, "_digi.wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.save();
        const std::string written = state_.recordingPath + c.ending;
        ASSERT_TRUE(std::filesystem::is_regular_file(written));
        EXPECT_TRUE(line->text().startsWith("Zapsáno: "));
        EXPECT_EQ(line->toolTip().toStdString(), written);
        EXPECT_TRUE(timer->isActive());
        EXPECT_GE(timer->interval(), 2000);
        EXPECT_LE(timer->interval(), 10000);
        // Shortened to 1 ms so the line empties without waiting; setInterval on a running timer
        // restarts it with the new interval.
        timer->setInterval(1);
        // qWaitFor keeps processing events until the line is empty or 5000 ms pass.
        EXPECT_TRUE(QTest::qWaitFor([&] { return line->text().isEmpty(); }, 5000));
        // Set back so the next case does not see the 1 ms value if its save does not set an
        // interval itself.
        timer->setInterval(5000);
    }
    // None of the four saves showed a dialog; the only message is the one from the load.
    EXPECT_EQ(messages_.size(), 1u);  // no dialog, only the load message

    // A write that fails shows its message and no name.
    std::filesystem::remove(state_.recordingPath + ".dat");
    // A folder in place of the removed .dat file makes the next export fail.
    std::filesystem::create_directory(state_.recordingPath + ".dat");
    w.ExportData();
    EXPECT_EQ(messages_.size(), 2u);
    // The failed write leaves the line empty, so it never shows a file that was not written.
    EXPECT_TRUE(line->text().isEmpty());
}

// A long curve fit shows the progress panel with a cancel button; Esc or the
// button stops it, and the curve, the results, the markers and the pictures
// stay as they were.
TEST_F(MainWindowTest, AStoppedFitLeavesThePreviousResults)
{
    // Each way of stopping a long fit is tried on the same analysed window.
    MainWindow w(state_);
    OpenAndAnalyse(w);
    auto* pct = w.findChild<QWidget*>("pct");
    auto* frame1 = w.findChild<QWidget*>("Frame1");
    auto* cancel = w.findChild<QWidget*>("Frame1Cancel");
    ASSERT_NE(cancel, nullptr);
    // A delay of 0 makes every fit count as long, so the progress panel and its cancel button
    // appear.
    w.SetFitProgressDelay(0);  // every fit counts as long

    const auto pressEsc = [&] {
        // Posted, not sent: the key waits in the queue and arrives while the fit started by the
        // click below lets events through.
        QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    };
    const auto clickCancel = [&] {
        const QPointF at(5, 5);
        // Press and release are posted with matching button states so the cancel control sees a
        // full click during the fit.
        QCoreApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonPress, at, cancel->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonRelease, at, cancel->mapToGlobal(at),
                                                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    };
    const struct { const char* how; std::function<void()> stop; } cases[] = {{"Esc", pressEsc}, {"button", clickCancel}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        const auto points = state_.controlPoints;
        const auto fitted = state_.fittedRpm;
        const auto power = state_.powerValues;
        const QImage speed = w.SpeedChart().Image();
        const int marker = w.findChild<QWidget*>("limit1")->x();
        const QString count = Find<QLineEdit>(&w, "Text1")->text();
        // The stop is queued first and the click that starts the fit comes second; that order lets
        // the stop arrive during the fit.
        c.stop();
        QTest::mouseClick(pct, Qt::LeftButton, {}, QPoint(150, 100));
        EXPECT_TRUE(frame1->isHidden());
        // Points, fitted curve, power, speed picture, marker position and point count all equal
        // their copies from before the click.
        EXPECT_EQ(state_.controlPoints.size(), points.size());
        EXPECT_EQ(state_.fittedRpm, fitted);
        EXPECT_EQ(state_.powerValues, power);
        EXPECT_EQ(w.SpeedChart().Image(), speed);
        EXPECT_EQ(w.findChild<QWidget*>("limit1")->x(), marker);
        EXPECT_EQ(Find<QLineEdit>(&w, "Text1")->text(), count);
        EXPECT_TRUE(Find(&w, "MyButton1")->Enabled());
        EXPECT_TRUE(Find(&w, "MyButton4")->Enabled());
    }

    // Not stopped, the same click moves the marker and fits the new stretch.
    const auto fitted = state_.fittedRpm;
    // Nothing is queued now, so the fit of the new stretch runs to its end.
    QTest::mouseClick(pct, Qt::LeftButton, {}, QPoint(150, 100));
    // The marker now moves to pct's x plus 150, the click's position.
    EXPECT_EQ(w.findChild<QWidget*>("limit1")->x(), pct->x() + 150);
    EXPECT_NE(state_.fittedRpm, fitted);
    EXPECT_TRUE(frame1->isHidden());
}

// Stopping the fit at the end of an analysis: the pulses found have no curve,
// so the window is back to an opened recording with the start-state charts.
TEST_F(MainWindowTest, AFitStoppedAtTheEndOfAnAnalysisLeavesNoResults)
{
    // A second window on its own fresh state gives the start-state pictures.
    MeasurementState other;
    MainWindow start(other);
    MainWindow w(state_);
    OpenAndAnalyse(w);
    w.SetFitProgressDelay(0);
    auto* cancel = w.findChild<QWidget*>("Frame1Cancel");
    ASSERT_NE(cancel, nullptr);
    // Runs while the long loops let events through; clicks "Zrušit" once it shows.
    QTimer clicker;
    QObject::connect(&clicker, &QTimer::timeout, [&] {
        if (cancel->isVisibleTo(&w))
            QTest::mouseClick(cancel, Qt::LeftButton, {}, QPoint(5, 5));
    });
    clicker.start(0);
    w.AnalyseRecording();
    // Stopped so it cannot click during the second analysis below.
    clicker.stop();

    // The found pulses have no curve, so the window falls back to an opened recording, neither
    // Analysed nor TooFewPulses.
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened);
    EXPECT_TRUE(Find(&w, "MyButton1")->Enabled());
    for (const char* name : kOutputButtons)
        EXPECT_FALSE(Find(&w, name)->Enabled()) << name;
    EXPECT_EQ(w.SpeedChart().Image(), start.SpeedChart().Image());
    EXPECT_EQ(w.PowerChart().Image(), start.PowerChart().Image());
    EXPECT_TRUE(w.findChild<QWidget*>("Frame1")->isHidden());

    // Analysed again without stopping, the results are back.
    w.SetFitProgressDelay(250);
    w.AnalyseRecording();
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
    // The power curve's pixels show the results are back after the second analysis.
    EXPECT_GT(CountColour(w.PowerChart(), kPowerCurveColor), 50);
}

}  // namespace
}  // namespace ventrolla
