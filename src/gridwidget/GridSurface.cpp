/*
 * Holds each grid surface's drawing in a QImage kept at the widget's size and copies the damaged
 * part of it to the screen on each paint event. Each mouse event is passed, with its kind, to the
 * handler the owner set; with no handler the event is dropped.
 */
#include "gridwidget/GridSurface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>

namespace ventrolla {

GridSurface::GridSurface(QWidget* parent, const QColor& background)
    : QWidget(parent), background_(background)
{
    // Paint events cover every pixel they are asked for, so Qt need not clear the area first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

void GridSurface::FitImage()
{
    // Never empty, so drawing on it always has a target.
    const QSize size = this->size().expandedTo(QSize(1, 1));
    if (image_.size() == size)
        return;
    QImage fresh(size, QImage::Format_RGB32);
    if (fresh.isNull())
        return;  // could not be had; keep the old picture
    fresh.fill(background_);
    // Copies the old picture to the top left, so a resize keeps what was already drawn.
    if (!image_.isNull()) {
        QPainter p(&fresh);
        p.drawImage(0, 0, image_);
    }
    image_ = std::move(fresh);
}

void GridSurface::paintEvent(QPaintEvent* event)
{
    QPainter p(this);
    const QRect area = event->rect();
    // Covers any part the picture does not reach, as after a resize that could not get a new
    // image.
    p.fillRect(area, background_);
    p.drawImage(area.topLeft(), image_, area);
}

void GridSurface::Forward(MouseKind kind, QMouseEvent* event)
{
    if (mouseHandler_)
        mouseHandler_(this, kind, event);
}

void GridSurface::mousePressEvent(QMouseEvent* event)
{
    Forward(MouseKind::Press, event);
}

void GridSurface::mouseMoveEvent(QMouseEvent* event)
{
    Forward(MouseKind::Move, event);
}

void GridSurface::mouseReleaseEvent(QMouseEvent* event)
{
    Forward(MouseKind::Release, event);
}

void GridSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    Forward(MouseKind::DoubleClick, event);
}

}  // namespace ventrolla
