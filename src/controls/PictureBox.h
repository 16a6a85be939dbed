#pragma once
// A widget that shows a Picture and reports the mouse over it in the
// picture's pixels. It owns nothing but the view: the picture lives with the
// window that draws on it, and the widget repaints when the picture changed.

#include "draw/Picture.h"

#include <QWidget>

namespace ventrolla {

class PictureBox : public QWidget {
    Q_OBJECT
public:
    // `borderPixels` draws a sunken 3-D border of that width around the picture.
    PictureBox(Picture* picture, int borderPixels, QWidget* parent = nullptr);

    Picture* picture() const { return picture_; }
    // Call after drawing on the picture; cheap when nothing changed.
    void Refresh();

signals:
    // Positions are in the picture's pixels (they may lie outside it while a button is held).
    void mousePressed(Qt::MouseButton button, double x, double y);
    void mouseMoved(Qt::MouseButtons buttons, double x, double y);
    void mouseReleased(Qt::MouseButton button, double x, double y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointF ToPicture(const QPointF& widgetPos) const;

    Picture* picture_;
    int border_;
    uint64_t shownRevision_ = ~uint64_t{0};
};

}  // namespace ventrolla
