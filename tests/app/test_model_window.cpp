// The main window's physical model: the menu "Výpočet", the settings it
// keeps, the dialog of the model's boxes, and the results it puts in place
// of the classic ones (and gives back).

#include "app/windows/ModelDialog.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/main/ModelMenu.h"
#include "app/windows/Messages.h"
#include "draw/PowerChart.h"
#include "gridwidget/CoolGrid1.h"
#include "i18n/Trans.h"
#include "output/ResultRecordText.h"
#include "support/Fixtures.h"
#include "support/OffscreenApp.h"
#include "support/sim/VehicleSim.h"

#include <QAction>
#include <QCoreApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>

#include <gtest/gtest.h>

// LeakSanitizer calls this hook for its default suppressions, so leaks reported inside
// libfontconfig.so do not fail the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

// Every call opens the same native user-scope store, so a window and a test reading through
// separate QSettings objects still see the same keys.
QSettings Settings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla");
}

class ModelWindowTest : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any window exists. It selects the private settings
    // store and then makes sure an offscreen widgets application is running.
    static void SetUpTestSuite()
    {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "model_window_tests");
    }

    // Each test starts with no stored calculation, standard, boxes or language. Messages are
    // swallowed by a no-op presenter rather than shown.
    void SetUp() override
    {
        Settings().clear();
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        Translator().SetLanguage("");
        SetMessagePresenter([](QWidget*, MessageIcon, const QString&) {});
    }

    // An empty function puts back the presenter that was in place before SetUp.
    void TearDown() override { SetMessagePresenter({}); }

    // A simulated full-throttle run, opened and analysed with the classic calculation.
    void OpenAndAnalyse(MainWindow& w)
    {
        // The ASSERT at the end of this helper only returns from the helper. A caller that must
        // not go on after a failed analysis would have to check for that failure itself.
        const sim::Run run = sim::Simulate(sim::Vehicle{});
        const std::string path = dir_.File("sim.wav");
        test::WriteBytes(path, sim::RenderWav(run, sim::Signal{}));
        w.OpenRecordingFile(path);
        w.AnalyseRecording();
        ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
    }

    // Counts pixels of exactly this colour. The tests use the count to tell whether a band, a note
    // or a failure reason was drawn, since a single stray pixel stays far below their thresholds
    // of 20 or 100.
    static int CountColour(const Picture& p, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < p.PixelHeight(); ++y)
            for (int x = 0; x < p.PixelWidth(); ++x)
                n += p.PixelAt(x, y) == colour;
        return n;
    }

    // Each test gets a new fixture, so the temporary folder and the measurement state are new for
    // every test. Windows built in one test share that state.
    test::TempDir dir_;
    MeasurementState state_;
};

// Everything the chart, the table and the files are made from.
struct Shown {
    std::vector<float> power, torque, rpm, fittedTime, fittedRpm;
    int maxPower, maxPowerRpm, maxTorque, maxTorqueRpm, rpmTop;
    double powerTop, torqueTop;
    std::string table;
    QImage chart;

    // A snapshot taken by copying, so later recomputation cannot change it. Because it includes
    // the rendered table text and the chart image, two snapshots are equal only if every number,
    // every table line and every chart pixel agree.
    Shown(const MeasurementState& s, const MainWindow& w)
        : power(s.powerValues), torque(s.torqueValues), rpm(s.resultRpm), fittedTime(s.fittedTime),
          fittedRpm(s.fittedRpm), maxPower(s.maxPower), maxPowerRpm(s.maxPowerRpm), maxTorque(s.maxTorque),
          maxTorqueRpm(s.maxTorqueRpm), rpmTop(s.powerChartRpmMax), powerTop(s.powerAxisMax),
          torqueTop(s.torqueAxisMax), table(ResultRecordText(s, ".")), chart(w.PowerChart().Image())
    {
    }
    // The defaulted comparison checks each member in turn; the QImage member compares pixel
    // content.
    bool operator==(const Shown&) const = default;
};

TEST_F(ModelWindowTest, ThePhysicalModelReplacesTheResultsAndTheClassicCalculationGivesThemBack)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    ModelMenu* menu = w.CalculationMenu();
    ASSERT_NE(menu, nullptr);
    // The classic calculation is the one checked when a window starts with cleared settings.
    EXPECT_TRUE(menu->ClassicAction()->isChecked());
    const Shown classic(state_, w);
    EXPECT_EQ(CountColour(w.PowerChart(), kPowerBandColor), 0);

    // Triggering the action recomputes the results at once; no extra call is needed before the
    // snapshot.
    menu->PhysicalAction()->trigger();
    EXPECT_TRUE(menu->PhysicalAction()->isChecked());
    EXPECT_FALSE(menu->ClassicAction()->isChecked());
    ASSERT_TRUE(state_.physicalModel);
    const Shown physical(state_, w);
    EXPECT_NE(physical.power, classic.power);
    EXPECT_EQ(physical.power.size(), size_t(kPhysicsSamples));
    EXPECT_EQ(state_.powerHigh.size(), size_t(kPhysicsSamples));
    EXPECT_EQ(w.ResultsTable()->RecordCount(), kPhysicsSamples);
    EXPECT_EQ(state_.correctionName, "EHS 80/1269");
    // The band and the correction line on the chart.
    EXPECT_GT(CountColour(w.PowerChart(), kPowerBandColor), 20);
    EXPECT_GT(CountColour(w.PowerChart(), kModelNoteColor), 20);
    // The table's engine speeds are the model's samples.
    EXPECT_EQ(std::vector<float>(state_.fittedRpm.begin() + 2, state_.fittedRpm.end()), state_.resultRpm);

    // Another standard recomputes; the classic calculation gives exactly its results again.
    menu->CorrectionAction(CorrectionStandard::None)->trigger();
    // With no standard chosen the correction factor is exactly 1.0, yet the power still differs
    // from the standard used before.
    EXPECT_EQ(state_.correctionFactor, 1.0);
    EXPECT_NE(Shown(state_, w).power, physical.power);
    menu->ClassicAction()->trigger();
    EXPECT_FALSE(state_.physicalModel);
    EXPECT_TRUE(state_.powerLow.empty());
    // The return to classic must restore every value and every chart pixel, not just
    // approximately.
    EXPECT_TRUE(Shown(state_, w) == classic);
}

TEST_F(ModelWindowTest, AModelThatCannotFinishSaysWhyInTheChart)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    const Shown classic(state_, w);
    ModelMenu* menu = w.CalculationMenu();
    PhysicsInputs inputs = menu->Choice().inputs;
    // An inertia factor of 0.5 lets the model run but not finish. It leaves maxPower at 0 and
    // draws a reason in kFailureReasonColor instead of a curve.
    inputs.inertiaFactorText = "0.5";
    menu->SetInputs(inputs);
    menu->ChooseModel(true);
    EXPECT_EQ(state_.maxPower, 0);
    EXPECT_GT(CountColour(w.PowerChart(), kFailureReasonColor), 20);
    menu->ChooseModel(false);
    EXPECT_TRUE(Shown(state_, w) == classic);
    EXPECT_EQ(CountColour(w.PowerChart(), kFailureReasonColor), 0);
}

TEST_F(ModelWindowTest, TheChoiceIsKeptInTheSettings)
{
    {
        MainWindow w(state_);
        ModelMenu* menu = w.CalculationMenu();
        EXPECT_FALSE(menu->Physical());
        EXPECT_TRUE(menu->CorrectionAction(kDefaultCorrection)->isChecked());
        menu->ChooseModel(true);
        menu->ChooseCorrection(CorrectionStandard::SaeJ1349);
        PhysicsInputs inputs = menu->Choice().inputs;
        inputs.rollingResistanceText = "0.011";
        inputs.humidityText = "40";
        menu->SetInputs(inputs);
    }
    QSettings s = Settings();
    EXPECT_EQ(s.value("Model/Calculation").toString(), "physical");
    EXPECT_EQ(s.value("Model/Correction").toString(), "sae-j1349");
    EXPECT_EQ(s.value("Model/RollingResistance").toString(), "0.011");
    EXPECT_EQ(s.value("Model/Humidity").toString(), "40");
    // A box the user never typed in is stored as empty text, not as its default value.
    EXPECT_EQ(s.value("Model/InertiaFactor").toString(), "");

    MainWindow again(state_);
    ModelMenu* menu = again.CalculationMenu();
    EXPECT_TRUE(menu->PhysicalAction()->isChecked());
    EXPECT_TRUE(menu->CorrectionAction(CorrectionStandard::SaeJ1349)->isChecked());
    EXPECT_FALSE(menu->CorrectionAction(kDefaultCorrection)->isChecked());
    EXPECT_EQ(menu->Choice().inputs.rollingResistanceText, "0.011");

    // An unknown stored standard takes the default.
    s.setValue("Model/Correction", "sae");
    s.sync();
    EXPECT_EQ(LoadModelChoice().inputs.correction, kDefaultCorrection);
}

// The standards correct only the physical model's results: while the classic
// calculation is on they cannot be chosen.
TEST_F(ModelWindowTest, TheCorrectionBelongsToThePhysicalModel)
{
    MainWindow w(state_);
    ModelMenu* menu = w.CalculationMenu();
    QAction* corrections = menu->CorrectionMenu()->menuAction();
    EXPECT_FALSE(menu->Physical());
    EXPECT_FALSE(corrections->isEnabled()) << "classic: the standards are off";
    menu->PhysicalAction()->trigger();
    EXPECT_TRUE(corrections->isEnabled());
    menu->ClassicAction()->trigger();
    EXPECT_FALSE(corrections->isEnabled());
    // A long loop disables the whole menu; after it the standards follow the model again.
    menu->SetIdle(false);
    menu->SetIdle(true);
    EXPECT_FALSE(corrections->isEnabled());
}

TEST_F(ModelWindowTest, TheMenuAndTheDialogSpeakTheChosenLanguage)
{
    const struct {
        const char* language;
        const char* menu;
        const char* physical;
        const char* rollingCaption;
        const char* rollingHint;
        const char* humidityHint;
    } cases[] = {
        {"", "Výpočet", "Fyzikální model", "Valivý odpor:", "výchozí: 0.013", "výchozí: suchý vzduch"},
        {"EN", "Calculation", "Physical model", "Rolling resistance:", "default: 0.013", "default: dry air"},
        {"SK", "Výpočet", "Fyzikálny model", "Valivý odpor:", "predvolené: 0.013", "predvolené: suchý vzduch"},
    };
    for (const auto& c : cases) {
        // The window takes the stored language as it starts.
        if (*c.language)
            Settings().setValue("Settings/Language", c.language);
        else
            Settings().remove("Settings/Language");
        MainWindow w(state_);
        ModelMenu* menu = w.CalculationMenu();
        // Shown with a mnemonic ("&Výpočet").
        EXPECT_EQ(menu->Menu()->title().remove('&').toStdString(), c.menu);
        EXPECT_EQ(menu->PhysicalAction()->text().remove('&').toStdString(), c.physical);

        PhysicsInputs typed;
        typed.inertiaFactorText = "1.1";
        ModelDialog dialog(typed);
        // An empty box shows its default as a placeholder, so the default is never written into
        // the box.
        EXPECT_TRUE(dialog.RollingResistanceBox()->text().isEmpty());
        EXPECT_EQ(dialog.RollingResistanceBox()->placeholderText().toStdString(), c.rollingHint);
        EXPECT_EQ(dialog.HumidityBox()->placeholderText().toStdString(), c.humidityHint);
        // One form for every default: "výchozí: …".
        EXPECT_NE(dialog.InertiaFactorBox()->placeholderText().indexOf(": 1.04 + 0.0025"), -1);
        EXPECT_EQ(dialog.InertiaFactorBox()->text().toStdString(), "1.1");
        bool captionFound = false;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            captionFound = captionFound || label->text().toStdString() == c.rollingCaption;
        EXPECT_TRUE(captionFound) << c.rollingCaption;

        dialog.HumidityBox()->setText(" 55 ");
        // Inputs() trims the boxes' text ("␠55␠" becomes "55"). The correction is not edited in
        // the dialog and is taken from the inputs passed in.
        const PhysicsInputs back = dialog.Inputs(typed);
        EXPECT_EQ(back.humidityText, "55");
        EXPECT_EQ(back.inertiaFactorText, "1.1");
        EXPECT_EQ(back.correction, typed.correction);
    }
}

TEST_F(ModelWindowTest, PullsInDifferentGearsAreShownAskedForAndChosen)
{
    // Second gear, coasting, then third gear, in one recording.
    sim::Leg second, third;
    // The two legs differ only in gear ratio, so the recording holds two pulls whose results
    // disagree.
    second.vehicle.gear = 2.05;
    third.vehicle.gear = 1.35;
    const std::string path = dir_.File("day.wav");
    test::WriteBytes(path, sim::RenderWav(sim::SimulateDay({second, third}), sim::Signal{}));
    MainWindow w(state_);
    w.OpenRecordingFile(path);
    w.AnalyseRecording();
    ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
    // The green and grey pixel counts before any choice are the baseline for the shading checks
    // below.
    const int shadeBefore = CountColour(w.SpeedChart(), qRgb(60, 170, 90)) + CountColour(w.SpeedChart(), qRgb(150, 150, 150));

    ModelMenu* menu = w.CalculationMenu();
    // With two disagreeing pulls the model computes nothing until one pull is chosen.
    menu->ChooseModel(true);
    // Neither pull is taken unasked: nothing computed, the pulls on the speed
    // chart and in the menu, and the window asks which one.
    EXPECT_EQ(state_.maxPower, 0);
    EXPECT_GT(CountColour(w.SpeedChart(), qRgb(150, 150, 150)), shadeBefore + 100);
    // Three actions in the pull menu: the average at index 0, then one action per pull.
    ASSERT_EQ(menu->PullMenu()->actions().size(), 3);
    QInputDialog* ask = nullptr;
    // The question dialog only appears once queued events run. Up to 50 rounds of event processing
    // are allowed before the test gives up.
    for (int i = 0; i < 50 && !ask; ++i) {
        QCoreApplication::processEvents();
        ask = w.findChild<QInputDialog*>("frmtah");
    }
    ASSERT_NE(ask, nullptr);
    ASSERT_EQ(ask->comboBoxItems().size(), 2);
    // The second combo item is pull 2, and its menu action sits at index 2 because the average
    // comes first.
    ask->setTextValue(ask->comboBoxItems()[1]);
    ask->accept();
    EXPECT_EQ(menu->Choice().inputs.pull, 2);
    EXPECT_GT(state_.maxPower, 0);
    EXPECT_TRUE(menu->PullMenu()->actions()[2]->isChecked());
    // The chosen pull in green.
    EXPECT_GT(CountColour(w.SpeedChart(), qRgb(60, 170, 90)), 100);

    // The average again: the two pulls still disagree, and the same pulls are
    // not asked about twice.
    menu->PullMenu()->actions()[0]->trigger();
    EXPECT_EQ(state_.maxPower, 0);
    QCoreApplication::processEvents();
    int dialogs = 0;
    for (QInputDialog* d : w.findChildren<QInputDialog*>("frmtah"))
        dialogs += d->isVisible() ? 1 : 0;
    EXPECT_EQ(dialogs, 0);
}

}  // namespace
}  // namespace ventrolla
