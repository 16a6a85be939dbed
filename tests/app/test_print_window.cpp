// The printed test report from the window side: the preview `frm_tisk`, the
// report request, printing, and the files written without a window.

#include "analysis/Analysis.h"
#include "app/windows/Messages.h"
#include "app/windows/PrintWindow.h"
#include "app/windows/ReportRequest.h"
#include "app/windows/Twips.h"
#include "controls/MyButton.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "draw/ProgramFonts.h"
#include "i18n/Trans.h"
#include "measurement/RecordingLoader.h"
#include "power/Recompute.h"
#include "support/Fixtures.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <filesystem>

// Fontconfig keeps its caches for the life of the process, and so does the
// browser engine its own objects. The engine's allocator also frees some
// objects through a base of another size, which is its business.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libQt6WebEngineCore.so\n";
}
extern "C" const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}

namespace ventrolla {
namespace {

bool WaitLoaded(PrintWindow* w)
{
    return QTest::qWaitFor([w] { return w->PageLoaded(); }, 30000);
}

// The text the view shows, as the browser gives it (cells apart by tabs).
QString ShownText(QWebEngineView* view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString& t) {
        text = t;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    return text;
}

// What a script run in the shown page gives.
QString RunScript(QWebEngineView* view, const QString& script)
{
    QVariant result;
    bool done = false;
    // The page runs no scripts of its own; the test reads it from a world of its own.
    view->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld, [&](const QVariant& v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 30000));
    return result.toString();
}

// The loaded size of the page's image and its border.
QString ShownImage(QWebEngineView* view)
{
    return RunScript(view,
                     "var i = document.images[0]; i.complete + ' ' + i.naturalWidth + 'x' + i.naturalHeight + ' ' + "
                     "getComputedStyle(i).borderTopWidth");
}

class PrintWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadProgramFonts();
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        Translator().SetLanguage("CZ");
        SetMessagePresenter([this](QWidget*, MessageIcon, const QString& text) { messages_.push_back(text); });
    }
    void TearDown() override
    {
        SetMessagePresenter({});
        Translator().SetLanguage("CZ");
    }

    // A run speeding up from about 1500 to 6000 rev/min, analysed and computed
    // as the main window does it; the chart drawn as the recomputation leaves it.
    void AnalyseRun(const std::string& name)
    {
        const std::vector<uint8_t> mono = test::RisingRun();
        const std::string path = dir_.File(name);
        test::WriteBytes(path, test::MakeWav({1, 1, 44100, 8}, mono));
        LoadedRecording loaded = LoadRecording(path);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.message;
        state_.recordingPath = path;
        state_.sampleStore = std::move(loaded.sampleStore);
        ASSERT_EQ(AnalyseRecording(state_, AnalysisInputs{}).status, AnalysisStatus::Analysed);
        CurveInputs curve;
        ASSERT_TRUE(RecomputeAll(state_, curve, vehicle_));
        ASSERT_EQ(state_.fittedLast, 100);
        DrawPowerChart(pct2_, state_, "kW");
    }

    // Runs `inspect` on the modal window that `open` shows, then closes it.
    template <typename Window>
    QPointer<Window> WithModal(const std::function<void()>& open, const std::function<void(Window*)>& inspect)
    {
        // The request lets pending events run before the window is shown:
        // wait for the window to become the modal one.
        QPointer<Window> seen;
        QTimer poll;
        int tries = 0;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* w = qobject_cast<Window*>(QApplication::activeModalWidget())) {
                poll.stop();
                seen = w;
                inspect(w);
                w->close();
            } else if (++tries > 500) {
                poll.stop();
                if (QWidget* other = QApplication::activeModalWidget())
                    other->close();  // not the expected window: do not hang
            }
        });
        poll.start(10);
        open();
        poll.stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return seen;
    }

    test::TempDir dir_;
    MeasurementState state_;
    VehicleInputs vehicle_;
    Picture pct2_ = MakePowerChart();
    std::vector<QString> messages_;
};

TEST_F(PrintWindowTest, FixedSizeDialogWithItsViewAndButtons)
{
    PrintWindow w;
    EXPECT_EQ(w.objectName(), "frm_tisk");
    EXPECT_EQ(w.windowTitle(), "Tisk výsledků");
    EXPECT_EQ(w.size(), QSize(Px(10710), Px(6885)));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(w.findChild<QWidget*>("WebBrowser1")->geometry(), TwipsRect(105, 90, 10500, 6180));
    auto* print = w.findChild<MyButton*>("MyButton2");
    auto* close = w.findChild<MyButton*>("MyButton1");
    ASSERT_TRUE(print && close);
    EXPECT_EQ(print->Caption(), "Tisk");
    EXPECT_EQ(print->geometry(), TwipsRect(8190, 6405, 1185, 330));
    EXPECT_EQ(close->Caption(), "Konec");
    EXPECT_EQ(close->geometry(), TwipsRect(9390, 6405, 1185, 330));
}

TEST_F(PrintWindowTest, EnglishCaptions)
{
    Translator().SetLanguage("EN");
    PrintWindow w;
    EXPECT_EQ(w.windowTitle(), "Print results");
    EXPECT_EQ(w.findChild<MyButton*>("MyButton2")->Caption(), "Print");
    EXPECT_EQ(w.findChild<MyButton*>("MyButton1")->Caption(), "Close");
}

TEST_F(PrintWindowTest, ShowsTheWrittenPageWithItsChart)
{
    AnalyseRun("jízda 1.wav");
    Message error;
    ASSERT_TRUE(SaveReportBitmap(state_, pct2_, error)) << error;
    PrintWindow w;
    ASSERT_TRUE(w.ShowReport(state_, MakeReportInputs(vehicle_, "kW"), error)) << error;
    ASSERT_TRUE(WaitLoaded(&w));

    // Loaded from the written file by its path, read as windows-1250.
    EXPECT_EQ(w.Browser()->url(), QUrl::fromLocalFile(QString::fromStdString(state_.recordingPath + "_report.html")));
    const QString text = ShownText(w.Browser());
    EXPECT_TRUE(text.startsWith("[ Ventrolla 2.1.14 - výsledky testu ]")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromStdString("Soubor: " + state_.recordingPath)));
    EXPECT_TRUE(text.contains(QString("Maximální výkon :\t%1kW\tpři\t%2 otáčkách")
                                  .arg(state_.maxPower)
                                  .arg(state_.maxPowerRpm)))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Rozměr kola:\t13x165/70"));
    EXPECT_TRUE(text.contains("Čas\tOtáčky\tVýkon\tMoment"));
    EXPECT_TRUE(text.trimmed().endsWith("Ventrolla - Helvorant 2008 - www.helvorant.example"));

    // The chart beside the maxima is the saved bitmap, with its border.
    EXPECT_EQ(ShownImage(w.Browser()), QString("true %1x%2 1px").arg(pct2_.PixelWidth()).arg(pct2_.PixelHeight()));
    EXPECT_EQ(RunScript(w.Browser(), "document.querySelectorAll('fieldset legend').length"), "2");
}

TEST_F(PrintWindowTest, AHostileFileNameShowsAsWrittenAndStillFindsTheChart)
{
    AnalyseRun("a<b>&amp; \"c' #1?%20.wav");
    Message error;
    ASSERT_TRUE(SaveReportBitmap(state_, pct2_, error)) << error;
    PrintWindow w;
    ASSERT_TRUE(w.ShowReport(state_, MakeReportInputs(vehicle_, "kW"), error)) << error;
    ASSERT_TRUE(WaitLoaded(&w));
    EXPECT_TRUE(ShownText(w.Browser()).contains(QString::fromStdString("Soubor: " + state_.recordingPath)));
    EXPECT_EQ(ShownImage(w.Browser()), QString("true %1x%2 1px").arg(pct2_.PixelWidth()).arg(pct2_.PixelHeight()));
    // The markup is the page's own: four tables, two titled boxes, one image.
    EXPECT_EQ(RunScript(w.Browser(), "document.querySelectorAll('table').length + ' ' + "
                                     "document.querySelectorAll('fieldset > legend').length + ' ' + document.images.length"),
              "4 2 1");
}

TEST_F(PrintWindowTest, PrintsThePageToAPdfFile)
{
    AnalyseRun("run.wav");
    Message error;
    ASSERT_TRUE(SaveReportBitmap(state_, pct2_, error)) << error;
    PrintWindow w;
    ASSERT_TRUE(w.ShowReport(state_, MakeReportInputs(vehicle_, "kW"), error)) << error;
    ASSERT_TRUE(WaitLoaded(&w));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(dir_.File("report.pdf")));
    EXPECT_TRUE(w.PrintTo(&printer));
    const std::string pdf = test::ReadText(dir_.File("report.pdf"));
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_GT(pdf.size(), 10000u);  // text and the chart's image
}

// "Print to file (PDF)" gives the page's text as text in fonts (selectable,
// searchable, small), not one picture of the page.
TEST_F(PrintWindowTest, APdfFileHoldsThePageTextInFonts)
{
    AnalyseRun("run.wav");
    Message error;
    ASSERT_TRUE(SaveReportBitmap(state_, pct2_, error)) << error;
    PrintWindow w;
    ASSERT_TRUE(w.ShowReport(state_, MakeReportInputs(vehicle_, "kW"), error)) << error;
    ASSERT_TRUE(WaitLoaded(&w));
    const std::string path = dir_.File("vector.pdf");
    test::WriteBytes(path, {'o', 'l', 'd'});  // replaced whole
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(path));
    ASSERT_TRUE(w.PrintTo(&printer));
    const std::string pdf = test::ReadText(path);
    EXPECT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_NE(pdf.find("/FontDescriptor"), std::string::npos) << "text drawn in fonts";
    EXPECT_LT(pdf.size(), 1000000u);
    EXPECT_FALSE(std::filesystem::exists(path + ".part"));
}

TEST_F(PrintWindowTest, TiskOpensThePrintDialogAndKonecCloses)
{
    QPointer<PrintWindow> w = new PrintWindow;
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    bool dialogSeen = false;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->reject();  // cancelled: nothing is printed
        }
    });
    auto* print = w->findChild<MyButton*>("MyButton2");
    QTest::mouseClick(print, Qt::LeftButton, {}, print->rect().center());
    EXPECT_TRUE(dialogSeen);
    ASSERT_FALSE(w.isNull());

    auto* close = w->findChild<MyButton*>("MyButton1");
    QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull()) << "closed and released";
}

TEST_F(PrintWindowTest, EachRequestWritesBothFilesAndShowsTheNewPage)
{
    AnalyseRun("run1.wav");
    const std::string html = state_.recordingPath + "_report.html";
    const std::string bmp = state_.recordingPath + "_report.bmp";
    QWidget owner;
    owner.show();

    QString firstPage;
    const auto first = WithModal<PrintWindow>(
        [&] { RequestReport(&owner, state_, pct2_, vehicle_, "kW"); },
        [&](PrintWindow* w) {
            EXPECT_TRUE(w->isModal());
            if (WaitLoaded(w))
                firstPage = ShownText(w->Browser());
        });
    EXPECT_FALSE(firstPage.isEmpty()) << "the preview was shown";
    EXPECT_TRUE(first.isNull()) << "released when closed";
    EXPECT_TRUE(firstPage.contains(QString("%1kW").arg(state_.maxPower)));
    ASSERT_TRUE(std::filesystem::exists(html));
    QImage saved(QString::fromStdString(bmp));
    EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32), pct2_.Image().convertToFormat(QImage::Format_RGB32));

    // New results and new boxes: both files are replaced and the new page is shown.
    state_.maxPower = 123;
    vehicle_.tvaha = "1234";
    pct2_.SetBackColor(Rgb(255, 255, 255));
    QString secondPage;
    WithModal<PrintWindow>([&] { RequestReport(&owner, state_, pct2_, vehicle_, "HP"); },
                           [&](PrintWindow* w) {
                               if (WaitLoaded(w))
                                   secondPage = ShownText(w->Browser());
                           });
    EXPECT_TRUE(secondPage.contains("123HP"));
    EXPECT_TRUE(secondPage.contains("Váha vozu v kg:\t1234"));
    EXPECT_NE(test::ReadText(html).find("123HP"), std::string::npos);
    EXPECT_EQ(QImage(QString::fromStdString(bmp)).pixel(10, 10), qRgb(255, 255, 255));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(PrintWindowTest, AFileThatCannotBeWrittenIsReportedAndNoPreviewOpens)
{
    state_.recordingPath = dir_.File("missing/run.wav");
    bool previewSeen = false;
    WithModal<PrintWindow>([&] { RequestReport(nullptr, state_, pct2_, vehicle_, "kW"); },
                           [&](PrintWindow*) { previewSeen = true; });
    EXPECT_FALSE(previewSeen);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_TRUE(messages_[0].contains("run.wav_report.bmp"));
}

TEST_F(PrintWindowTest, ExportReportWritesPageAndChartWithoutAWindow)
{
    AnalyseRun("run.wav");
    vehicle_.txtprev1 = "4.1";
    Message error;
    ASSERT_TRUE(ExportReport(state_, vehicle_, "PS", error)) << error;
    const std::string page = test::ReadText(state_.recordingPath + "_report.html");
    EXPECT_NE(page.find(std::to_string(state_.maxPower) + "PS</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>4.1</td>"), std::string::npos);
    EXPECT_NE(page.find("<img src='run.wav_report.bmp' border=1>"), std::string::npos);
    Picture expected = MakePowerChart();
    DrawPowerChart(expected, state_, "PS");
    EXPECT_EQ(QImage(QString::fromStdString(state_.recordingPath + "_report.bmp")).convertToFormat(QImage::Format_RGB32),
              expected.Image().convertToFormat(QImage::Format_RGB32));

    MeasurementState none;
    EXPECT_FALSE(ExportReport(none, vehicle_, "kW", error));
}

}  // namespace
}  // namespace ventrolla

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The browser engine's sandbox runs neither for the superuser nor in many
    // build containers; the tests show only pages they wrote themselves.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
