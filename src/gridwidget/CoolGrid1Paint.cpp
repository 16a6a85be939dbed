// Laying out and painting the grid: header strip, side bar and cells, one
// row at a time, with an event before each cell that lets the host change
// its text or colour.
#include "gridwidget/CoolGrid1.h"

#include "gridwidget/GridColours.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QMetaMethod>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace ventrolla {

namespace {

// Fill colour of the one-pixel inner outline that marks the floating header during a column drag.
constexpr quint32 kWhite = 0xFFFFFF;
// A system-colour value, in the 0x800000nn form the colour properties accept, resolved by
// OleColour against the palette; it outlines the whole control.
constexpr quint32 kSysButtonShadow = 0x80000010;

// A coordinate as a whole pixel, kept within a range that no drawing call overflows.
int Pixel(double x)
{
    // A non-finite coordinate becomes 0, so the clamp and the cast below never see NaN or
    // infinity.
    if (!std::isfinite(x))
        return 0;
    // Rounds half up (2.5 gives 3, -2.5 gives -2). The ±1e6 clamp keeps the cast to int and later
    // pixel arithmetic in range.
    return static_cast<int>(std::clamp(std::floor(x + 0.5), -1.0e6, 1.0e6));
}

// Rectangles are given by two corner points, both included, so neighbouring
// cells share their border lines.
QRect Corners(int left, int top, int right, int bottom)
{
    // Corners given in either order give the same rectangle; both points are included, so
    // Corners(2, 0, 5, 0) is 4 pixels wide.
    return QRect(QPoint(std::min(left, right), std::min(top, bottom)),
                 QPoint(std::max(left, right), std::max(top, bottom)));
}

// A filled rectangle with its outline in another colour.
void Box(QPainter& p, int left, int top, int right, int bottom, const QColor& fill, const QColor& line)
{
    // Fills the whole rectangle in the line colour, then the interior in the fill colour, leaving
    // a one-pixel border. Corners (0, 0, 10, 14) give 11 x 15 with a 9 x 13 interior.
    const QRect outer = Corners(left, top, right, bottom);
    p.fillRect(outer, line);
    // A rectangle 2 pixels or less across has no interior, so it shows only the line colour.
    if (outer.width() > 2 && outer.height() > 2)
        p.fillRect(outer.adjusted(1, 1, -1, -1), fill);
}

// Four one-pixel lines drawn as filled rectangles; the corners are painted twice, which changes
// nothing for opaque colours.
void Outline(QPainter& p, int left, int top, int right, int bottom, const QColor& colour)
{
    p.fillRect(Corners(left, top, right, top), colour);
    p.fillRect(Corners(left, bottom, right, bottom), colour);
    p.fillRect(Corners(left, top, left, bottom), colour);
    p.fillRect(Corners(right, top, right, bottom), colour);
}

// Fonts are given in points for a 96-dot-per-inch desktop (8.25 points = 11 pixels).
QFont SurfaceFont(const QFont& from)
{
    QFont font(from);
    // A pixel size of 0 or less means the font was given in points; it is converted at 96 dots per
    // inch, at least 1 pixel.
    if (from.pixelSize() <= 0)
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(from.pointSizeF() * 96.0 / 72.0))));
    // Small text of the old desktop was drawn without smoothing.
    font.setStyleStrategy(static_cast<QFont::StyleStrategy>(QFont::NoAntialias | QFont::PreferMatch));
    // Full hinting snaps the unsmoothed glyphs to the pixel grid.
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

}  // namespace

namespace {

// Enough for several screens of distinct texts.
constexpr qsizetype kMaxCachedTexts = 4096;

// Looks up the laid-out text for a string, creating it on a miss.
const QStaticText& CachedText(QHash<QString, QStaticText>& cache, const QString& text)
{
    auto it = cache.find(text);
    if (it == cache.end()) {
        // When the cache is full it is emptied entirely rather than trimmed, and refills from the
        // texts the next repaints draw.
        if (cache.size() >= kMaxCachedTexts)
            cache.clear();
        QStaticText laidOut(text);
        // Plain text, so a cell value that looks like markup is drawn literally and not taken as
        // rich text.
        laidOut.setTextFormat(Qt::PlainText);
        it = cache.insert(text, laidOut);
    }
    return it.value();
}

}  // namespace

const QStaticText& CoolGrid1::CellText(const QString& text)
{
    return CachedText(cellTexts_, text);
}

const QStaticText& CoolGrid1::HeaderText(const QString& text, bool bold)
{
    // Bold and regular header texts lay out differently, so they are cached apart; index 1 is
    // bold.
    return CachedText(headerTexts_[bold ? 1 : 0], text);
}

void CoolGrid1::UpdateFonts()
{
    // Cached layouts belong to the fonts they were made with, so every cache is emptied before the
    // fonts change.
    cellTexts_.clear();
    headerTexts_[0].clear();
    headerTexts_[1].clear();
    fonts_.cell = SurfaceFont(fontCell_);
    fonts_.header = SurfaceFont(fontHeader_);
    fonts_.headerBold = fonts_.header;
    fonts_.headerBold.setBold(true);
    // The side bar's symbol font at 9.75 points, which SurfaceFont turns into 13 pixels.
    QFont side(QStringLiteral("Webdings"));
    side.setPointSizeF(9.75);
    fonts_.side = SurfaceFont(side);
    // Kept so DrawMarker can turn its top-left position into the baseline that drawText expects.
    fonts_.sideAscent = QFontMetrics(fonts_.side).ascent();
    // True only if the family is installed and has a glyph for '4'; otherwise DrawMarker draws the
    // triangle itself.
    fonts_.webdings = QFontDatabase::families().contains(QStringLiteral("Webdings"), Qt::CaseInsensitive) &&
                      QFontMetrics(fonts_.side).inFont(QLatin1Char('4'));
}

// --- layout ------------------------------------------------------------------------

void CoolGrid1::resizeEvent(QResizeEvent*)
{
    Layout();
}

void CoolGrid1::Layout()
{
    // The cell area takes the width minus the vertical scroll bar and the height minus the
    // horizontal bar and the header strip. The header strip is also narrower by the side bar's
    // width. E.g. 300 x 200 with 17-pixel bars, a 14-pixel header and a 14-pixel side bar gives a
    // 283 x 169 cell area and a 269-pixel header.
    const int w = width();
    const int h = height();
    const int scrollWidth = vscroll_->width();
    const int scrollHeight = hscroll_->height();
    const int headerHeight = headers_->height();
    const int sideWidth = sidebar_->width();

    const int gridWidth = std::max(0, w - scrollWidth);
    const int gridHeight = std::max(0, h - scrollHeight - headerHeight);
    grid_->resize(gridWidth, gridHeight);
    headers_->resize(std::max(0, w - scrollWidth - sideWidth), headerHeight);
    vscroll_->move(w - scrollWidth, vscroll_->y());
    hscroll_->move(hscroll_->x(), h - scrollHeight);
    hscroll_->resize(gridWidth, scrollHeight);
    vscroll_->resize(scrollWidth, gridHeight + headerHeight);
    sidebar_->resize(sideWidth, gridHeight);
    // One page of the vertical bar is the number of whole rows that fit: 169 / 14 = 12.
    vscroll_->setPageStep(std::max(1, gridHeight / Rows()));
    // Remembered so PaintGrid can tell whether the current size has been laid out.
    laidOutSize_ = size();
    // The pictures follow the new sizes; newly uncovered parts stay blank
    // until the next repaint. Not while a repaint draws on them.
    if (painting_)
        layoutPending_ = true;
    else
        FitImages();
    // Schedules paintEvent, which draws only the control's background and border.
    update();
}

void CoolGrid1::FitImages()
{
    for (GridSurface* surface : {sidebar_, grid_, headers_})
        surface->FitImage();
}

void CoolGrid1::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The rows, cells and headers are drawn onto the surfaces' images by PaintGrid, not here.
    p.fillRect(rect(), OleColour(kSysButtonFace, palette()));
    // The outline around the whole control.
    Outline(p, 0, 0, width() - 1, height() - 1, OleColour(kSysButtonShadow, palette()));
}

// --- painting ------------------------------------------------------------------------

void CoolGrid1::TakeColours()
{
    // Each colour property is resolved once per repaint rather than once per cell.
    const QPalette& pal = palette();
    colours_.cell = OleColour(colorCell_, pal);
    colours_.sideBar = OleColour(colorSideBar_, pal);
    colours_.header = OleColour(colorHeader_, pal);
    colours_.selected = OleColour(colorSelected_, pal);
    colours_.text = OleColour(colorText_, pal);
    colours_.textSelected = OleColour(colorTextSelected_, pal);
    colours_.textHeader = OleColour(colorTextHeader_, pal);
    colours_.grid = OleColour(colorGrid_, pal);
}

QColor CoolGrid1::Colour(quint32 value, quint32 property, const QColor& taken) const
{
    // A value the paint handler left unchanged reuses the colour resolved by TakeColours; any
    // other value is resolved now.
    return value == property ? taken : OleColour(value, palette());
}

void CoolGrid1::PaintGrid()
{
    // painting_ stops a handler that repaints, selects or assigns rows from starting a second
    // repaint inside this one. disablePaint_ holds repaints off while Order is raised.
    if (disablePaint_ || painting_)
        return;
    // A grid that was never shown has not been laid out yet.
    if (size() != laidOutSize_)
        Layout();
    painting_ = true;

    // The record cursor is put on the first visible record: with scroll position 5, Move(4)
    // reaches record 5.
    DataTxt& records = Records();
    records.MoveFirst();
    offsetY_ = vscroll_->value();
    offsetX_ = hscroll_->value();
    records.Move(offsetY_ - 1);

    const int rowHeight = Rows();
    const int gridWidth = grid_->Image().width();
    // During a column drag only the y == 0 pass runs, which draws just the header strip. Otherwise
    // passes continue while y is at most the height, so a last, partly visible row is drawn too
    // (169 pixels at 14 per row gives 13 passes).
    const int bottom = columnDrag_ ? 0 : grid_->Image().height();
    TakeColours();
    {
        // Three painters, one per image; they end at the close of this block, before the images
        // are shown.
        QPainter headerPainter(&headers_->Image());
        QPainter sidePainter(&sidebar_->Image());
        QPainter cellPainter(&grid_->Image());
        // Each surface draws its text in its own font (the header strip
        // switches to bold for sorted columns).
        headerPainter.setFont(fonts_.header);
        // Tracks the header painter's current font, so DrawHeaderText switches between bold and
        // regular only when the state changes.
        headerBoldSet_ = false;
        sidePainter.setFont(fonts_.side);
        cellPainter.setFont(fonts_.cell);
        for (int y = 0; y <= bottom; y += rowHeight) {
            // Record number of this row, e.g. scroll position 5, y = 28, row height 14 gives
            // record 7.
            const int rowRecord = offsetY_ + y / rowHeight;
            if (rowRecord == selectedY_)
                recordIndex_ = records.Bookmark();
            double x = 0;
            // Columns left of the scroll position are not shown at all. A paint
            // handler may redefine the columns: their count is read anew each time.
            for (int l = std::max(offsetX_, 1); l <= ColumnCount() + 1; ++l) {
                if (x >= gridWidth)
                    break;  // the rest of the row lies past the right edge
                const bool filler = l == ColumnCount() + 1;
                // The filler is a whole grid wide, so it always reaches past the right edge.
                const double w = filler ? gridWidth : columns_[static_cast<size_t>(l)].width;
                const int left = Pixel(x);
                // Each edge is rounded from the running total, so neighbouring cells share their
                // border pixel (0..75, then 75..150 for widths of 75).
                const int right = Pixel(x + w);
                if (y == 0)
                    PaintHeaderCell(headerPainter, l, filler, left, right, left);
                if (!columnDrag_) {
                    // The side cell is drawn in the same pass as the first shown column.
                    if (l == offsetX_)
                        PaintSideCell(sidePainter, y, rowRecord);
                    PaintDataCell(cellPainter, l, filler, left, right, left, y, rowRecord);
                }
                if (!filler && l <= ColumnCount())
                    x += columns_[static_cast<size_t>(l)].width;
            }
            // The cursor advances once per screen row, so each row reads the next record.
            records.MoveNext();
            // Stops before y + rowHeight could overflow int.
            if (y > INT_MAX - rowHeight)
                break;
        }
    }

    // The record cursor is left on the selected record, which Value reads.
    records.MoveFirst();
    // Left on the selected record, which Value reads.
    records.Move(selectedY_ - 1);
    painting_ = false;
    // A Layout that arrived during the repaint, e.g. from a handler, fits the images now that no
    // painter holds them.
    if (layoutPending_) {
        layoutPending_ = false;
        FitImages();
    }
    headers_->Show();
    sidebar_->Show();
    grid_->Show();
    emit Painted();

    // Raised only when the selection differs from the one last reported. If the handler replaces
    // it, lastSelectedY_ still holds the reported value, so the next repaint reports the new
    // selection as a change.
    if (lastSelectedY_ != selectedY_) {
        lastSelectedY_ = selectedY_;
        const int reported = selectedY_;
        int selection = reported;
        emit ChangeSelection(&selection);
        if (selection != reported)
            selectedY_ = selection;  // the parameter is the selection itself
    }
}

void CoolGrid1::PaintHeaderCell(QPainter& p, int l, bool filler, int left, int right, int x)
{
    quint32 colour = colorHeader_;
    QString text;
    uint8_t sortState = 0;
    if (!filler && l <= ColumnCount()) {
        const GridColumn& column = columns_[static_cast<size_t>(l)];
        text = QString::fromStdString(column.caption);
        sortState = column.sortState;
        // The signal's meta-method is looked up once and shared by all grids; the event is built
        // only when someone listens.
        static const QMetaMethod event = QMetaMethod::fromSignal(&CoolGrid1::PaintHeader);
        if (isSignalConnected(event)) {
            GridCellArgs e{QString::fromStdString(column.name), text, l, 1, colour};
            const QString name = e.Name;
            emit PaintHeader(&e);
            // The handler may redefine the columns, so the column is checked again before it is
            // written to and before its sort state is read back.
            if (e.Name != name && l <= ColumnCount())
                columns_[static_cast<size_t>(l)].name = e.Name.toStdString();  // the column's own name
            if (l <= ColumnCount())
                sortState = columns_[static_cast<size_t>(l)].sortState;
            text = e.Value;
            colour = e.Color;
        }
    }
    // The top border lies at y = -1, outside the image, so the top line is hidden and neighbouring
    // headers share their side lines.
    Box(p, left, -1, right, 13, Colour(colour, colorHeader_, colours_.header), Qt::black);
    if (!filler)
        DrawHeaderText(p, text, sortState, x);
}

void CoolGrid1::DrawHeaderText(QPainter& p, const QString& text, uint8_t sortState, int x)
{
    QString shown = text;
    // With DisableSort the stored sort states stay but show no marker and no bold. Sort state 2 on
    // "Čas" is drawn bold as "< Čas".
    const bool marked = !disableSort_ && sortState != 0;
    if (!disableSort_ && sortState == 1)
        shown = QStringLiteral("> ") + text;
    else if (!disableSort_ && sortState == 2)
        shown = QStringLiteral("< ") + text;
    // An empty caption draws nothing and leaves the painter's font as it was.
    if (shown.isEmpty())
        return;
    if (marked != headerBoldSet_) {
        p.setFont(marked ? fonts_.headerBold : fonts_.header);
        headerBoldSet_ = marked;
    }
    p.setPen(colours_.textHeader);
    // Text starts 3 pixels right of the cell's left border.
    p.drawStaticText(QPoint(x + 3, 0), HeaderText(shown, marked));
}

void CoolGrid1::PaintSideCell(QPainter& p, int y, int rowRecord)
{
    quint32 colour = colorSideBar_;
    static const QMetaMethod event = QMetaMethod::fromSignal(&CoolGrid1::PaintSide);
    if (isSignalConnected(event)) {
        GridSideArgs e{selectedX_, rowRecord, colour};
        emit PaintSide(&e);
        colour = e.Color;
    }
    // The selection colour shows only while the grid has the focus; without it the row keeps its
    // normal colour.
    const bool highlighted = rowRecord == selectedY_ && hasFocus_;
    const int rowHeight = Rows();
    // The side cell is square, as wide as a row is high.
    Box(p, 0, y, rowHeight, y + rowHeight,
        highlighted ? colours_.selected : Colour(colour, colorSideBar_, colours_.sideBar), Qt::black);
    // The marker shows the selection whether the grid has the focus or not.
    if (rowRecord == selectedY_)
        DrawMarker(p, y, highlighted ? colours_.textSelected : colours_.text);
}

void CoolGrid1::DrawMarker(QPainter& p, int y, const QColor& colour)
{
    // Character "4" of the symbol font at (1, y - 1): a right-pointing triangle.
    if (fonts_.webdings) {
        p.setPen(colour);
        // drawText places text by its baseline; adding the ascent puts the glyph's top at y - 1.
        p.drawText(QPoint(1, y - 1 + fonts_.sideAscent), QStringLiteral("4"));
        return;
    }
    const int top = y + 3;
    // Fallback marker: for y = 14 the corners are (4, 17), (4, 25) and (8, 21).
    const QPolygon triangle({QPoint(4, top), QPoint(4, top + 8), QPoint(8, top + 4)});
    p.setPen(colour);
    p.setBrush(colour);
    p.drawPolygon(triangle);
    // The brush is cleared so the side painter carries no fill into later drawing.
    p.setBrush(Qt::NoBrush);
}

void CoolGrid1::PaintDataCell(QPainter& p, int l, bool filler, int left, int right, int x, int y,
                              int rowRecord)
{
    quint32 colour = colorCell_;
    QString text;
    if (!filler && l <= ColumnCount()) {
        const std::string& name = columns_[static_cast<size_t>(l)].name;
        // Read from the record the cursor is on, which PaintGrid advances once per row.
        text = QString::fromStdString(Records().Column(name));
        static const QMetaMethod event = QMetaMethod::fromSignal(&CoolGrid1::PaintCell);
        if (isSignalConnected(event)) {
            GridCellArgs e{QString::fromStdString(name), text, l, rowRecord, colour};
            emit PaintCell(&e);
            text = e.Value;
            colour = e.Color;
        }
    }
    const bool highlighted = rowRecord == selectedY_ && hasFocus_;
    const int rowHeight = Rows();
    Box(p, left, y, right, y + rowHeight, highlighted ? colours_.selected : Colour(colour, colorCell_, colours_.cell),
        colours_.grid);
    // An empty value leaves the cell's box without text.
    if (text.isEmpty())
        return;
    p.setPen(highlighted ? colours_.textSelected : colours_.text);
    p.drawStaticText(QPoint(x + 3, y + 1), CellText(text));
}

void CoolGrid1::DrawFloatingHeader(int x, double half)
{
    if (activeColumn_ < 1 || activeColumn_ > ColumnCount())
        return;
    const GridColumn& column = columns_[static_cast<size_t>(activeColumn_)];
    // Unlike PaintHeaderCell, PaintHeader is raised here whether connected or not, with a system
    // colour as the default.
    GridCellArgs e{QString::fromStdString(column.name), QString::fromStdString(column.caption), activeColumn_, 1,
                   kSysActiveBorder};
    const QString name = e.Name;
    const int dragged = activeColumn_;
    emit PaintHeader(&e);
    // The handler may have removed the dragged column; then nothing is drawn.
    if (dragged < 1 || dragged > ColumnCount())
        return;
    if (e.Name != name)
        columns_[static_cast<size_t>(dragged)].name = e.Name.toStdString();

    // The header is centred on the pointer: x = 100 and a width of 75 give 63 to 138.
    const int left = Pixel(x - half);
    const int right = Pixel(x + half);
    // Drawn outside PaintGrid, so the colours are taken again for DrawHeaderText.
    TakeColours();
    QPainter p(&headers_->Image());
    p.setFont(fonts_.header);
    // A fresh painter starts with the regular font, so the tracked state is reset to match.
    headerBoldSet_ = false;
    Box(p, left, -1, right, 13, OleColour(e.Color, palette()), Qt::black);
    Outline(p, left + 1, 0, right - 1, 12, OleColour(kWhite, palette()));
    DrawHeaderText(p, e.Value, columns_[static_cast<size_t>(dragged)].sortState, left);
    // The painter ends before Show so the image is complete when it is presented.
    p.end();
    headers_->Show();
}

}  // namespace ventrolla
