// The main window's vehicle profiles (the car, never the air; asked before
// replacing or deleting; loaded in any phase), the note that a run was kept,
// the open command's pointer to the import and the dialogs' last folder.

#include "app/windows/FileDialog.h"
#include "app/windows/Messages.h"
#include "app/windows/Questions.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/main/ModelMenu.h"
#include "app/windows/runs/RunDialogs.h"
#include "app/windows/runs/RunsMenu.h"
#include "i18n/Trans.h"
#include "measurement/RecordingLoader.h"
#include "runs/RunLibrary.h"
#include "support/Fixtures.h"
#include "support/OffscreenApp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

class VehicleWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "vehicle_window_tests");
    }

    void SetUp() override
    {
        setenv("XDG_DATA_HOME", dir_.File("data").c_str(), 1);
        libraryPath_ = dir_.File("data/Ventrolla/runs.sqlite");
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        Translator().SetLanguage("");
        SetMessagePresenter([this](QWidget*, MessageIcon, const QString& text) { messages_.push_back(text.toStdString()); });
        SetNameAndNotePresenter([this](const NameAndNote& proposed, AskFor) -> std::optional<NameAndNote> {
            NameAndNote a = answer_;
            if (a.note.empty())
                a.note = proposed.note;
            return a;
        });
        SetChoicePresenter([this](const QStringList& choices) -> std::optional<QString> {
            offered_ = choices;
            return choice_;
        });
        SetQuestionPresenter([this](const QString& text) {
            questions_.push_back(text.toStdString());
            return yes_;
        });
    }

    void TearDown() override
    {
        SetMessagePresenter({});
        SetNameAndNotePresenter({});
        SetChoicePresenter({});
        SetQuestionPresenter({});
        SetFileDialogPresenter({});
        Translator().SetLanguage("");
    }

    // A 16-bit stereo run speeding up from about 1500 to 6000 rev/min (two pulses a revolution).
    std::string WriteRun(const std::string& name = "run.wav")
    {
        const std::vector<uint8_t> mono = test::RisingRun();
        const std::string path = dir_.File(name);
        test::WriteBytes(path, test::MakeWav({1, 2, 44100, 16}, test::ToPcm16Stereo(mono)));
        return path;
    }

    void OpenAndAnalyse(MainWindow& w)
    {
        w.OpenRecordingFile(WriteRun());
        w.AnalyseRecording();
        ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Analysed);
        messages_.clear();
    }

    static QAction* Action(MainWindow& w, const char* name)
    {
        auto* action = w.findChild<QAction*>(name);
        EXPECT_NE(action, nullptr) << name;
        return action;
    }

    static QLineEdit* Box(MainWindow& w, const char* name)
    {
        auto* box = w.findChild<QLineEdit*>(name);
        EXPECT_NE(box, nullptr) << name;
        return box;
    }

    static void LookAtMenu(MainWindow& w) { emit w.Runs()->Menu()->aboutToShow(); }

    float TopRpm() const
    {
        return state_.resultRpm.empty() ? 0.0f : *std::max_element(state_.resultRpm.begin(), state_.resultRpm.end());
    }

    VehicleProfile Stored(const std::string& name)
    {
        VehicleProfile p;
        RunError error;
        EXPECT_TRUE(RunLibrary(libraryPath_).GetVehicle(name, p, error)) << error;
        return p;
    }

    test::TempDir dir_;
    std::string libraryPath_;
    MeasurementState state_;
    std::vector<std::string> messages_;
    std::vector<std::string> questions_;
    NameAndNote answer_{"Felicia", ""};
    std::optional<QString> choice_ = QStringLiteral("Felicia");
    QStringList offered_;
    bool yes_ = true;
};

// The profile brings back the car's boxes, the pulses per revolution (the
// engine speed analysed again) and the model's car boxes, never the air; a
// run keeps its vehicle when only the air changed.
TEST_F(VehicleWindowTest, AProfileBringsBackTheCarNeverTheAir)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    const float topAtTwo = TopRpm();
    Box(w, "tvaha")->setText("1400");
    Box(w, "txtteplota")->setText("31");
    Box(w, "txpomer")->setText("4");
    PhysicsInputs model = w.CalculationMenu()->Choice().inputs;
    model.rollingResistanceText = "0.011";
    model.humidityText = "70";
    w.CalculationMenu()->SetInputs(model);
    Action(w, "mnusavevehicle")->trigger();
    ASSERT_TRUE(messages_.empty()) << messages_.front();
    EXPECT_TRUE(questions_.empty()) << "a new name is not asked about";

    Box(w, "tvaha")->setText("900");
    Box(w, "txtteplota")->setText("5");
    Box(w, "txttlak")->setText("990");
    Box(w, "txpomer")->setText("2");
    model.rollingResistanceText = "";
    model.humidityText = "40";
    w.CalculationMenu()->SetInputs(model);
    Action(w, "mnuloadvehicle")->trigger();
    EXPECT_EQ(offered_, QStringList{"Felicia"});
    EXPECT_EQ(Box(w, "tvaha")->text(), "1400");
    EXPECT_EQ(Box(w, "txpomer")->text(), "4");
    EXPECT_EQ(w.CalculationMenu()->Choice().inputs.rollingResistanceText, "0.011");
    // The day's air stays as typed.
    EXPECT_EQ(Box(w, "txtteplota")->text(), "5");
    EXPECT_EQ(Box(w, "txttlak")->text(), "990");
    EXPECT_EQ(w.CalculationMenu()->Choice().inputs.humidityText, "40");
    // Four pulses a revolution: the engine speed analysed again, half of what two gave.
    EXPECT_NEAR(TopRpm(), topAtTwo / 2, topAtTwo * 0.02);

    // Kept after another day's air: still this vehicle's run. After a car box changed: not.
    Box(w, "txtteplota")->setText("12");
    answer_ = {"air", ""};
    Action(w, "mnukeeprun")->trigger();
    Box(w, "txtztr")->setText("18");
    answer_ = {"losses", ""};
    Action(w, "mnukeeprun")->trigger();
    std::vector<RunSummary> runs;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).List(runs, error)) << error;
    ASSERT_EQ(runs.size(), 2u);
    for (const RunSummary& r : runs)
        EXPECT_EQ(r.vehicleName, r.name == "air" ? "Felicia" : "") << r.name;
}

// Before any recording is opened the boxes take a profile too.
TEST_F(VehicleWindowTest, AProfileLoadsBeforeAnAnalysis)
{
    {
        MainWindow w(state_);
        Box(w, "tvaha")->setText("1250");
        Box(w, "txpomer")->setText("1");
        Action(w, "mnusavevehicle")->trigger();
    }
    MainWindow w(state_);
    LookAtMenu(w);
    ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Empty);
    EXPECT_TRUE(Action(w, "mnuloadvehicle")->isEnabled());
    Action(w, "mnuloadvehicle")->trigger();
    EXPECT_EQ(Box(w, "tvaha")->text(), "1250");
    EXPECT_EQ(Box(w, "txpomer")->text(), "1");
    EXPECT_TRUE(messages_.empty());
}

// Saving under a name in use asks; deleting asks; "no" leaves the library alone.
TEST_F(VehicleWindowTest, ReplacingAndDeletingAProfileAsk)
{
    MainWindow w(state_);
    Box(w, "tvaha")->setText("1100");
    Action(w, "mnusavevehicle")->trigger();
    Box(w, "tvaha")->setText("1200");
    yes_ = false;
    Action(w, "mnusavevehicle")->trigger();
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_NE(questions_[0].find("„Felicia“"), std::string::npos) << questions_[0];
    EXPECT_EQ(Stored("Felicia").vehicle.tvaha, "1100");
    yes_ = true;
    Action(w, "mnusavevehicle")->trigger();
    EXPECT_EQ(Stored("Felicia").vehicle.tvaha, "1200");

    questions_.clear();
    yes_ = false;
    LookAtMenu(w);
    ASSERT_TRUE(Action(w, "mnudeletevehicle")->isEnabled());
    Action(w, "mnudeletevehicle")->trigger();
    EXPECT_EQ(offered_, QStringList{"Felicia"});
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(Stored("Felicia").vehicle.tvaha, "1200");
    yes_ = true;
    Action(w, "mnudeletevehicle")->trigger();
    std::vector<VehicleProfile> left;
    RunError error;
    ASSERT_TRUE(RunLibrary(libraryPath_).ListVehicles(left, error)) << error;
    EXPECT_TRUE(left.empty());
}

// Ctrl+S says in the menu bar that the run was kept, and under which number.
TEST_F(VehicleWindowTest, KeepingARunIsShownInTheMenuBar)
{
    MainWindow w(state_);
    OpenAndAnalyse(w);
    answer_ = {"Před úpravou", ""};
    Action(w, "mnukeeprun")->trigger();
    auto* line = w.findChild<QLabel*>("writtenFile");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text().toStdString(), "Běh uložen v knihovně pod číslem 1: Před úpravou");
    EXPECT_EQ(line->toolTip().toStdString(), libraryPath_);
}

// A WAV the open command cannot take: the program's own sentence first and
// exact (in Czech in every language), then the pointer to the import in the
// window's language. A ".dig" gets no pointer.
TEST_F(VehicleWindowTest, AnUnsupportedWavPointsToTheImport)
{
    const std::string wav = dir_.File("float48k.wav");
    test::WriteBytes(wav, test::MakeWav({3, 1, 48000, 32}, std::vector<uint8_t>(4000, 0)));
    const std::string dig = dir_.File("bad.dig");
    test::WriteBytes(dig, test::MakeWav({3, 1, 48000, 32}, std::vector<uint8_t>(400, 0)));
    for (const char* language : {"CZ", "EN", "SK"}) {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla")
            .setValue("Settings/Language", language);
        MainWindow w(state_);
        messages_.clear();
        w.OpenRecordingFile(wav);
        ASSERT_EQ(messages_.size(), 1u);
        const std::string expected = std::string(kWavFormatMessage) + "\n\n" +
                                     LocalizeText("Jiné zvukové soubory (i WAV jiného druhu) otevře „Soubor > Importovat…“.");
        EXPECT_EQ(messages_[0], expected) << language;
        if (std::string(language) != "CZ") {
            EXPECT_EQ(messages_[0].find("Importovat…"), std::string::npos) << messages_[0];
        }
        messages_.clear();
        w.OpenRecordingFile(dig);
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0], std::string(kDigFormatMessage)) << language;
    }
}

// The file dialogs start in the folder of the last recording taken in.
TEST_F(VehicleWindowTest, TheDialogsStartInTheLastFolder)
{
    MainWindow w(state_);
    const std::string folder = dir_.File("takes");
    std::filesystem::create_directories(folder);
    const std::string run = WriteRun("takes/run.wav");
    QString shownIn;
    SetFileDialogPresenter([&] { return run; });
    SetFileDialogFolderObserver([&](const QString& initial) { shownIn = initial; });
    Action(w, "mnuopen")->trigger();
    EXPECT_EQ(shownIn, QString()) << "the first open starts in the current folder";
    ASSERT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened);
    Action(w, "mnuimport")->trigger();
    EXPECT_EQ(shownIn.toStdString(), folder);
    Action(w, "mnuopen")->trigger();
    EXPECT_EQ(shownIn.toStdString(), folder);
    SetFileDialogFolderObserver({});
}

}  // namespace
}  // namespace ventrolla
