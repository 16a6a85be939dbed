/*
 * Builds one run's export files from the measurement state. The path helpers append an extension
 * to the recording path, and DrawPowerChartVector repaints the power chart with QPainter for SVG.
 * RunCurveCsv turns the result samples into text. Each Export function first requires an open
 * recording, then renders its content and hands the bytes to a writer that fills `error` on
 * failure. The PNG comes from DrawPowerChart on the large raster picture, and the PDF is the
 * report HTML laid out by Qt rich text.
 */
#include "draw/RunExport.h"

#include "draw/ExportFiles.h"
#include "draw/NumberText.h"
#include "draw/PictureAreas.h"
#include "draw/ProgramFonts.h"
#include "measurement/FileIo.h"
#include "output/ReportFormat.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

#include <charconv>
#include <cmath>

namespace ventrolla {

namespace {

bool NeedRecording(const MeasurementState& state, Message& error)
{
    // An empty recording path means nothing is open. Every output path is built from it, so each
    // export stops here first.
    if (!state.recordingPath.empty())
        return true;
    error = Message().Phrase(kNoRecordingOpen);
    return false;
}

void AppendNumber(std::string& out, float value)
{
    // A NaN or infinite value leaves its cell empty, so a row like "3000,,42" keeps its three
    // columns.
    if (!std::isfinite(value))
        return;  // an empty cell
    char text[32];
    // std::to_chars writes the shortest form that reads back as the same float, always with "." as
    // decimal point. 32 characters hold any float.
    const auto written = std::to_chars(text, text + sizeof text, value);
    out.append(text, written.ptr);
}

// Text with its top-left corner at (x, y), as the picture's text-out places it.
void TextAt(QPainter& painter, double x, double y, const std::string& text)
{
    // QPainter places text by its baseline, so the font's ascent is added to make y the top edge.
    painter.drawText(QPointF(x, y + QFontMetricsF(painter.font()).ascent()), QString::fromStdString(text));
}

QPen Dotted(QRgb colour)
{
    QPen pen{QColor(colour), 1.0};
    // One unit on and one off at pen width 1.0 gives a one-pixel dotted line. Flat caps keep each
    // dash one unit long, while square caps would stretch the dashes over the gaps.
    pen.setDashPattern({1.0, 1.0});
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

}  // namespace

std::string RunChartPngPath(const std::string& recordingPath) { return recordingPath + ".png"; }
std::string RunChartSvgPath(const std::string& recordingPath) { return recordingPath + ".svg"; }
std::string RunCurveCsvPath(const std::string& recordingPath) { return recordingPath + ".csv"; }
std::string RunReportPdfPath(const std::string& recordingPath) { return recordingPath + ".pdf"; }

void DrawPowerChartVector(QPainter& painter, const QRectF& rect, const MeasurementState& state,
                          std::string_view unitText, const LocalizeFn& localize)
{
    // The restore at the end undoes every painter setting below. Drawing uses coordinates local to
    // rect and is clipped to it.
    painter.save();
    painter.translate(rect.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), rect.size()));
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.fillRect(QRectF(QPointF(0, 0), rect.size()), Qt::white);
    painter.setFont(StandardFont());
    const double w = rect.width(), h = rect.height();
    // Each axis and curve is drawn only for a positive top, since a zero top would divide by zero
    // in the positions below.
    const double rpmTop = state.powerChartRpmMax, powerTop = state.powerAxisMax, torqueTop = state.torqueAxisMax;
    const double twip = 1.0;  // the window's chart moves its torque lines up by one pixel (15 twips)

    if (rpmTop > 0.0) {
        const double step = RpmGridStep(rpmTop);
        // Lines fall at multiples of the step up to the top. For rpmTop 8000, the step is 1000 and
        // lines fall at 1000 through 8000. The 1000 cap bounds the loop if the step is tiny.
        for (int j = 1; j <= rpmTop / step && j <= 1000; ++j) {
            const double x = step * j * w / rpmTop;
            painter.setPen(Dotted(kRpmGridColor));
            painter.drawLine(QPointF(x, 16.0), QPointF(x, h));
            painter.setPen(QColor(kRpmTextColor));
            TextAt(painter, x - 13.0, 3.0, ChartNumberText(step * j));
        }
    }
    if (torqueTop > 0.0) {
        const double step = TorqueGridStep(torqueTop);
        for (int j = 1; j <= torqueTop / step && j <= 1000; ++j) {
            const double y = h - step * j * h / torqueTop;
            painter.setPen(Dotted(kTorqueGridColor));
            // Torque lines sit one unit above their numbers' y, matching the window's chart.
            painter.drawLine(QPointF(0.0, y - twip), QPointF(w, y - twip));
            painter.setPen(QColor(kTorqueTextColor));
            TextAt(painter, 3.0, y, ChartNumberText(step * j));
        }
    }
    if (powerTop > 0.0) {
        const double step = PowerGridStep(powerTop);
        for (int j = 1; j <= powerTop / step && j <= 1000; ++j) {
            const double y = h - step * j * h / powerTop;
            painter.setPen(Dotted(kPowerGridColor));
            painter.drawLine(QPointF(0.0, y), QPointF(w, y));
            painter.setPen(QColor(kPowerTextColor));
            // Power numbers sit at the right edge, torque numbers at the left and engine-speed
            // numbers along the top.
            TextAt(painter, w - 24.0, y, ChartNumberText(step * j));
        }
    }
    painter.setPen(Qt::black);
    TextAt(painter, w / 2.0 - 70.0, h - 20.0, ChartCreditText());

    // Both curves use the result engine speeds as x, and each scales its y by its own axis top.
    if (rpmTop > 0.0) {
        for (const auto& [values, top, colour] :
             {std::tuple{&state.powerValues, powerTop, kPowerCurveColor},
              std::tuple{&state.torqueValues, torqueTop, kTorqueCurveColor}}) {
            if (!(top > 0.0))
                continue;
            QPainterPath path;
            // Only samples present in both arrays are plotted.
            const size_t n = std::min(state.resultRpm.size(), values->size());
            bool open = false;
            for (size_t k = 0; k < n; ++k) {
                const QPointF p(state.resultRpm[k] * w / rpmTop, h - (*values)[k] * h / top);
                // A non-finite point ends the current stroke, so the curve breaks there rather
                // than joining across the gap. The next finite point starts a new subpath.
                if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
                    open = false;
                    continue;
                }
                open ? path.lineTo(p) : path.moveTo(p);
                open = true;
            }
            painter.setPen(QPen(QColor(colour), 1.0));
            painter.drawPath(path);
        }
    }

    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    // The caption is translated but the numbers are not. For example, "Max kW:" with 85 at 6000
    // gives "Max kW:85@6000".
    const auto label = [&](const std::string& caption, int value, int rpm) {
        return (localize ? localize(caption) : caption) + std::to_string(value) + "@" + std::to_string(rpm);
    };
    painter.setPen(QColor(kMaxPowerColor));
    TextAt(painter, w - 130.0, 20.0, label("Max " + std::string(unitText) + ":", state.maxPower, state.maxPowerRpm));
    painter.setPen(QColor(kMaxTorqueColor));
    TextAt(painter, 30.0, 20.0, label("Max Nm:", state.maxTorque, state.maxTorqueRpm));
    painter.restore();
}

std::string RunCurveCsv(const MeasurementState& state)
{
    std::string text = "rpm,power,torque\n";
    // Rows stop at the shortest of the three arrays. The 24 bytes per row only sizes the reserve.
    const size_t n = std::min({state.resultRpm.size(), state.powerValues.size(), state.torqueValues.size()});
    text.reserve(text.size() + n * 24);
    for (size_t k = 0; k < n; ++k) {
        AppendNumber(text, state.resultRpm[k]);
        text += ',';
        AppendNumber(text, state.powerValues[k]);
        text += ',';
        AppendNumber(text, state.torqueValues[k]);
        text += '\n';
    }
    return text;
}

bool ExportRunChartPng(const MeasurementState& state, std::string_view unitText, Message& error,
                       const LocalizeFn& localize)
{
    if (!NeedRecording(state, error))
        return false;
    // Drawn exactly as the window's enlarged chart, then encoded as PNG.
    Picture chart = MakeLargePowerChart();
    DrawPowerChart(chart, state, unitText, localize);
    return WriteExportBytes(RunChartPngPath(state.recordingPath), PngBytes(chart.Image()), error);
}

bool ExportRunChartSvg(const MeasurementState& state, std::string_view unitText, Message& error,
                       const LocalizeFn& localize)
{
    if (!NeedRecording(state, error))
        return false;
    // The SVG canvas takes the large chart's pixel size, so one vector unit matches one pixel of
    // the PNG.
    const QSize size(kLargePowerChartArea.PixelWidth(), kLargePowerChartArea.PixelHeight());
    const QByteArray bytes = SvgBytes(size, QStringLiteral("Ventrolla"), [&](QPainter& painter, const QRectF& area) {
        DrawPowerChartVector(painter, area, state, unitText, localize);
    });
    return WriteExportBytes(RunChartSvgPath(state.recordingPath), bytes, error);
}

bool ExportRunCurveCsv(const MeasurementState& state, Message& error)
{
    if (!NeedRecording(state, error))
        return false;
    const std::string text = RunCurveCsv(state);
    // The CSV text is written byte for byte through the safe writer.
    return WriteFileSafely(RunCurveCsvPath(state.recordingPath), std::vector<uint8_t>(text.begin(), text.end()),
                           error);
}

bool ExportRunReportPdf(const MeasurementState& state, const ReportInputs& inputs, const Picture& chart,
                        Message& error)
{
    if (!NeedRecording(state, error))
        return false;
    const std::string path = RunReportPdfPath(state.recordingPath);
    QTextDocument page;
    // The page refers to its chart by the bitmap's file name; the same picture is handed over here.
    const std::string image = UrlPathSegment(FileNameOfPath(ReportBitmapPath(state.recordingPath)));
    // The document uses this registered image for that name, so the PDF shows the picture passed
    // in.
    page.addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(image)), chart.Image());
    // Qt's rich text gives a cell of width=100% all the room it can, down to
    // one letter a line for the cell beside the picture; the browser shares it.
    QString html = QString::fromStdString(ReportPageText(state, inputs));
    // Only this exact attribute spelling is replaced; other cells keep their widths.
    html.replace(QStringLiteral("<td width=100%>"), QStringLiteral("<td>"));
    page.setHtml(html);
    const QByteArray bytes = PdfBytes(
        QStringLiteral("Ventrolla - ") + QString::fromStdString(FileNameOfPath(state.recordingPath).data()),
        QStringLiteral("Ventrolla ") + QString::fromStdString(inputs.version), [&](QPdfWriter& pdf) {
            // Lays the document out onto the writer's pages; the true return goes back to
            // PdfBytes.
            page.print(&pdf);
            return true;
        });
    return WritePdfExport(path, bytes, error);
}

}  // namespace ventrolla
