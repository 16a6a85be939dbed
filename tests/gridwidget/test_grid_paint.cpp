// Painting: rows from the scroll positions, the events before each cell, the
// filler column, the side-bar marker and the highlight of the selected row.
#include "GridTestSupport.h"

#include <QScrollBar>

namespace ventrolla::test {
namespace {

using GridPaintTest = GridFixture;

const QColor kWhite(255, 255, 255);
const QColor kSelected(0, 0, 160);  // ColorSelected 0xA00000

// A single repaint at the fixture's own size with 99 records. Each visible cell, side-bar row and
// header gets one event, and the whole repaint raises one Painted event. With no scrolling, both
// offsets stand at 1.
TEST_F(GridPaintTest, DesignSizeRepaint)
{
    Fill(99);
    log.Clear();
    grid->RePaint();
    // 12 rows (y = 0 to 154) of four columns; the filler would start at x = 300.
    EXPECT_EQ(log.paintHeader, 4);
    EXPECT_EQ(log.paintSide, 12);
    // 48 = 12 rows × 4 columns, with one cell event per visible cell.
    EXPECT_EQ(log.paintCell, 48);
    EXPECT_EQ(log.painted, 1);
    EXPECT_EQ(grid->Offsety(), 1);
    EXPECT_EQ(grid->OffsetX(), 1);

    // The events in order: row by row, column by column.
    EXPECT_EQ(log.headers[0].Name, QStringLiteral("cas"));
    EXPECT_EQ(log.headers[0].Value, QStringLiteral("Čas"));
    EXPECT_EQ(log.headers[3].X, 4);
    EXPECT_EQ(log.headers[3].Y, 1);
    EXPECT_EQ(log.headers[3].Color, 0x8000000Bu);
    EXPECT_EQ(log.cells[0].Value, QStringLiteral("t1"));
    // Index 5 is the sixth event. At four cells per row that is row 5 / 4 + 1 = 2 and column 5 % 4
    // + 1 = 2, which shows that X and Y count from 1.
    EXPECT_EQ(log.cells[5].Value, QStringLiteral("r2"));
    EXPECT_EQ(log.cells[5].X, 2);
    EXPECT_EQ(log.cells[5].Y, 2);
    // Index 47 is the last event, row 12 and column 4. Unlike the header and side-bar events, it
    // carries the cell colour.
    EXPECT_EQ(log.cells[47].Value, QStringLiteral("m12"));
    EXPECT_EQ(log.cells[47].Color, 0xFFFFFFu);
    EXPECT_EQ(log.sides[11].Y, 12);
    EXPECT_EQ(log.sides[11].Color, 0x8000000Bu);
}

TEST_F(GridPaintTest, WiderGridFillsTheRestWithTheFiller)
{
    // Widens the grid to 400 while the four columns end at 300, so the filler covers x = 300 to
    // 400.
    SizeCells(400, 162);
    Fill(3);
    grid->SetColorCell(0x00FF00);  // green cells show where the filler paints
    log.Clear();
    // Row 5 is probed at its middle, y = 4 * 14 + 7 = 63, because rows are 14 pixels high; the x
    // values cover all four columns and the filler.
    grid->RePaint();
    // Row 5 lies below the 3 records: empty cells, painted all the same.
    for (int x : {40, 120, 280, 350, 390})
        EXPECT_EQ(CellPixel(x, 4 * 14 + 7), QColor(0, 255, 0)) << x;
    // Grid lines on the column boundaries, the filler's included.
    EXPECT_NE(CellPixel(300, 20), QColor(0, 255, 0));
    // Pixel 300 is the boundary line before the filler, so the filler's cell colour starts one
    // pixel to the right.
    EXPECT_EQ(CellPixel(301, 20), QColor(0, 255, 0));
    // Header strip: the filler gets no event but a header-coloured cell.
    EXPECT_EQ(log.paintHeader, 4);
    const QImage& header = grid->HeaderSurface()->Image();
    // Point (340, 5) lies in the filler's header cell. It must match a point inside the first
    // header cell, which shows that the filler takes the header colour.
    EXPECT_EQ(header.pixelColor(340, 5), header.pixelColor(20, 11));
}

// Scrolling sets the first painted column and record, and every event reports the record and
// column it paints.
TEST_F(GridPaintTest, ScrollPositions)
{
    Fill(99);
    log.Clear();
    grid->HScroll()->setValue(2);  // repaints
    EXPECT_EQ(grid->OffsetX(), 2);
    // With the horizontal offset at 2, only columns 2 to 4 are painted, so there are three header
    // events and both first events report X = 2.
    ASSERT_EQ(log.paintHeader, 3);
    EXPECT_EQ(log.headers[0].X, 2);
    EXPECT_EQ(log.cells[0].X, 2);

    // The selection is set before scrolling, so the marker can be checked in a row other than the
    // first.
    grid->SetSelectedY(7);
    log.Clear();
    grid->VScroll()->setValue(5);
    EXPECT_EQ(grid->Offsety(), 5);
    EXPECT_EQ(log.cells[0].Y, 5);
    EXPECT_EQ(log.cells[0].Value, QStringLiteral("r5"));
    EXPECT_EQ(log.sides[0].Y, 5);
    EXPECT_EQ(log.sides[0].X, grid->SelectedX());
    // The marker stands in the row of record 7, the third row; not in the first.
    const QImage& side = grid->SideBarSurface()->Image();
    // Reports whether a 14-pixel side-bar row holds any black pixel. It skips the row's first
    // pixel line and first column; for example, row 2 scans y = 29..41 and x = 1..13.
    auto marked = [&side](int row) {
        for (int y = row * 14 + 1; y < row * 14 + 14; ++y)
            for (int x = 1; x < 14; ++x)
                if (side.pixelColor(x, y) == QColor(0, 0, 0))
                    return true;
        return false;
    };
    // With record 5 as the first row, record 7 lands in row 7 - 5 = 2, counting rows from 0.
    EXPECT_TRUE(marked(2));
    EXPECT_FALSE(marked(0));
    EXPECT_FALSE(marked(3));
    // RecordIndex is 6 for selected record 7, one less than the selection.
    EXPECT_EQ(grid->RecordIndex(), 6);
}

TEST_F(GridPaintTest, PaintHeaderChangesTheShownCaptionOnly)
{
    Fill(3);
    grid->RePaint();
    const QImage plain = grid->HeaderSurface()->Image().copy();
    auto connection = QObject::connect(grid, &CoolGrid1::PaintHeader, grid, [](GridCellArgs* e) {
        if (e->Name == QStringLiteral("otacky")) {
            e->Value = QStringLiteral("RPM");
            e->Color = 0x0000FF;  // red
        }
    });
    log.Clear();
    grid->RePaint();
    const QImage& changed = grid->HeaderSurface()->Image();
    // x = 75 + 60 lies inside the second header cell, since columns are 75 pixels wide. The
    // handler's colour shows there, while the first cell's strip stays as before.
    EXPECT_EQ(changed.pixelColor(75 + 60, 6), QColor(255, 0, 0));
    EXPECT_NE(changed.copy(75, 0, 75, 14), plain.copy(75, 0, 75, 14));
    EXPECT_EQ(changed.copy(0, 0, 75, 14), plain.copy(0, 0, 75, 14));
    // ColumnAt counts from 1, so column 2 is the one headers[1] reports, and its defined caption
    // is unchanged.
    EXPECT_EQ(grid->ColumnAt(2).caption, "Otáčky");

    QObject::disconnect(connection);
    log.Clear();
    grid->RePaint();
    EXPECT_EQ(log.headers[1].Value, QStringLiteral("Otáčky"));  // the defined caption again
    EXPECT_EQ(grid->HeaderSurface()->Image(), plain);
}

// Unlike the caption, a Name written by the handler is kept: column 1, "cas", is renamed "time".
TEST_F(GridPaintTest, PaintHeaderNameIsTheColumnsOwn)
{
    Fill(3);
    QObject::connect(grid, &CoolGrid1::PaintHeader, grid, [](GridCellArgs* e) {
        if (e->Name == QStringLiteral("cas"))
            e->Name = QStringLiteral("time");
    });
    grid->RePaint();
    EXPECT_EQ(grid->ColumnAt(1).name, "time");
}

TEST_F(GridPaintTest, PaintCellColourLosesToTheFocusedSelection)
{
    Fill(10);
    QObject::connect(grid, &CoolGrid1::PaintCell, grid, [](GridCellArgs* e) {
        if (e->X == 2) {
            e->Color = 0x00FF00;
            e->Value = QString();
        }
    });
    grid->SetSelectedY(3);
    // Row 3 is probed at 2 * 14 + 7 = 35, and row3 + 5 = 40 is still inside it (y 28 to 41).
    const int row3 = 2 * 14 + 7;
    EXPECT_EQ(CellPixel(75 + 40, 7), QColor(0, 255, 0));
    EXPECT_EQ(CellPixel(75 + 40, row3), QColor(0, 255, 0));  // no focus: no highlight
    EXPECT_EQ(CellPixel(40, row3), kWhite);

    FocusIn();
    // With focus, the selection colour overrides the handler's green in the selected row, across
    // the cells and the side bar. Row 1 at y = 7 keeps the green.
    EXPECT_EQ(CellPixel(75 + 40, row3), kSelected);
    EXPECT_EQ(CellPixel(40, row3 + 5), kSelected);
    EXPECT_EQ(CellPixel(75 + 40, 7), QColor(0, 255, 0));
    EXPECT_EQ(SidePixel(11, row3 + 5), kSelected);

    FocusOut();
    EXPECT_EQ(CellPixel(75 + 40, row3), QColor(0, 255, 0));
}

TEST_F(GridPaintTest, PaintCellValueIsShown)
{
    Fill(3);
    grid->RePaint();
    // Cell (1, 1) occupies the first 75 × 14 pixels, so only this strip is compared.
    const QImage before = grid->CellSurface()->Image().copy(0, 0, 75, 14);
    QObject::connect(grid, &CoolGrid1::PaintCell, grid, [](GridCellArgs* e) {
        if (e->X == 1 && e->Y == 1)
            e->Value = QStringLiteral("12345678");
    });
    grid->RePaint();
    EXPECT_NE(grid->CellSurface()->Image().copy(0, 0, 75, 14), before);
    // Value reads the record's field, not the text the handler painted.
    EXPECT_EQ(grid->Value(QStringLiteral("cas")), QString());  // nothing selected
}

TEST_F(GridPaintTest, DisableSortHidesMarksAndBold)
{
    Fill(3);
    grid->RePaint();
    const QImage plain = grid->HeaderSurface()->Image().copy();
    grid->SetOrderBy(QStringLiteral("order by otacky desc"));
    grid->RePaint();
    EXPECT_NE(grid->HeaderSurface()->Image(), plain);  // "< " and bold
    // Disabling sorting hides the order mark and the bold face although OrderBy keeps its clause.
    grid->SetDisableSort(true);
    grid->RePaint();
    EXPECT_EQ(grid->HeaderSurface()->Image(), plain);
}

TEST_F(GridPaintTest, DisablePaintIgnoresRepaints)
{
    Fill(3);
    grid->SetSelectedY(2);
    const QImage cells = grid->CellSurface()->Image().copy();
    // While painting is disabled, repaints, a new data source and a new selection raise no events
    // and leave the cells as they were.
    grid->SetDisablePaint(true);
    log.Clear();
    grid->RePaint();
    grid->SetDataSource(ResultRows(20));
    grid->SetSelectedY(5);
    EXPECT_EQ(log.paintHeader + log.paintSide + log.paintCell + log.painted + log.changeSelection, 0);
    EXPECT_EQ(grid->CellSurface()->Image(), cells);
    EXPECT_EQ(grid->RecordCount(), 20);  // the rows are loaded all the same

    grid->SetDisablePaint(false);
    grid->RePaint();
    EXPECT_EQ(log.painted, 1);
    // The selection moved to 5 while painting was disabled is reported by this repaint, exactly
    // once.
    EXPECT_EQ(log.changeSelection, 1);
}

TEST_F(GridPaintTest, ValueReadsTheSelectedRecordAfterARepaint)
{
    Fill(20);
    grid->SetSelectedY(0);
    EXPECT_EQ(grid->Value(QStringLiteral("vykon")), QString());
    grid->SetSelectedY(3);
    EXPECT_EQ(grid->Value(QStringLiteral("vykon")), QStringLiteral("p3"));
    grid->VScroll()->setValue(10);  // the repaint walks the records and comes back
    EXPECT_EQ(grid->Value(QStringLiteral("vykon")), QStringLiteral("p3"));
    // Field names are matched case-sensitively, so "VYKON" and unknown names give an empty value.
    EXPECT_EQ(grid->Value(QStringLiteral("VYKON")), QString());
    EXPECT_EQ(grid->Value(QStringLiteral("nothing")), QString());
}

TEST_F(GridPaintTest, ChangeSelectionAfterRepaint)
{
    Fill(20);
    grid->SetSelectedY(4);
    EXPECT_EQ(log.changeSelection, 1);
    grid->RePaint();
    // ChangeSelection fires when the selected record changes, not on a repaint of the same record.
    EXPECT_EQ(log.changeSelection, 1);  // not again for the same record

    // The parameter is the selection itself.
    QObject::connect(grid, &CoolGrid1::ChangeSelection, grid, [](int* y) {
        if (*y == 6)
            *y = 9;
    });
    log.Clear();
    grid->SetSelectedY(6);
    EXPECT_EQ(grid->SelectedY(), 9);
    // The handler redirected the selection from 6 to 9, which takes a single repaint.
    EXPECT_EQ(log.painted, 1);
}

TEST_F(GridPaintTest, MarkerShowsWithoutFocus)
{
    Fill(5);
    grid->SetSelectedY(1);
    const QImage& side = grid->SideBarSurface()->Image();
    int dark = 0;
    for (int y = 1; y < 14; ++y)
        for (int x = 1; x < 14; ++x)
            dark += side.pixelColor(x, y) == QColor(0, 0, 0);
    // Marker pixels in row 1 are counted without giving focus. The count must exceed 8 and stay
    // below 13 * 13 / 2 = 84 (integer division) of the 169 inner pixels, so the marker is neither
    // missing nor a filled square.
    EXPECT_GT(dark, 8);
    EXPECT_LT(dark, 13 * 13 / 2);
}

TEST_F(GridPaintTest, ResizeLeavesNewPartsBlankUntilRepaint)
{
    Fill(30);
    grid->SetColorCell(0x00FF00);
    grid->RePaint();
    log.Clear();
    // Resizing to 293 × 300 does not repaint: old pixels stay, and the new area stays white until
    // RePaint.
    SizeCells(293, 300);
    EXPECT_EQ(log.painted, 0);
    EXPECT_EQ(CellPixel(40, 7), QColor(0, 255, 0));  // kept
    EXPECT_EQ(CellPixel(40, 250), kWhite);           // blank
    grid->RePaint();
    EXPECT_EQ(CellPixel(40, 250), QColor(0, 255, 0));
}

}  // namespace
}  // namespace ventrolla::test
