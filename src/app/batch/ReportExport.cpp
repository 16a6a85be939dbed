#include "app/batch/ReportExport.h"

#include "app/Version.h"
#include "draw/PictureAreas.h"
#include "draw/PowerChart.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "output/NumberText.h"

#include <QDate>
#include <QLocale>

namespace ventrolla {

std::string ReportCreditLine()
{
    return std::string("Ventrolla - Helvorant 2008 - ") + kMakerWebAddress;
}

QLocale LanguageLocale(const std::string& code)
{
    const QLocale wanted = code == "EN"   ? QLocale(QLocale::English, QLocale::UnitedKingdom)
                           : code == "SK" ? QLocale(QLocale::Slovak, QLocale::Slovakia)
                                          : QLocale(QLocale::Czech, QLocale::CzechRepublic);
    const QLocale system = QLocale::system();
    return system.language() == wanted.language() ? system : wanted;
}

ReportInputs MakeReportInputs(const VehicleInputs& vehicle, std::string_view unitText)
{
    ReportInputs in;
    in.version = kVersionText;
    in.unitText = std::string(unitText);
    in.vehicle = vehicle;
    in.printDate =
        LanguageLocale(Translator().Language()).toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
    in.decimalSeparator = SystemDecimalSeparator();
    in.creditLine = ReportCreditLine();
    return in;
}

bool SaveReportBitmap(const MeasurementState& state, const Picture& chart, Message& error)
{
    if (state.recordingPath.empty()) {
        error = Message().Phrase(kNoRecordingOpen);
        return false;
    }
    return chart.SaveBitmap(ReportBitmapPath(state.recordingPath), error);
}

bool ExportReport(const MeasurementState& state, const VehicleInputs& vehicle, std::string_view unitText,
                  Message& error)
{
    Picture pct2 = MakePowerChart();
    DrawPowerChart(pct2, state, unitText, [](const std::string& t) { return LocalizeText(t); });
    return SaveReportBitmap(state, pct2, error) && WriteReportPage(state, MakeReportInputs(vehicle, unitText), error);
}

}  // namespace ventrolla
