// Inputs of odd shape and size, and handlers that change the grid while it paints.
#include "GridTestSupport.h"

#include <QScrollBar>

namespace ventrolla::test {
namespace {

using GridRobustnessTest = GridFixture;

TEST_F(GridRobustnessTest, RowHeightZeroIsTakenAsOne)
{
    Fill(300);
    grid->SetRowHeight(0);
    log.Clear();
    grid->RePaint();
    // A height of 0 is taken as 1, so each pixel line is a row.
    EXPECT_EQ(log.paintSide, 163);  // y = 0 to 162 in steps of 1
    Press(grid->CellSurface(), {10, 40});
    // With 1-pixel rows, pixel y = 40 is row 41 counting from 1.
    EXPECT_EQ(grid->SelectedY(), 41);
    grid->SetRowHeight(1000);
    // Heights above 255 are clamped to 255.
    EXPECT_EQ(grid->RowHeight(), 255);
    grid->RePaint();
}

TEST_F(GridRobustnessTest, RecordTextsOfAnyShape)
{
    grid->SetInitString(kResults);
    const QString texts[] = {
        QString(),
        QStringLiteral("no line end at all;;;"),
        QStringLiteral("\r\r\r\r"),
        QStringLiteral("\n\n\n"),
        QStringLiteral(";;;;;;;;;;;;\r\n;;;;;;;;;;;;;;;;;;;;\r\n"),
        QStringLiteral("cas;otacky;\r\nonly one;\r\ntoo;many;values;here;x;\r\nunterminated"),
        QStringLiteral("cas;cas;cas;\r\n1;2;3;\r"),
    };
    // Each malformed text is loaded, then selection, Value, a click and a key are run on it; none
    // of them may fail.
    for (const QString& text : texts) {
        grid->SetDataSource(text);
        grid->SetSelectedY(1);
        grid->Value(QStringLiteral("cas"));
        Press(grid->CellSurface(), {10, 20});
        Key(Qt::Key_Down);
    }
    EXPECT_EQ(grid->RecordCount(), 1);
    grid->SetSelectedY(1);
    // The last text has three "cas" columns, and Value returns "1", the value under the first of
    // them.
    EXPECT_EQ(grid->Value(QStringLiteral("cas")), QStringLiteral("1"));
}

TEST_F(GridRobustnessTest, FortyThousandRecords)
{
    Fill(10);
    QString text = QStringLiteral("cas;otacky;vykon;kroutak;\r\n");
    for (int i = 0; i < 40000; ++i)
        text += QStringLiteral("%1;2;3;4;\r\n").arg(i);
    grid->SetDataSource(text);
    // More than the grid holds: the count stays as it was, nothing fails.
    EXPECT_EQ(grid->RecordCount(), 10);
    EXPECT_EQ(grid->VScroll()->maximum(), 10);
    grid->VScroll()->setValue(10);
    Press(grid->CellSurface(), {10, 150});
    Key(Qt::Key_Down);
    grid->SetSelectedY(32767);
    grid->RePaint();

    text.chop(2);  // and without the last CR LF
    // With every line end turned into ";", the text becomes a single unterminated line and yields
    // no records.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(";"));
    grid->SetDataSource(text);
    EXPECT_EQ(grid->RecordCount(), 0);
}

TEST_F(GridRobustnessTest, TenThousandColumns)
{
    QString definition;
    for (int i = 1; i <= 10000; ++i)
        definition += QStringLiteral("f%1&F%1:%2^").arg(i).arg(i % 3 == 0 ? 0 : 40);
    grid->SetInitString(definition);
    ASSERT_EQ(grid->ColumnCount(), 10000);
    // The horizontal scroll range equals the column count.
    EXPECT_EQ(grid->HScroll()->maximum(), 10000);
    grid->SetDataSource(QStringLiteral("f1;f2;f9999;\r\n1;2;3;\r\n"));
    grid->HScroll()->setValue(9998);
    EXPECT_EQ(grid->OffsetX(), 9998);
    grid->SetSelectedY(1);

    // Widths from column 9998: 40, 0, 40. Drag column 9998 past the end, sort, keys.
    QWidget* header = grid->HeaderSurface();
    Press(header, {10, 5});
    Move(header, {12, 5}, Qt::LeftButton);
    Move(header, {400, 5}, Qt::LeftButton);
    Release(header, {400, 5});
    // Dragging column 9998 to x = 400, past the last column, moves it to position 10000.
    EXPECT_EQ(grid->ColumnAt(10000).name, "f9998");
    Press(header, {60, 5});
    Release(header, {60, 5});
    // After the move, the columns from offset 9998 are f9999 (width 0), f10000 (x 0 to 40) and
    // f9998 (x 40 to 80), so a click at x = 60 sorts by f9998.
    EXPECT_EQ(grid->OrderBy(), QStringLiteral("order by f9998 "));
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    // The definition built back still holds one "^" per column.
    EXPECT_EQ(grid->BuildInitString().count(QLatin1Char('^')), 10000);
}

TEST_F(GridRobustnessTest, HandlersThatRedefineTheGridWhilePainting)
{
    Fill(20);
    grid->SetSelectedY(2);
    int round = 0;
    QObject::connect(grid, &CoolGrid1::PaintCell, grid, [this, &round](GridCellArgs* e) {
        // Fewer columns, new rows and another size in the middle of a repaint.
        if (e->X == 2 && e->Y == 3) {
            // Rounds alternate between a single narrow "cas" column with 30 rows and the full
            // definition with 1 row.
            grid->SetInitString(round % 2 ? kResults : QStringLiteral("cas&C:10^"));
            grid->SetDataSource(ResultRows(round % 2 ? 1 : 30));
            grid->resize(200 + round * 50, 100 + round * 20);
            grid->RePaint();  // dropped: a repaint is running
            ++round;
        }
    });
    for (int i = 0; i < 6; ++i) {
        grid->SetInitString(kResults);
        grid->SetDataSource(ResultRows(20));
    }
    // The loop's six reloads must reach the cell (2, 3) handler at least three times despite the
    // changes it makes.
    EXPECT_GE(round, 3);
    QObject::disconnect(grid, &CoolGrid1::PaintCell, nullptr, nullptr);

    // A header handler that leaves one column, also for the floating header.
    QObject::connect(grid, &CoolGrid1::PaintHeader, grid, [this](GridCellArgs* e) {
        // Matches column 3 and the colour the header events carry for the floating header during a
        // drag.
        if (e->X == 3 || e->Color == 0x8000000Au)
            grid->SetInitString(QStringLiteral("a&A:5^"));
    });
    for (int i = 0; i < 3; ++i) {
        grid->SetInitString(kResults);
        grid->SetDataSource(ResultRows(20));
        grid->SetInitString(kResults);
        Press(grid->HeaderSurface(), {30, 5});
        Move(grid->HeaderSurface(), {32, 5}, Qt::LeftButton);
        Move(grid->HeaderSurface(), {200, 5}, Qt::LeftButton);
        Release(grid->HeaderSurface(), {200, 5});
    }
    QObject::disconnect(grid, &CoolGrid1::PaintHeader, nullptr, nullptr);
    grid->RePaint();
    // After all of this, the cell surface's image still matches the widget size.
    EXPECT_EQ(grid->CellSurface()->Image().size(), grid->CellSurface()->size());
}

TEST_F(GridRobustnessTest, ClickWithAColumnThatIsGone)
{
    Fill(5);
    // The handler points the click at column 50, though the grid has four columns.
    QObject::connect(grid, &CoolGrid1::Click, grid, [](GridCellArgs* e) { e->X = 50; });
    Press(grid->CellSurface(), {80, 5});
    Release(grid->CellSurface(), {80, 5});
    // SelectedX keeps the handler's 50.
    EXPECT_EQ(grid->SelectedX(), 50);
    log.Clear();
    Release(grid->CellSurface(), {80, 5});  // the read fails: no event
    EXPECT_EQ(log.click, 0);
    Key(Qt::Key_Left);
    // Left steps one column down from 50 to 49.
    EXPECT_EQ(grid->SelectedX(), 49);
    grid->RePaint();
}

TEST_F(GridRobustnessTest, TinyAndHiddenGrid)
{
    Fill(5);
    // Sizes of 3 × 3 and 0 × 0, plus input at the corner, must all pass without failing.
    grid->resize(3, 3);
    grid->RePaint();
    grid->resize(0, 0);
    grid->RePaint();
    Press(grid->CellSurface(), {1, 1});
    Move(grid->HeaderSurface(), {0, 0}, Qt::LeftButton);
    Release(grid->HeaderSurface(), {0, 0});
    SizeCells(293, 162);
    grid->RePaint();
    // Once resized back, the cell image follows the new size.
    EXPECT_EQ(grid->CellSurface()->Image().size(), QSize(293, 162));
}

}  // namespace
}  // namespace ventrolla::test
