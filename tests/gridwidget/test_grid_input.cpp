// Mouse, keys and focus: selection, clicks and the menu, arrow keys, edge
// resize, header drag and header-click sorting.
#include "GridTestSupport.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace ventrolla::test {
namespace {

using GridInputTest = GridFixture;

TEST_F(GridInputTest, SelectionByMouse)
{
    Fill(10);
    Press(grid->CellSurface(), {80, 30});  // column 2, third row
    EXPECT_EQ(grid->SelectedX(), 2);
    EXPECT_EQ(grid->SelectedY(), 3);
    EXPECT_EQ(grid->Value(QStringLiteral("otacky")), QStringLiteral("r3"));

    // Below the last record: only the column changes.
    Press(grid->CellSurface(), {160, 150});
    EXPECT_EQ(grid->SelectedX(), 3);
    EXPECT_EQ(grid->SelectedY(), 3);
    // Right of the last column: only the record changes.
    Press(grid->CellSurface(), {301, 60});
    EXPECT_EQ(grid->SelectedX(), 3);
    EXPECT_EQ(grid->SelectedY(), 5);
    // Dragging with the left button keeps selecting.
    Move(grid->CellSurface(), {10, 100}, Qt::LeftButton);
    EXPECT_EQ(grid->SelectedX(), 1);
    EXPECT_EQ(grid->SelectedY(), 8);
    // Other buttons do not select on press; neither does a move without the left button.
    Press(grid->CellSurface(), {80, 5}, Qt::MiddleButton);
    Move(grid->CellSurface(), {80, 5}, Qt::LeftButton | Qt::RightButton);
    EXPECT_EQ(grid->SelectedY(), 8);
    Release(grid->CellSurface(), {80, 5}, Qt::MiddleButton);

    // The rows count from the first visible record.
    grid->VScroll()->setValue(4);
    Press(grid->CellSurface(), {10, 15});
    EXPECT_EQ(grid->SelectedY(), 5);
}

TEST_F(GridInputTest, SideBarSelectsTheRecordAndTheFirstVisibleColumn)
{
    Fill(10);
    Press(grid->CellSurface(), {160, 5});
    grid->HScroll()->setValue(2);
    Press(grid->SideBarSurface(), {5, 45}, Qt::RightButton);  // any button
    EXPECT_EQ(grid->SelectedY(), 4);
    EXPECT_EQ(grid->SelectedX(), 2);
}

TEST_F(GridInputTest, NoRecordsNoSelection)
{
    Fill(0);
    Press(grid->CellSurface(), {80, 5});
    EXPECT_EQ(grid->SelectedY(), 0);
    EXPECT_EQ(grid->SelectedX(), 2);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->SelectedY(), 0);
}

TEST_F(GridInputTest, ArrowKeysMoveTheSelectionAndScroll)
{
    Fill(10);
    grid->SetSelectedY(3);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->SelectedY(), 4);
    EXPECT_EQ(grid->VScroll()->value(), 4);
    EXPECT_EQ(grid->Offsety(), 4);  // the selection is the top row

    Press(grid->CellSurface(), {5, 5});
    ASSERT_EQ(grid->SelectedX(), 1);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    EXPECT_EQ(grid->SelectedX(), 3);
    EXPECT_EQ(grid->OffsetX(), 3);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);  // no further than the last column
    EXPECT_EQ(grid->SelectedX(), 4);
    Key(Qt::Key_Left);
    EXPECT_EQ(grid->SelectedX(), 3);

    grid->SetSelectedY(1);
    Key(Qt::Key_Up);
    EXPECT_EQ(grid->SelectedY(), 1);
    grid->SetSelectedY(10);
    Key(Qt::Key_Down);
    EXPECT_EQ(grid->SelectedY(), 10);

    // Any key repaints.
    log.Clear();
    Key(Qt::Key_A);
    EXPECT_EQ(log.painted, 1);
}

TEST_F(GridInputTest, ClickAndTheContextMenu)
{
    Fill(10);
    GridCellArgs seen;
    QObject::connect(grid, &CoolGrid1::Click, grid, [&seen](GridCellArgs* e) { seen = *e; });
    Press(grid->CellSurface(), {80, 30});
    Release(grid->CellSurface(), {80, 30});
    EXPECT_EQ(log.click, 1);
    EXPECT_EQ(seen.Name, QStringLiteral("otacky"));
    EXPECT_EQ(seen.Value, QStringLiteral("r3"));
    EXPECT_EQ(seen.X, 2);
    EXPECT_EQ(seen.Y, 3);

    // The right button opens the menu and raises no Click.
    Release(grid->CellSurface(), {80, 30}, Qt::RightButton);
    EXPECT_EQ(log.click, 1);
    ASSERT_NE(grid->ContextMenu(), nullptr);
    EXPECT_TRUE(grid->ContextMenu()->isVisible());
    grid->ContextMenu()->close();

    // The middle button's release is a Click.
    Release(grid->CellSurface(), {80, 30}, Qt::MiddleButton);
    EXPECT_EQ(log.click, 2);

    // A double click: DblClick for the second press, Click for both releases.
    log.Clear();
    Press(grid->CellSurface(), {10, 5});
    Release(grid->CellSurface(), {10, 5});
    DoubleClick(grid->CellSurface(), {10, 5});
    Release(grid->CellSurface(), {10, 5});
    EXPECT_EQ(log.click, 2);
    EXPECT_EQ(log.dblClick, 1);
}

TEST_F(GridInputTest, ClickHandlerChangesTheSelectionWithoutRepaint)
{
    Fill(10);
    QObject::connect(grid, &CoolGrid1::Click, grid, [](GridCellArgs* e) { e->Y = 5; });
    Press(grid->CellSurface(), {10, 5});
    log.Clear();
    Release(grid->CellSurface(), {10, 5});
    EXPECT_EQ(grid->SelectedY(), 5);
    EXPECT_EQ(log.painted, 0);
    grid->RePaint();
    EXPECT_EQ(grid->Value(QStringLiteral("cas")), QStringLiteral("t5"));
    EXPECT_EQ(log.changeSelection, 1);
}

// Resizing column `column`'s right edge at `edge` to `to`: hover, press, move
// into the zone with the button held, then to the target.
void DragEdge(GridFixture& f, QWidget* header, double edge, double to)
{
    (void)f;
    auto send = [header](QEvent::Type type, double x, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(x, 5), header->mapToGlobal(QPointF(x, 5)), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(header, &event);
    };
    send(QEvent::MouseMove, edge, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, edge, Qt::LeftButton, Qt::LeftButton);
    send(QEvent::MouseMove, edge + (to > edge ? 1 : -1), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

TEST_F(GridInputTest, EdgeResize)
{
    Fill(5);
    grid->SetDisableSort(false);
    QWidget* header = grid->HeaderSurface();
    Move(header, {40, 5}, Qt::NoButton);
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);
    Move(header, {72, 5}, Qt::NoButton);
    EXPECT_EQ(header->cursor().shape(), Qt::SizeHorCursor);
    Move(header, {71, 5}, Qt::NoButton);  // the zone's limits are excluded
    EXPECT_EQ(header->cursor().shape(), Qt::ArrowCursor);

    log.Clear();
    DragEdge(*this, header, 75, 85);
    EXPECT_EQ(grid->ColumnAt(1).width, 85);
    EXPECT_EQ(grid->ColumnAt(2).width, 75);
    // The release ends the resize: no sort, no repaint of its own.
    EXPECT_TRUE(log.orders.empty());
    EXPECT_EQ(grid->ColumnAt(1).sortState, 0);
    EXPECT_EQ(header->cursor().shape(), Qt::SizeHorCursor);

    // Never narrower than 20: a move that would go below is ignored.
    Move(header, {85, 5}, Qt::NoButton);
    Press(header, {85, 5});
    Move(header, {84, 5}, Qt::LeftButton);
    Move(header, {30, 5}, Qt::LeftButton);
    EXPECT_EQ(grid->ColumnAt(1).width, 30);
    Move(header, {10, 5}, Qt::LeftButton);
    EXPECT_EQ(grid->ColumnAt(1).width, 30);
    Move(header, {-50, 5}, Qt::LeftButton);
    EXPECT_EQ(grid->ColumnAt(1).width, 30);
    Move(header, {20, 5}, Qt::LeftButton);  // the column follows the mouse anywhere
    EXPECT_EQ(grid->ColumnAt(1).width, 20);
    Release(header, {20, 5});
    EXPECT_TRUE(log.orders.empty());
}

TEST_F(GridInputTest, HeaderDragMovesColumns)
{
    Fill(5);
    QWidget* header = grid->HeaderSurface();
    // Column 1 dropped on column 3.
    Press(header, {30, 5});
    Move(header, {60, 5}, Qt::LeftButton);
    Move(header, {180, 5}, Qt::LeftButton);
    EXPECT_EQ(log.cells.size(), 48u);  // Fill only: while dragging just the header strip repaints
    Release(header, {180, 5});
    EXPECT_EQ(Order(), QStringLiteral("otacky,vykon,cas,kroutak"));
    EXPECT_EQ(grid->ColumnAt(3).caption, "Čas");
    EXPECT_EQ(log.cells.size(), 96u);  // the release repaints everything

    // Released right of the last column: to the end.
    Press(header, {10, 5});
    Move(header, {20, 5}, Qt::LeftButton);
    Move(header, {305, 5}, Qt::LeftButton);
    Release(header, {305, 5});
    EXPECT_EQ(Order(), QStringLiteral("vykon,cas,kroutak,otacky"));

    // Released over itself: nothing changes.
    Press(header, {100, 5});
    Move(header, {110, 5}, Qt::LeftButton);
    Release(header, {110, 5});
    EXPECT_EQ(Order(), QStringLiteral("vykon,cas,kroutak,otacky"));

    // Leftwards: column 4 onto column 2. The dragged column is the one under
    // the mouse when the drag begins, at the first move.
    Press(header, {260, 5});
    Move(header, {262, 5}, Qt::LeftButton);
    Move(header, {100, 5}, Qt::LeftButton);
    Release(header, {100, 5});
    EXPECT_EQ(Order(), QStringLiteral("vykon,otacky,cas,kroutak"));

    // A drag that begins over the filler moves nothing.
    grid->SetInitString(QStringLiteral("a&A:50^b&B:50^"));
    Press(header, {200, 5});
    Move(header, {210, 5}, Qt::LeftButton);
    Move(header, {20, 5}, Qt::LeftButton);
    Release(header, {20, 5});
    EXPECT_EQ(Order(), QStringLiteral("a,b"));
}

TEST_F(GridInputTest, FloatingHeaderRaisesPaintHeader)
{
    Fill(5);
    QWidget* header = grid->HeaderSurface();
    Press(header, {30, 5});
    Move(header, {32, 5}, Qt::LeftButton);
    log.Clear();
    Move(header, {140, 5}, Qt::LeftButton);
    // The header strip's four cells, then the floating header of column 1.
    ASSERT_EQ(log.paintHeader, 5);
    EXPECT_EQ(log.headers[4].Name, QStringLiteral("cas"));
    EXPECT_EQ(log.headers[4].X, 1);
    EXPECT_EQ(log.headers[4].Color, 0x8000000Au);
    EXPECT_EQ(log.paintCell, 0);
    EXPECT_EQ(grid->HeaderSurface()->Image().pixelColor(140 - 37 + 1, 6), QColor(255, 255, 255));  // inner outline
    Release(header, {140, 5});
    EXPECT_EQ(Order(), QStringLiteral("otacky,cas,vykon,kroutak"));
}

TEST_F(GridInputTest, HeaderClicksSort)
{
    Fill(5);
    grid->SetDisableSort(false);
    QWidget* header = grid->HeaderSurface();
    const char* expectedOrderBy[] = {"order by cas ", "order by cas desc", "order by cas "};
    const char* expectedOrder[] = {"cas", "cas desc", "cas"};
    const int expectedState[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        Press(header, {30, 5});
        Release(header, {30, 5});
        EXPECT_EQ(grid->ColumnAt(1).sortState, expectedState[i]);
        EXPECT_EQ(grid->OrderBy(), QString::fromLatin1(expectedOrderBy[i]));
        ASSERT_EQ(log.orders.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(log.orders[static_cast<size_t>(i)], QString::fromLatin1(expectedOrder[i]));
    }
    // Another column takes over.
    Press(header, {100, 5});
    Release(header, {100, 5});
    EXPECT_EQ(grid->ColumnAt(1).sortState, 0);
    EXPECT_EQ(grid->ColumnAt(2).sortState, 1);
    // Right of the last column: no sort at all.
    log.Clear();
    Press(header, {305, 5});
    Release(header, {305, 5});
    for (int l = 1; l <= 4; ++l)
        EXPECT_EQ(grid->ColumnAt(l).sortState, 0);
    EXPECT_EQ(grid->OrderBy(), QString());
    ASSERT_EQ(log.orders.size(), 1u);
    EXPECT_EQ(log.orders[0], QString());
    EXPECT_EQ(log.painted, 1);
}

TEST_F(GridInputTest, HostAnswersOrderWithoutRepaintInside)
{
    Fill(5);
    grid->SetDisableSort(false);
    int paintedInside = -1;
    QObject::connect(grid, &CoolGrid1::Order, grid, [this, &paintedInside](const QString&) {
        const int before = log.painted;
        grid->SetDataSource(ResultRows(7));
        paintedInside = log.painted - before;
    });
    log.Clear();
    Press(grid->HeaderSurface(), {30, 5});
    Release(grid->HeaderSurface(), {30, 5});
    EXPECT_EQ(paintedInside, 0);
    EXPECT_EQ(log.painted, 1);
    EXPECT_EQ(grid->RecordCount(), 7);
    EXPECT_FALSE(grid->DisablePaint());
}

TEST_F(GridInputTest, DisableSortIgnoresHeaderClicks)
{
    Fill(5);
    grid->SetDisableSort(true);
    log.Clear();
    Press(grid->HeaderSurface(), {30, 5});
    Release(grid->HeaderSurface(), {30, 5});
    EXPECT_EQ(grid->ColumnAt(1).sortState, 0);
    EXPECT_TRUE(log.orders.empty());
    EXPECT_EQ(log.painted, 0);
}

TEST_F(GridInputTest, FocusEvents)
{
    Fill(5);
    int entered = 0;
    int exited = 0;
    QObject::connect(grid, &CoolGrid1::EnterFocus, grid, [&] {
        EXPECT_TRUE(grid->HasFocusState());
        ++entered;
    });
    QObject::connect(grid, &CoolGrid1::ExitFocus, grid, [&] { ++exited; });
    log.Clear();
    FocusIn();
    EXPECT_EQ(entered, 1);
    EXPECT_EQ(log.painted, 1);
    FocusOut();
    EXPECT_EQ(exited, 1);
    EXPECT_FALSE(grid->HasFocusState());
    EXPECT_EQ(log.painted, 2);

    // A popup menu does not take the focus away.
    FocusIn();
    QFocusEvent popup(QEvent::FocusOut, Qt::PopupFocusReason);
    QApplication::sendEvent(grid, &popup);
    EXPECT_TRUE(grid->HasFocusState());
    EXPECT_EQ(exited, 1);
}

}  // namespace
}  // namespace ventrolla::test
