#pragma once
// The preview of the printed test report, `frm_tisk` ("Tisk výsledků"): a
// fixed-size modal dialog with the embedded browser view `WebBrowser1` that
// shows the written page, and the flat buttons "Tisk" (the system's print
// dialog, then the page is printed) and "Konec" (closes). The window releases
// itself when it is closed; each request builds a new one.

#include "measurement/MeasurementState.h"
#include "measurement/Message.h"
#include "output/ReportPage.h"

#include <QDialog>

#include <string>

class QEventLoop;
class QPrinter;
class QWebEngineView;

namespace ventrolla {

class MyButton;

class PrintWindow : public QDialog {
    Q_OBJECT
public:
    // Builds the window and translates it.
    explicit PrintWindow(QWidget* parent = nullptr);

    // The report build: writes the page as recordingPath + "_report.html",
    // lets pending window events run and loads the written file into the
    // view by its path (the view finishes loading on its own). On failure
    // returns false and a message naming the file.
    bool ShowReport(const MeasurementState& state, const ReportInputs& inputs, Message& error);
    // True once the view has finished loading the page.
    bool PageLoaded() const { return pageLoaded_; }

    // "Tisk": the system's print dialog; when the user confirms, the page is
    // printed. Errors (no printer, a failed job) are ignored.
    void Print();
    // Prints the shown page on `printer` and returns when the job is done,
    // true when it succeeded. Meanwhile the buttons and the close box wait.
    // A PDF file (the dialog's "Print to file") is written by the browser
    // engine with its text as text, not as a picture of the page.
    bool PrintTo(QPrinter* printer);

    QWebEngineView* Browser() const { return webBrowser1_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool SavePdfTo(QPrinter* printer, QEventLoop& wait, bool& succeeded);

    QWebEngineView* webBrowser1_ = nullptr;
    MyButton* myButton2_ = nullptr;  // "Tisk"
    MyButton* myButton1_ = nullptr;  // "Konec"
    bool pageLoaded_ = false;
    bool printing_ = false;
};

}  // namespace ventrolla
