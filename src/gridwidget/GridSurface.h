#pragma once
// One of the grid's three drawing surfaces (header strip, side bar, cells):
// an off-screen picture that keeps what was drawn on it and is shown on
// request, so covering and uncovering the grid needs no repaint. Mouse input
// is handed to the owner in the surface's own pixels.

#include <QColor>
#include <QImage>
#include <QWidget>

#include <functional>

namespace ventrolla {

class GridSurface : public QWidget {
    Q_OBJECT

public:
    enum class MouseKind { Press, Move, Release, DoubleClick };
    using MouseHandler = std::function<void(GridSurface*, MouseKind, QMouseEvent*)>;

    GridSurface(QWidget* parent, const QColor& background);

    QImage& Image() { return image_; }
    const QImage& Image() const { return image_; }

    // Brings the picture to the widget's size: what was drawn stays, newly
    // uncovered parts are blank.
    void FitImage();
    // Shows the picture as it now stands.
    void Show() { update(); }

    void SetMouseHandler(MouseHandler handler) { mouseHandler_ = std::move(handler); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Forward(MouseKind kind, QMouseEvent* event);

    QImage image_;
    QColor background_;
    MouseHandler mouseHandler_;
};

}  // namespace ventrolla
