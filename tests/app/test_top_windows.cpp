// Every top-level window the main window opens, opened and closed again as a
// user does it, in the program's shell with its report preview: in the test
// build that is under AddressSanitizer and UndefinedBehaviorSanitizer, so a
// fault in any window's start or teardown ends the test.

#include "app/windows/Messages.h"
#include "app/windows/ProgramShell.h"
#include "app/windows/ReportRequest.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/runs/RunsMenu.h"
#include "i18n/Trans.h"
#include "support/Fixtures.h"
#include "support/OffscreenApp.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// Qt WebEngine's own teardown of the report preview (its WebContentsAdapter)
// frees an object through a base of another size: AddressSanitizer's
// new-delete-type-mismatch, inside Qt's library, on every close of the
// preview. That one check is off here as in the program's sanitizer build.
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

// Fontconfig and the browser engine keep their caches for the life of the process.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\n";
}

namespace ventrolla {
namespace {

class TopLevelWindows : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "top_window_tests");
    }
    void SetUp() override
    {
        // The run library of the comparison in a folder of the test's own.
        qputenv("XDG_DATA_HOME", QByteArray::fromStdString(dir_.File("data")));
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        Translator().SetLanguage("");
        SetMessagePresenter([this](QWidget*, MessageIcon, const QString& text) { messages_.push_back(text); });
    }
    void TearDown() override { SetMessagePresenter({}); }

    // A run speeding up from about 1500 to 6000 rev/min.
    std::string WriteRun()
    {
        const std::vector<uint8_t> mono = test::RisingRun();
        const std::string path = dir_.File("run.wav");
        test::WriteBytes(path, test::MakeWav({1, 1, 44100, 8}, mono));
        return path;
    }

    test::TempDir dir_;
    std::vector<QString> messages_;
};

// The visible top-level window of the class named, or null.
QWidget* ShownWindow(const char* className)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->inherits(className))
            return w;
    return nullptr;
}

TEST_F(TopLevelWindows, EachOpensAndClosesAgain)
{
    ProgramShell shell(&RequestReport);
    shell.Start(0, WriteRun());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shell.state().recordingPath.empty(); }, 10000));
    MainWindow* main = shell.mainWindow();
    ASSERT_NE(main, nullptr);
    main->AnalyseRecording();
    ASSERT_EQ(main->CurrentPhase(), MainWindow::Phase::Analysed);

    struct Case {
        const char* name;
        const char* windowClass;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"print", "ventrolla::PrintWindow", [&] { emit main->printRequested(); }},
        {"comparison", "ventrolla::ComparisonWindow", [&] { main->Runs()->CompareRuns(); }},
        {"recording", "ventrolla::RecordingWindow", [&] { main->OpenRecordWindow(); }},
        {"about", "ventrolla::AboutWindow", [&] { emit main->aboutRequested(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A modal window runs its own loop inside `open`: the timer finds it
        // there and closes it, as it does a window that is only shown.
        QPointer<QWidget> seen;
        bool closed = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (seen)
                return;
            if (QWidget* w = ShownWindow(c.windowClass)) {
                seen = w;
                closed = w->close();
            }
        });
        poll.start(10);
        c.open();
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed; }, 60000)) << "the window was not shown and closed";
        poll.stop();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !ShownWindow(c.windowClass); }, 10000));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(main->isVisible());
    }
    EXPECT_TRUE(main->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace
}  // namespace ventrolla
