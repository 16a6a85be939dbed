#include "controls/PictureBox.h"

#include <QMouseEvent>
#include <QPainter>

namespace ventrolla {

PictureBox::PictureBox(Picture* picture, int borderPixels, QWidget* parent)
    : QWidget(parent), picture_(picture), border_(borderPixels)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
}

void PictureBox::Refresh()
{
    if (picture_ && picture_->Revision() != shownRevision_)
        update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (border_ > 0) {
        // A sunken border: dark on the top and left, light on the bottom and right.
        const QPalette& pal = palette();
        const QRect r = rect();
        p.fillRect(r, pal.color(QPalette::Window));
        for (int i = 0; i < border_; ++i) {
            const QColor topLeft = i == 0 ? pal.color(QPalette::Mid) : pal.color(QPalette::Shadow);
            const QColor bottomRight = i == 0 ? pal.color(QPalette::Light) : pal.color(QPalette::Midlight);
            const QRect e = r.adjusted(i, i, -i - 1, -i - 1);
            p.setPen(topLeft);
            p.drawLine(e.topLeft(), e.topRight());
            p.drawLine(e.topLeft(), e.bottomLeft());
            p.setPen(bottomRight);
            p.drawLine(e.bottomLeft(), e.bottomRight());
            p.drawLine(e.topRight(), e.bottomRight());
        }
    }
    if (picture_) {
        p.drawImage(QPoint(border_, border_), picture_->Image());
        shownRevision_ = picture_->Revision();
    }
}

QPointF PictureBox::ToPicture(const QPointF& widgetPos) const
{
    return widgetPos - QPointF(border_, border_);
}

void PictureBox::mousePressEvent(QMouseEvent* event)
{
    const QPointF p = ToPicture(event->position());
    emit mousePressed(event->button(), p.x(), p.y());
}

void PictureBox::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF p = ToPicture(event->position());
    emit mouseMoved(event->buttons(), p.x(), p.y());
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF p = ToPicture(event->position());
    emit mouseReleased(event->button(), p.x(), p.y());
}

}  // namespace ventrolla
