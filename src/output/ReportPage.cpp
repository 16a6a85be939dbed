/*
 * Builds the test report as one UTF-8 string by appending fixed HTML markup, localized captions,
 * escaped outside texts and the table of values. ReportPageBytes converts the string to
 * windows-1250 and adds CR LF. WriteReportPage then saves it beside the recording through
 * WriteFileSafely. The page and its bitmap share the recording path as their stem, and the img tag
 * names the bitmap by its encoded file name alone, so both files must sit in one folder. ValueRow
 * and ValueHeads both choose their columns by physicalModel, so their column counts must agree:
 * four cells in the classic form, six in the physical one.
 */
#include "output/ReportPage.h"

#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "output/ReportEncoding.h"
#include "output/ReportFormat.h"

#include <cstdio>
#include <string_view>

namespace ventrolla {

namespace {

// A caption in the language in force.
std::string T(std::string_view czech)
{
    return LocalizeText(czech);
}

std::string Number(int value)
{
    return std::to_string(value);
}

// One row of the table of values for fitted sample i, or "" when the
// calculation left the sample without a result.
std::string ValueRow(const MeasurementState& s, int i, std::string_view sep)
{
    const size_t f = static_cast<size_t>(i);
    // Results sit two places behind the fitted samples, so sample i reads index i - 2. A sample
    // without its results gives an empty row, so a calculation that ended early simply shortens
    // the table.
    const size_t k = f - 2;
    if (f >= s.fittedTime.size() || f >= s.fittedRpm.size() || k >= s.powerValues.size() ||
        k >= s.torqueValues.size())
        return {};
    if (!s.physicalModel)
        return "<tr><td align=center>" + FixedDecimals(s.fittedTime[f], 2, sep) + "</td><td align=center>" +
               FixedDecimals(s.fittedRpm[f], 1, sep) + "</td><td align=center>" +
               FixedDecimals(s.powerValues[k], 1, sep) + "</td><td align=center>" +
               FixedDecimals(s.torqueValues[k], 1, sep) + "</td></tr>";
    // The physical model: each value followed by its band (95 %), empty where there is none.
    const auto band = [&](const std::vector<float>& low, const std::vector<float>& high) {
        // When a band list is shorter than the values, the row still gets an empty cell, so it
        // keeps its six columns.
        if (k >= low.size() || k >= high.size())
            return std::string("<td align=center></td>");
        return "<td align=center>" + FixedDecimals(low[k], 1, sep) + " &ndash; " + FixedDecimals(high[k], 1, sep) +
               "</td>";
    };
    return "<tr><td align=center>" + FixedDecimals(s.fittedTime[f], 2, sep) + "</td><td align=center>" +
           FixedDecimals(s.fittedRpm[f], 1, sep) + "</td><td align=center>" + FixedDecimals(s.powerValues[k], 1, sep) +
           "</td>" + band(s.powerLow, s.powerHigh) + "<td align=center>" + FixedDecimals(s.torqueValues[k], 1, sep) +
           "</td>" + band(s.torqueLow, s.torqueHigh) + "</tr>";
}

// The heads of the table of values: the classic ones, or for the physical
// model with their units and the band columns.
std::string ValueHeads(const MeasurementState& s, const std::string& unitText)
{
    if (!s.physicalModel)
        return "<tr><th>" + T("Čas") + "</th><th>" + T("Otáčky") + "</th><th>" + T("Výkon") + "</th><th>" +
               T("Moment") + "</th></tr>";
    // The unit text comes from outside the program, so it is escaped once here and used in both
    // power heads.
    const std::string unit = HtmlEscape(unitText);
    return "<tr><th>" + T("Čas") + " [s]</th><th>" + T("Otáčky") + " [" + T("ot/min") + "]</th><th>" + T("Výkon") +
           " [" + unit + "]</th><th>" + T("Výkon") + " 95 % [" + unit + "]</th><th>" + T("Moment") +
           " [Nm]</th><th>" + T("Moment") + " 95 % [Nm]</th></tr>";
}

// The physical model's lines under the maxima: the calculation, the
// standard its results are corrected to with the factor, and what the chart's
// bands are.
std::string PhysicalModelRows(const MeasurementState& s, std::string_view sep)
{
    char buffer[32];
    // %.3f always gives three decimals. Any '.' in the result is replaced by the page's separator,
    // so a factor of 1.023 becomes "1,023" with a comma.
    std::snprintf(buffer, sizeof buffer, "%.3f", s.correctionFactor);
    std::string factor = buffer;
    if (const size_t dot = factor.find('.'); dot != std::string::npos)
        factor.replace(dot, 1, sep);
    return "<table><tr><td>" + T("Výpočet:") + "</td><td>" + T("Fyzikální model") + "</td></tr><tr><td>" +
           T("Korekce:") + "</td><td>" + HtmlEscape(T(s.correctionName)) + " &times; " + factor +
           "</td></tr><tr><td colspan=2>" + HtmlEscape(T("pásmo: 95 % nejistota")) + "</td></tr></table>";
}

}  // namespace

std::string ReportPagePath(const std::string& recordingPath)
{
    return recordingPath + "_report.html";
}

std::string ReportBitmapPath(const std::string& recordingPath)
{
    return recordingPath + "_report.bmp";
}

std::string ReportPageText(const MeasurementState& s, const ReportInputs& in)
{
    const VehicleInputs& v = in.vehicle;
    // The bitmap is named by its file name alone, percent-encoded, so the link works from the
    // page's folder. For example, "/data/my run.wav" gives "my%20run.wav_report.bmp".
    const std::string imageReference = UrlPathSegment(FileNameOfPath(ReportBitmapPath(s.recordingPath)));

    std::string page;
    page.reserve(4096);
    page += "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><HTML><HEAD><META "
            "http-equiv=Content-Type content=\"text/html; charset=windows-1250\"></HEAD><BODY>";
    page += "<font face=tahoma size=2><fieldset><legend>[ <b>Ventrolla ";
    page += HtmlEscape(in.version);
    page += "</b> - " + T("výsledky testu") + " ]</legend>";
    page += "<center>" + T("Soubor: ") + HtmlEscape(s.recordingPath) + "</center><br>";
    page += "<table width=100%><tr><td width=100%>";

    // The maxima.
    page += "<table>";
    // The maxima pass through Number, so they print as whole numbers with no decimal separator.
    // The unit follows with no blank in between.
    page += "<tr><td>" + T("Maximální výkon") + " :</td><td align=right>" + Number(s.maxPower) +
            HtmlEscape(in.unitText) + "</td><td>" + T("při") + "</td><td align=right>" + Number(s.maxPowerRpm) +
            T(" otáčkách") + "</td></tr>";
    page += "<tr><td>" + T("Maximální moment") + " :</td><td align=right>" + Number(s.maxTorque) + "Nm</td><td>" +
            T("při") + "</td><td align=right>" + Number(s.maxTorqueRpm) + T(" otáčkách") + "</td></tr>";
    page += "</table>";
    if (s.physicalModel)
        page += PhysicalModelRows(s, in.decimalSeparator);

    // The vehicle data as typed, and the print date.
    page += "<table>";
    page += "<tr><td>" + T("Stálý převod:") + "</td><td>" + HtmlEscape(v.txtprev1) + "</td></tr>";
    page += "<tr><td>" + T("Převod stupně:") + "</td><td>" + HtmlEscape(v.txtprev2) + "</td></tr>";
    page += "<tr><td>" + T("Rozměr kola:") + "</td><td>" + HtmlEscape(v.r1) + "x" + HtmlEscape(v.r2) + "/" +
            HtmlEscape(v.r3) + "</td></tr>";
    page += "<tr><td>" + T("Váha vozu v kg:") + "</td><td>" + HtmlEscape(v.tvaha) + "</td></tr>";
    page += "<tr><td><br>" + T("Vytištěno:") + "</td><td><br>" + HtmlEscape(in.printDate) + "</td></tr>";
    page += "</table>";

    // The chart beside them.
    page += "</td><td><img src='" + imageReference + "' border=1></td></tr>";

    // The table of values across both columns.
    page += "<tr><td colspan=2><fieldset><legend>[ " + T("Výstup hodnot") + " ]</legend>";
    page += "<table width=100% border=0>" + ValueHeads(s, in.unitText);
    // Only every fifth fitted sample gets a row (2, 7, 12, …), while DataFileText writes each one.
    for (int i = 2; i <= s.fittedLast; i += 5)
        page += ValueRow(s, i, in.decimalSeparator);
    page += "</table></td></tr>";

    // The outer table ends; the credit line closes the titled box.
    page += "</table><center>" + HtmlEscape(in.creditLine) + "</center></fieldset></font></BODY></HTML>";
    return page;
}

std::string ReportPageBytes(const MeasurementState& state, const ReportInputs& inputs)
{
    // Encoding comes after all the text is assembled. Characters outside windows-1250 anywhere on
    // the page, captions included, therefore become character references. The CR LF follows the
    // page's single long line.
    return EncodeHtmlWindows1250(ReportPageText(state, inputs)) + "\r\n";
}

bool WriteReportPage(const MeasurementState& state, const ReportInputs& inputs, Message& error)
{
    // Without a recording there is no path to write the page beside, so the call stops before
    // building anything and returns kNoRecordingOpen.
    if (state.recordingPath.empty()) {
        error = Message().Phrase(kNoRecordingOpen);
        return false;
    }
    // The whole page is built before the write starts. The lambda hands it to the sink as one
    // block and returns the sink's result.
    const std::string bytes = ReportPageBytes(state, inputs);
    return WriteFileSafely(ReportPagePath(state.recordingPath),
                           [&](const ByteSink& sink) { return sink(bytes.data(), bytes.size()); }, error);
}

}  // namespace ventrolla
