#include "GridTestSupport.h"

#include "gridwidget/GridSettings.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ventrolla::test {

const QString kResults = QStringLiteral("cas&Čas:75^otacky&Otáčky:75^vykon&Výkon:75^kroutak&Moment:75^");

QString ResultRows(int rows)
{
    QString text = QStringLiteral("cas;otacky;vykon;kroutak;\r\n");
    for (int i = 1; i <= rows; ++i)
        text += QStringLiteral("t%1;r%1;p%1;m%1;\r\n").arg(i);
    return text;
}

void GridFixture::SetUp()
{
    host = std::make_unique<QWidget>();
    host->setObjectName(QStringLiteral("frm_main"));
    host->resize(600, 400);
    grid = new CoolGrid1(host.get());
    grid->setObjectName(QStringLiteral("CoolGrid11"));
    SizeCells(293, 162);
    RemoveSavedLayout(grid->SettingsSection());
    CoolGrid1::SetMessageFunction([this](QWidget*, const QString& title, const QString& text) {
        log.messages.push_back(title + QStringLiteral("|") + text);
    });

    QObject::connect(grid, &CoolGrid1::PaintHeader, grid, [this](GridCellArgs* e) {
        ++log.paintHeader;
        log.headers.push_back(*e);
    });
    QObject::connect(grid, &CoolGrid1::PaintSide, grid, [this](GridSideArgs* e) {
        ++log.paintSide;
        log.sides.push_back(*e);
    });
    QObject::connect(grid, &CoolGrid1::PaintCell, grid, [this](GridCellArgs* e) {
        ++log.paintCell;
        log.cells.push_back(*e);
    });
    QObject::connect(grid, &CoolGrid1::Painted, grid, [this] { ++log.painted; });
    QObject::connect(grid, &CoolGrid1::ChangeSelection, grid, [this](int*) { ++log.changeSelection; });
    QObject::connect(grid, &CoolGrid1::Click, grid, [this](GridCellArgs*) { ++log.click; });
    QObject::connect(grid, &CoolGrid1::DblClick, grid, [this](GridCellArgs*) { ++log.dblClick; });
    QObject::connect(grid, &CoolGrid1::Order, grid, [this](const QString& name) { log.orders.push_back(name); });
}

void GridFixture::TearDown()
{
    RemoveSavedLayout(grid->SettingsSection());
    CoolGrid1::SetMessageFunction(nullptr);
    host.reset();
}

void GridFixture::SizeCells(int cellWidth, int cellHeight)
{
    grid->setGeometry(0, 0, cellWidth + 16, cellHeight + 16 + 14);
    // Hidden widgets get their resize event late; lay out now.
    QResizeEvent event(grid->size(), grid->size());
    QApplication::sendEvent(grid, &event);
}

void GridFixture::Fill(int rows)
{
    grid->SetInitString(kResults);
    grid->SetDataSource(ResultRows(rows));
}

void GridFixture::FocusIn()
{
    QFocusEvent event(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(grid, &event);
}

void GridFixture::FocusOut()
{
    QFocusEvent event(QEvent::FocusOut, Qt::OtherFocusReason);
    QApplication::sendEvent(grid, &event);
}

namespace {

void SendMouse(QWidget* w, QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, w->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

}  // namespace

void GridFixture::Press(QWidget* surface, QPointF pos, Qt::MouseButton button)
{
    SendMouse(surface, QEvent::MouseButtonPress, pos, button, button);
}

void GridFixture::Move(QWidget* surface, QPointF pos, Qt::MouseButtons buttons)
{
    SendMouse(surface, QEvent::MouseMove, pos, Qt::NoButton, buttons);
}

void GridFixture::Release(QWidget* surface, QPointF pos, Qt::MouseButton button)
{
    SendMouse(surface, QEvent::MouseButtonRelease, pos, button, Qt::NoButton);
}

void GridFixture::DoubleClick(QWidget* surface, QPointF pos, Qt::MouseButton button)
{
    SendMouse(surface, QEvent::MouseButtonDblClick, pos, button, button);
}

void GridFixture::Key(int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(grid, &event);
}

QString GridFixture::Order() const
{
    QStringList names;
    for (int l = 1; l <= grid->ColumnCount(); ++l)
        names << QString::fromStdString(grid->ColumnAt(l).name);
    return names.join(QLatin1Char(','));
}

}  // namespace ventrolla::test
