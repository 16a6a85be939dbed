/*
 * Builds the printed test report's pieces: the page inputs, taken from the vehicle boxes and the
 * system locale, and the chart bitmap saved beside the open recording. RequestReport saves the
 * bitmap first and opens the modal preview only after that succeeds; the preview then writes and
 * shows the page. ExportReport draws its own chart and writes the bitmap and the page without any
 * window. Both paths stop at the first file that fails and pass its message back.
 */
#include "app/ReportRequest.h"

#include "app/AboutWindow.h"
#include "app/Messages.h"
#include "app/PrintWindow.h"
#include "app/Version.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "i18n/Trans.h"
#include "output/NumberText.h"

#include <QDate>
#include <QLocale>
#include <QPointer>

namespace ventrolla {

namespace {

void ShowWriteError(QWidget* owner, const std::string& error)
{
    ShowMessage(owner, MessageIcon::Error, QString::fromStdString(error));
}

}  // namespace

std::string ReportCreditLine()
{
    return std::string("Ventrolla - Helvorant 2008 - ") + kMakerWebAddress;
}

ReportInputs MakeReportInputs(const VehicleInputs& vehicle, std::string_view unitText)
{
    ReportInputs in;
    in.version = kVersionText;
    in.unitText = std::string(unitText);
    in.vehicle = vehicle;
    in.printDate = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    in.decimalSeparator = SystemDecimalSeparator();
    in.creditLine = ReportCreditLine();
    return in;
}

bool SaveReportBitmap(const MeasurementState& state, const Picture& chart, std::string& error)
{
    // With no recording open there is no path to put the bitmap beside, so the save fails before
    // the chart is touched.
    if (state.recordingPath.empty()) {
        error = "Není otevřen žádný záznam";
        return false;
    }
    return chart.SaveBitmap(ReportBitmapPath(state.recordingPath), error);
}

void RequestReport(QWidget* owner, const MeasurementState& state, const Picture& pct2, const VehicleInputs& vehicle,
                   std::string_view unitText)
{
    std::string error;
    if (!SaveReportBitmap(state, pct2, error)) {
        ShowWriteError(owner, error);
        return;
    }
    // A QPointer is cleared when its window is destroyed, so later uses of `window` see null
    // rather than a freed object.
    QPointer<PrintWindow> window = new PrintWindow(owner);
    if (!window->ShowReport(state, MakeReportInputs(vehicle, unitText), error)) {
        delete window;
        ShowWriteError(owner, error);
        return;
    }
    window->exec();  // the window releases itself when closed
}

bool ExportReport(const MeasurementState& state, const VehicleInputs& vehicle, std::string_view unitText,
                  std::string& error)
{
    Picture pct2 = MakePowerChart();
    DrawPowerChart(pct2, state, unitText, [](const std::string& t) { return LocalizeText(t); });
    // The && runs the page writer only after the bitmap has been saved, so a failed bitmap leaves
    // its message in `error` and writes no page.
    return SaveReportBitmap(state, pct2, error) && WriteReportPage(state, MakeReportInputs(vehicle, unitText), error);
}

}  // namespace ventrolla
