// What the grid does with the mouse, the keyboard and the focus: selecting,
// clicks, the context menu, arrow keys, resizing and moving columns by their
// headers, and sorting by a header click.
#include "gridwidget/CoolGrid1.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ventrolla {

namespace {

// The zone around a column's right edge E where the edge can be dragged: E - 4 < x < E + 4.
constexpr double kResizeZone = 4;
// The narrowest width an edge drag gives.
constexpr double kMinDragWidth = 20;

}  // namespace

void CoolGrid1::OnSurfaceMouse(GridSurface* surface, GridSurface::MouseKind kind, QMouseEvent* event)
{
    using Kind = GridSurface::MouseKind;
    const QPointF pos = event->position();
    if (surface == grid_) {
        switch (kind) {
        case Kind::Press:
            if (event->button() == Qt::LeftButton)
                SelectAt(pos.x(), pos.y());
            break;
        case Kind::Move:
            if (event->buttons() == Qt::LeftButton)
                SelectAt(pos.x(), pos.y());
            break;
        case Kind::Release:
            if (event->button() == Qt::RightButton)
                OpenMenu(event->globalPosition().toPoint());
            else
                RaiseClick(false);
            break;
        case Kind::DoubleClick:
            RaiseClick(true);
            break;
        }
    } else if (surface == sidebar_) {
        if (kind == Kind::Press)
            SelectAt(pos.x(), pos.y());
    } else if (surface == headers_) {
        if (kind == Kind::Move)
            HeaderMove(pos.x(), event->buttons());
        else if (kind == Kind::Release)
            HeaderRelease(pos.x());
    }
}

void CoolGrid1::SelectAt(double x, double y)
{
    const ColumnHit hit = ColumnUnderX(columns_, offsetX_, x);
    if (hit.column <= ColumnCount())
        selectedX_ = hit.column;
    const double row = offsetY_ + std::floor(y / Rows());
    if (row >= 1 && row <= Records().RecordCount())
        selectedY_ = static_cast<int>(row);
    PaintGrid();
}

void CoolGrid1::RaiseClick(bool doubleClick)
{
    // A selected column that does not exist fails the read: no event.
    if (selectedX_ < 0 || selectedX_ > ColumnCount())
        return;
    DataTxt& records = Records();
    records.MoveFirst();
    records.Move(selectedY_ - 1);
    const int column = selectedX_;
    const std::string name = columns_[static_cast<size_t>(column)].name;
    GridCellArgs e{QString::fromStdString(name), QString::fromStdString(records.Column(name)), selectedX_,
                   selectedY_, 0};
    const GridCellArgs passed = e;
    if (doubleClick)
        emit DblClick(&e);
    else
        emit Click(&e);
    // Name, X and Y are the grid's own fields.
    if (e.Name != passed.Name && column <= ColumnCount())
        columns_[static_cast<size_t>(column)].name = e.Name.toStdString();
    if (e.X != passed.X)
        selectedX_ = e.X;
    if (e.Y != passed.Y)
        selectedY_ = e.Y;
}

void CoolGrid1::OpenMenu(const QPoint& globalPos)
{
    if (menu_)
        menu_->close();
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("dsmenu"));
    menu->setTitle(QStringLiteral("menu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* restore = menu->addAction(QStringLiteral("Obnov nastavení"));
    restore->setObjectName(QStringLiteral("menuDefault"));
    QAction* save = menu->addAction(QStringLiteral("Ulož nastavení"));
    save->setObjectName(QStringLiteral("menuSave"));
    menu->addSeparator()->setObjectName(QStringLiteral("menucara"));
    QAction* close = menu->addAction(QStringLiteral("Zavři menu"));
    close->setObjectName(QStringLiteral("menuClose"));
    connect(restore, &QAction::triggered, this, &CoolGrid1::RestoreLayout);
    connect(save, &QAction::triggered, this, &CoolGrid1::SaveLayout);
    menu_ = menu;
    menu->popup(globalPos);
}

// --- keys and focus -----------------------------------------------------------------

void CoolGrid1::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        if (selectedY_ > 1) {
            --selectedY_;
            vscroll_->setValue(selectedY_);
        }
        break;
    case Qt::Key_Down:
        if (selectedY_ < recordCount_) {
            ++selectedY_;
            vscroll_->setValue(selectedY_);
        }
        break;
    case Qt::Key_Left:
        if (selectedX_ > 1) {
            --selectedX_;
            hscroll_->setValue(selectedX_);
        }
        break;
    case Qt::Key_Right:
        if (selectedX_ < ColumnCount()) {
            ++selectedX_;
            hscroll_->setValue(selectedX_);
        }
        break;
    default:
        break;
    }
    // Every key repaints.
    PaintGrid();
}

void CoolGrid1::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    if (hasFocus_)
        return;  // back from a popup menu or from another window
    hasFocus_ = true;
    PaintGrid();
    emit EnterFocus();
}

void CoolGrid1::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    // A popup menu, or another window becoming active, does not take the
    // focus from the grid within its own window.
    if (event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    hasFocus_ = false;
    PaintGrid();
    emit ExitFocus();
}

// --- header strip ---------------------------------------------------------------------

void CoolGrid1::SetResizePointer(bool on)
{
    if (resizePointer_ == on)
        return;
    resizePointer_ = on;
    headers_->setCursor(on ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void CoolGrid1::HeaderMove(double x, Qt::MouseButtons buttons)
{
    const bool leftOnly = buttons == Qt::LeftButton;
    if (!columnDrag_) {
        double edge = 0;
        for (int i = std::max(offsetX_, 1); i <= ColumnCount(); ++i) {
            GridColumn& column = columns_[static_cast<size_t>(i)];
            edge += column.width;
            const bool inZone = x > edge - kResizeZone && x < edge + kResizeZone;
            if ((activeColumn_ == 0 && inZone) || i == activeColumn_) {
                SetResizePointer(true);
                if (!leftOnly)
                    return;
                activeColumn_ = i;
                const double width = std::min(column.width + (x - edge), kMaxColumnWidth);
                if (width < kMinDragWidth || width == column.width)
                    return;
                column.width = width;
                PaintGrid();
                return;
            }
            SetResizePointer(false);
        }
    }
    if (!leftOnly || resizePointer_)
        return;

    // Moving a column by its header.
    const ColumnHit hit = ColumnUnderX(columns_, offsetX_, x);
    dropColumn_ = hit.column;
    if (activeColumn_ == 0) {
        if (hit.column > ColumnCount())
            return;  // a drag that begins over the filler moves nothing
        activeColumn_ = hit.column;
    }
    if (activeColumn_ > ColumnCount()) {
        activeColumn_ = 0;
        return;
    }
    columnDrag_ = true;
    const double half = columns_[static_cast<size_t>(activeColumn_)].width / 2;
    PaintGrid();  // only the header strip while dragging
    DrawFloatingHeader(static_cast<int>(std::lround(std::clamp(x, -1.0e6, 1.0e6))), half);
}

void CoolGrid1::HeaderRelease(double x)
{
    if (columnDrag_) {
        dropColumn_ = std::min(dropColumn_, ColumnCount());
        if (activeColumn_ != dropColumn_)
            MoveColumn(columns_, activeColumn_, dropColumn_);
        columnDrag_ = false;
        activeColumn_ = 0;
        PaintGrid();
        return;
    }
    activeColumn_ = 0;
    // The release that ends an edge resize never sorts.
    if (disableSort_ || resizePointer_)
        return;

    const ColumnHit hit = ColumnUnderX(columns_, offsetX_, x);
    const int clicked = hit.column <= ColumnCount() ? hit.column : 0;
    uint8_t state = 0;
    for (int l = 1; l <= ColumnCount(); ++l) {
        GridColumn& column = columns_[static_cast<size_t>(l)];
        if (l == clicked) {
            column.sortState = column.sortState == 1 ? 2 : 1;  // a click never clears it
            state = column.sortState;
        } else {
            column.sortState = 0;
        }
    }
    QString name;
    if (clicked != 0) {
        name = QString::fromStdString(columns_[static_cast<size_t>(clicked)].name);
        if (state == 2)
            name += QStringLiteral(" desc");
        orderBy_ = QStringLiteral("order by ") + name + (state == 1 ? QStringLiteral(" ") : QString());
    } else {
        orderBy_.clear();
    }
    // A host that answers by assigning new rows causes no repaint inside its handler.
    disablePaint_ = true;
    emit Order(name);
    disablePaint_ = false;
    PaintGrid();
}

}  // namespace ventrolla
