#pragma once
// What the chart exports share: a picture as PNG or SVG bytes, and the bytes
// written through the program's safe file writing (a temporary file renamed
// over the old one; never onto the recording or the run library).

#include "measurement/Message.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <string>

class QPdfWriter;

namespace ventrolla {

QByteArray PngBytes(const QImage& image);

// An SVG document of `size` pixels (its view box the same) titled `title`;
// `draw` paints it into the given rectangle.
QByteArray SvgBytes(QSize size, const QString& title, const std::function<void(QPainter&, const QRectF&)>& draw);

// An A4 PDF document (portrait, 15 mm margins) titled `title`; `draw` fills it
// and says whether it could. Empty when it could not.
QByteArray PdfBytes(const QString& title, const QString& creator, const std::function<bool(QPdfWriter&)>& draw);

bool WriteExportBytes(const std::string& path, const QByteArray& bytes, Message& error);
// As WriteExportBytes; no bytes are a PDF that could not be made, and the file is left alone.
bool WritePdfExport(const std::string& path, const QByteArray& bytes, Message& error);

}  // namespace ventrolla
