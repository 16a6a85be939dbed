#include "app/windows/PrintWindow.h"

#include "app/windows/Twips.h"
#include "controls/MyButton.h"
#include "controls/TranslateForm.h"
#include "draw/ProgramFonts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

namespace ventrolla {

namespace {

MyButton* MakeButton(QWidget* parent, const char* name, const QString& caption, int left, int top, int width,
                     int height)
{
    auto* button = new MyButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetFont(StandardFont());
    Place(button, left, top, width, height);
    return button;
}

// The browser engine refuses to start its sandbox for the superuser and ends
// the whole program instead. The view shows only the program's own page
// (scripts off, every outside text escaped), so for the superuser the engine
// runs without it; everyone else keeps the sandbox. Must run before the engine
// starts, i.e. before the first view is made.
void PrepareBrowserEngine()
{
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace

PrintWindow::PrintWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName("frm_tisk");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Tisk výsledků"));
    setFont(StandardFont());
    setFixedSize(Px(10710), Px(6885));

    PrepareBrowserEngine();
    webBrowser1_ = new QWebEngineView(this);
    webBrowser1_->setObjectName("WebBrowser1");
    webBrowser1_->setContextMenuPolicy(Qt::NoContextMenu);  // a preview: no navigation away from the page
    // The page is plain HTML: nothing in it needs scripts or the network.
    webBrowser1_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    webBrowser1_->settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    Place(webBrowser1_, 105, 90, 10500, 6180);
    connect(webBrowser1_, &QWebEngineView::loadFinished, this, [this](bool ok) { pageLoaded_ = ok; });

    myButton2_ = MakeButton(this, "MyButton2", QStringLiteral("Tisk"), 8190, 6405, 1185, 330);
    myButton1_ = MakeButton(this, "MyButton1", QStringLiteral("Konec"), 9390, 6405, 1185, 330);
    connect(myButton2_, &MyButton::Click, this, &PrintWindow::Print);
    connect(myButton1_, &MyButton::Click, this, &PrintWindow::close);

    TranslateForm(this);

    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool PrintWindow::ShowReport(const MeasurementState& state, const ReportInputs& inputs, Message& error)
{
    if (!WriteReportPage(state, inputs, error))
        return false;
    QCoreApplication::processEvents();
    pageLoaded_ = false;
    webBrowser1_->load(QUrl::fromLocalFile(QString::fromStdString(ReportPagePath(state.recordingPath))));
    return true;
}

void PrintWindow::Print()
{
    if (printing_)
        return;
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() == QDialog::Accepted)
        PrintTo(&printer);
}

bool PrintWindow::PrintTo(QPrinter* printer)
{
    if (printing_)
        return false;
    // The view prints in the background and needs the printer until it is done.
    printing_ = true;
    myButton1_->SetEnabled(false);
    myButton2_->SetEnabled(false);
    bool succeeded = false;
    QEventLoop wait;
    const auto connection = connect(webBrowser1_, &QWebEngineView::printFinished, &wait, [&](bool ok) {
        succeeded = ok;
        wait.quit();
    });
    if (!SavePdfTo(printer, wait, succeeded))
        webBrowser1_->print(printer);
    wait.exec();
    disconnect(connection);
    myButton1_->SetEnabled(true);
    myButton2_->SetEnabled(true);
    printing_ = false;
    return succeeded;
}

// "Print to file (PDF)" in the print dialog: the browser engine writes the
// page itself, with its text as text (selectable, searchable, a few tens of
// kilobytes), where printing through the printer would give one picture per
// page. Written to a temporary file beside the chosen one and renamed over it
// when complete. Returns false when the printer is no PDF file (then the page
// is printed as before).
bool PrintWindow::SavePdfTo(QPrinter* printer, QEventLoop& wait, bool& succeeded)
{
    if (printer->outputFormat() != QPrinter::PdfFormat || printer->outputFileName().isEmpty())
        return false;
    const QString target = QFileInfo(printer->outputFileName()).absoluteFilePath();
    const QString temporary = target + QStringLiteral(".part");
    QWebEnginePage* page = webBrowser1_->page();
    connect(
        page, &QWebEnginePage::pdfPrintingFinished, &wait,
        [&wait, &succeeded, target, temporary](const QString&, bool ok) {
            const QByteArray from = QFile::encodeName(temporary), to = QFile::encodeName(target);
            succeeded = ok && ::rename(from.constData(), to.constData()) == 0;
            if (!succeeded)
                QFile::remove(temporary);
            wait.quit();
        },
        Qt::SingleShotConnection);
    page->printToPdf(temporary, printer->pageLayout(), printer->pageRanges());
    return true;
}

void PrintWindow::closeEvent(QCloseEvent* event)
{
    if (printing_) {
        event->ignore();  // the job still needs the view
        return;
    }
    QDialog::closeEvent(event);
}

}  // namespace ventrolla
