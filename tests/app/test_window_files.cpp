// The main window's side of reading and writing files: a recording opened by
// a relative name is named whole, and a file that cannot be read or written is
// told in the window's language.

#include "app/windows/main/MainWindow.h"
#include "app/windows/Messages.h"
#include "app/windows/ProgramShell.h"
#include "app/batch/ReportExport.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "support/Fixtures.h"
#include "support/OffscreenApp.h"

#include <QApplication>
#include <QLabel>
#include <QSettings>

#include <gtest/gtest.h>

#include <filesystem>

// Runs the main window offscreen with private settings and checks how it handles file paths and
// file errors. Before each test the fixture clears the stored settings, resets the language and
// sends every message into `messages_` instead of showing it, so the tests can count and compare
// the text. The first test opens a recording by a relative name and follows its full path through
// the path label, the data export and the report page. The second test blocks each output with a
// folder and checks the error texts in three languages. Fontconfig's leaks are suppressed for the
// leak checker.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

class WindowFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "window_file_tests");
    }

    void SetUp() override
    {
        // The second test stores a language in these settings, so clearing them keeps that
        // language from carrying over into the next test.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        Translator().SetLanguage("");
        SetMessagePresenter([this](QWidget*, MessageIcon, const QString& text) {
            messages_.push_back(text.toStdString());
        });
    }

    void TearDown() override
    {
        SetMessagePresenter({});
        Translator().SetLanguage("");
        TakeRecordingPath("");
    }

    // A 16-bit stereo run speeding up from about 1500 to 6000 rev/min.
    std::string WriteRun(const std::string& name = "run.wav")
    {
        const std::vector<uint8_t> mono = test::RisingRun();
        const std::string path = dir_.File(name);
        test::WriteBytes(path, test::MakeWav({1, 2, 44100, 16}, test::ToPcm16Stereo(mono)));
        return path;
    }

    test::TempDir dir_;
    std::vector<std::string> messages_;
};

// `ventrolla run.wav`: the report page, the outputs and the path line name the
// recording whole, so the report's preview finds its chart.
TEST_F(WindowFilesTest, ARecordingNamedRelativelyOnTheCommandLineIsNamedWhole)
{
    const std::string whole = WriteRun();
    const std::filesystem::path before = std::filesystem::current_path();
    // The shell is started from inside the temporary folder, so "run.wav" is a relative name that
    // only resolves there.
    std::filesystem::current_path(dir_.path());
    ProgramShell shell;
    shell.Start(0, "run.wav");
    // Queued start-up work runs before the old working folder is restored, so it still sees `dir_`
    // as the working folder; the folder is restored before any assertion can end the test early.
    QApplication::processEvents();
    std::filesystem::current_path(before);

    EXPECT_EQ(shell.state().recordingPath, whole);
    EXPECT_EQ(shell.mainWindow()->findChild<QLabel*>("Label6")->text().toStdString(), whole);
    shell.mainWindow()->AnalyseRecording();
    shell.mainWindow()->ExportData();
    EXPECT_TRUE(std::filesystem::exists(whole + ".dat"));
    Message error;
    ASSERT_TRUE(WriteReportPage(shell.state(), MakeReportInputs(VehicleInputs{}, "kW"), error)) << error;
    // The preview finds its chart only if the report page holds the recording's full path.
    EXPECT_NE(test::ReadText(whole + "_report.html").find(whole), std::string::npos);
    shell.mainWindow()->close();
    QApplication::processEvents();
}

TEST_F(WindowFilesTest, AFileThatCannotBeReadOrWrittenIsToldInTheWindowsLanguage)
{
    // The empty code selects the default language, Czech; each text is the start of a message, up
    // to the opening quote that precedes the path.
    const struct { const char* code; const char* cannotOpen; const char* cannotWrite; } languages[] = {
        {"", "Soubor nelze otevřít \"", "Soubor nelze zapsat \""},
        {"EN", "Cannot open the file \"", "Cannot write the file \""},
        {"SK", "Súbor nemožno otvoriť \"", "Súbor nemožno zapísať \""},
    };
    for (const auto& language : languages) {
        SCOPED_TRACE(language.code);
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla")
            .setValue("Settings/Language", language.code);
        Translator().SetLanguage(language.code);
        MeasurementState state;
        MainWindow w(state);
        const std::string run = WriteRun();
        w.OpenRecordingFile(run);
        w.AnalyseRecording();
        // Each output's name is taken by a folder.
        for (const char* ending : {".dat", ".bmp", "_digi.dig"})
            std::filesystem::create_directories(run + ending);
        messages_.clear();
        w.ExportData();
        w.ExportChart();
        w.SaveDigital(DigitalFormat::Dig);
        w.OpenRecordingFile(dir_.File("missing.wav"));
        // The three writes (data, chart, digital) and the open of a missing file each produce
        // exactly one message.
        ASSERT_EQ(messages_.size(), 4u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(messages_[i].rfind(std::string(language.cannotWrite) + run, 0), 0u) << messages_[i];
        EXPECT_EQ(messages_[3].rfind(language.cannotOpen, 0), 0u) << messages_[3];
        // Removing the blocking folders keeps them out of later passes.
        for (const char* ending : {".dat", ".bmp", "_digi.dig"})
            std::filesystem::remove_all(run + ending);
    }
}

}  // namespace
}  // namespace ventrolla
