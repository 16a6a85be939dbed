#include "draw/ExportFiles.h"

#include "measurement/FileIo.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include <cstdint>
#include <vector>

namespace ventrolla {

QByteArray PngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray SvgBytes(QSize size, const QString& title, const std::function<void(QPainter&, const QRectF&)>& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(title);
    {
        QPainter painter(&svg);
        draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return bytes;
}

QByteArray PdfBytes(const QString& title, const QString& creator, const std::function<bool(QPdfWriter&)>& draw)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    bool drawn = false;
    {
        QPdfWriter pdf(&buffer);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 15, 15, 15),
                                      QPageLayout::Millimeter));
        pdf.setTitle(title);
        pdf.setCreator(creator);
        drawn = draw(pdf);
    }
    return drawn ? bytes : QByteArray();
}

bool WriteExportBytes(const std::string& path, const QByteArray& bytes, Message& error)
{
    return WriteFileSafely(path, std::vector<uint8_t>(bytes.begin(), bytes.end()), error);
}

bool WritePdfExport(const std::string& path, const QByteArray& bytes, Message& error)
{
    if (bytes.isEmpty()) {
        error = FileHead(kCannotWriteFile, path).Literal("PDF");
        return false;
    }
    return WriteExportBytes(path, bytes, error);
}

}  // namespace ventrolla
