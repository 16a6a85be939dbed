#include "draw/ComparisonExport.h"

#include "draw/ExportFiles.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "measurement/VisibleText.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>

namespace ventrolla {

namespace {

QString Tr(std::string_view czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

}  // namespace

bool SaveComparisonPng(const std::string& path, const ComparisonView& view, QSize pixels, Message& error)
{
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        DrawComparisonChart(painter, QRectF(QPointF(0, 0), QSizeF(image.size())), view);
    }
    return WriteExportBytes(path, PngBytes(image), error);
}

bool SaveComparisonSvg(const std::string& path, const ComparisonView& view, QSize pixels, Message& error)
{
    const QSize size = pixels.expandedTo(QSize(1, 1));
    const QByteArray bytes = SvgBytes(size, Tr("Porovnání běhů"), [&](QPainter& painter, const QRectF& area) {
        DrawComparisonChart(painter, area, view);
    });
    return WriteExportBytes(path, bytes, error);
}

bool SaveComparisonPdf(const std::string& path, const ComparisonView& view, Message& error)
{
    const QByteArray bytes = PdfBytes(Tr("Porovnání běhů"), QStringLiteral("Ventrolla"), [&](QPdfWriter& pdf) {
        pdf.setResolution(600);
        QPainter painter(&pdf);
        const QRectF page(0, 0, pdf.width(), pdf.height());
        const double mm = pdf.resolution() / 25.4;

        QFont title(QStringLiteral("DejaVu Sans"));
        title.setPixelSize(static_cast<int>(6.0 * mm));
        title.setBold(true);
        painter.setFont(title);
        painter.drawText(QPointF(page.left(), page.top() + 6.0 * mm), Tr("Porovnání běhů"));

        const QRectF chart(page.left(), page.top() + 10.0 * mm, page.width(), page.width() * 0.78);
        DrawComparisonChart(painter, chart, view);

        // The table: one row per run, its colour before the name; every cell
        // wraps, and the whole table takes a smaller type when the page is short.
        const std::string unit = ComparisonUnit(view);
        const std::array<double, 6> widths = {0.20, 0.26, 0.10, 0.13, 0.13, 0.18};
        const std::array<QString, 6> heads = {Tr("Název"),
                                              Tr("Vozidlo"),
                                              Tr("Datum"),
                                              Tr("Max. výkon") + " [" + QString::fromStdString(unit) + "]",
                                              Tr("Max. moment") + " [Nm]",
                                              Tr("Model")};
        std::vector<std::array<QString, 6>> cells;
        for (int i = 0; i < std::min<int>(static_cast<int>(view.runs.size()), kMaxComparedRuns); ++i) {
            const ComparedRun& run = view.runs[i];
            const double scale = PowerUnitScale(run.unit, unit);
            QString name = QString::fromStdString(EscapeControlCharacters(run.name));
            if (!run.note.empty())
                name += "\n" + QString::fromStdString(EscapeControlCharacters(run.note));
            QString vehicle = QString::fromStdString(EscapeControlCharacters(run.vehicleName));
            if (!run.vehicleValues.empty())
                vehicle += (vehicle.isEmpty() ? "" : "\n") + QString::fromStdString(run.vehicleValues);
            cells.push_back({name, vehicle, QString::fromStdString(run.keptAt),
                             ValueAtRpmText(run.maxPower * scale, run.maxPowerRpm),
                             ValueAtRpmText(run.maxTorque, run.maxTorqueRpm),
                             QString::fromStdString(ShownModelText(run.model, run.correction))});
        }
        const double top = chart.bottom() + 5.0 * mm;
        const double room = page.bottom() - top;
        QFont font(QStringLiteral("DejaVu Sans"));
        std::vector<double> heights;
        double size = 2.8 * mm;
        for (;; size *= 0.9) {
            font.setPixelSize(std::max(1, static_cast<int>(size)));
            QFont bold = font;
            bold.setBold(true);
            heights.clear();
            double total = 0.0;
            for (size_t r = 0; r <= cells.size(); ++r) {
                const auto& row = r == 0 ? heads : cells[r - 1];
                double h = 0.0;
                for (size_t c = 0; c < row.size(); ++c) {
                    const double w = widths[c] * page.width() - 2.0 * mm - (c == 0 && r > 0 ? 5.5 * mm : 0.0);
                    const QRectF need = QFontMetricsF(r == 0 ? bold : font)
                                            .boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap,
                                                          row[c]);
                    h = std::max(h, need.height());
                }
                heights.push_back(h + 1.6 * mm);
                total += heights.back();
            }
            if (total <= room || size < 1.2 * mm)
                break;
        }
        QFont bold = font;
        bold.setBold(true);
        double y = top;
        for (size_t r = 0; r <= cells.size(); ++r) {
            const auto& row = r == 0 ? heads : cells[r - 1];
            painter.setFont(r == 0 ? bold : font);
            double x = page.left();
            for (size_t c = 0; c < row.size(); ++c) {
                const double w = widths[c] * page.width();
                double textLeft = x + 1.0 * mm;
                if (c == 0 && r > 0) {
                    painter.fillRect(QRectF(x + 1.0 * mm, y + 1.2 * mm, 4.0 * mm, 2.0 * mm),
                                     RunColour(view, static_cast<int>(r - 1)));
                    textLeft += 5.5 * mm;
                }
                painter.setPen(Qt::black);
                painter.drawText(QRectF(textLeft, y + 0.8 * mm, x + w - textLeft - 1.0 * mm, heights[r]),
                                 Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap, row[c]);
                x += w;
            }
            y += heights[r];
            painter.setPen(QPen(QColor(170, 170, 170), 0.2 * mm));
            painter.drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
        }
        return painter.end();
    });
    return WritePdfExport(path, bytes, error);
}

}  // namespace ventrolla
