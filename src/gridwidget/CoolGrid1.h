#pragma once
// CoolGrid1: the program's data grid. A header strip of column captions, a
// narrow side bar with a marker at the selected row, a cell area, a vertical
// and a horizontal scroll bar, and a small context menu.
//
// The host
//   1. describes the columns with one text, SetInitString("cas&Čas:75^..."),
//      (grammar: grid/GridDefinition.h);
//   2. hands over the rows as a record text, SetDataSource("cas;otacky;\r\n1;2;\r\n")
//      (format: grid/DataTxt.h);
//   3. learns of the user's actions through the signals below.
// The user can resize and reorder columns and save that layout per user
// ("Ulož nastavení"); the saved layout takes the place of the host's
// definition whenever it is assigned, until the user restores it ("Obnov
// nastavení"). The layout is kept in the per-user settings of the program,
// section "<window name>_<grid name>" (e.g. "frm_main_CoolGrid11"), key "IniString".
//
// Signals carry a pointer to their parameters; a handler may change them and
// the grid reads back:
//   Click, DblClick   Name (the column's own name), X, Y (SelectedX, SelectedY)
//   PaintCell         Value, Color
//   PaintHeader       Value, Color; Name (the column's own name)
//   PaintSide         Color
//   ChangeSelection   *lSelecty (SelectedY)
// Handlers are called directly (the connections must not be queued).
//
// Record numbers, column numbers and scroll positions count from 1; 0 means
// none. The grid never reorders rows: a host that sorts answers Order by
// assigning a new DataSource.

#include "grid/DataTxt.h"
#include "grid/GridDefinition.h"
#include "gridwidget/GridEvents.h"
#include "gridwidget/GridSurface.h"

#include <QFont>
#include <QMenu>
#include <QImage>
#include <QHash>
#include <QPointer>
#include <QStaticText>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <functional>
#include <memory>

class QScrollBar;

namespace ventrolla {

class CoolGrid1 : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString InitString READ InitString WRITE SetInitString)
    Q_PROPERTY(QString OrderBy READ OrderBy WRITE SetOrderBy)
    Q_PROPERTY(int SelectedY READ SelectedY WRITE SetSelectedY)
    Q_PROPERTY(int SelectedX READ SelectedX)
    Q_PROPERTY(int OffsetX READ OffsetX)
    Q_PROPERTY(int Offsety READ Offsety)
    Q_PROPERTY(int RecordIndex READ RecordIndex)
    Q_PROPERTY(int RecordCount READ RecordCount)
    Q_PROPERTY(bool DisableSort READ DisableSort WRITE SetDisableSort)
    Q_PROPERTY(bool DisablePaint READ DisablePaint WRITE SetDisablePaint)
    Q_PROPERTY(int RowHeight READ RowHeight WRITE SetRowHeight)
    Q_PROPERTY(quint32 ColorCell READ ColorCell WRITE SetColorCell)
    Q_PROPERTY(quint32 ColorSideBar READ ColorSideBar WRITE SetColorSideBar)
    Q_PROPERTY(quint32 ColorHeader READ ColorHeader WRITE SetColorHeader)
    Q_PROPERTY(quint32 ColorSelected READ ColorSelected WRITE SetColorSelected)
    Q_PROPERTY(quint32 ColorText READ ColorText WRITE SetColorText)
    Q_PROPERTY(quint32 ColorTextSelected READ ColorTextSelected WRITE SetColorTextSelected)
    Q_PROPERTY(quint32 ColorTextHeader READ ColorTextHeader WRITE SetColorTextHeader)
    Q_PROPERTY(quint32 ColorGrid READ ColorGrid WRITE SetColorGrid)
    Q_PROPERTY(QFont FontCell READ FontCell WRITE SetFontCell)
    Q_PROPERTY(QFont FontHeader READ FontHeader WRITE SetFontHeader)
    Q_PROPERTY(QString Author READ Author WRITE SetAuthor)

public:
    // The message shown when rows arrive before any column definition.
    static const QString kNoDefinitionMessage;
    // Shows an error message (title, text). Replaceable, e.g. by tests; the
    // default is a message box with an error icon.
    using MessageFn = std::function<void(QWidget* parent, const QString& title, const QString& text)>;
    static void SetMessageFunction(MessageFn fn);

    explicit CoolGrid1(QWidget* parent = nullptr);
    ~CoolGrid1() override;

    QSize sizeHint() const override;

    // --- columns and rows ---------------------------------------------------
    QString InitString() const { return initString_; }
    // Defines the columns (a saved layout of the user takes its place). No repaint.
    void SetInitString(const QString& text);
    // Loads the rows from a record text and repaints.
    void SetDataSource(const QString& pdata);
    // The value of field `which` in the selected record (as the last repaint
    // left the record cursor); empty on any failure.
    QString Value(const QString& which) const;
    int RecordCount() const { return recordCount_; }
    bool Eof() const { return records_ ? records_->Eof() : false; }
    // The column definition of the current columns (order and widths as they stand).
    QString BuildInitString() const;

    // Columns 1 .. ColumnCount(); ColumnAt(0) is the empty placeholder.
    int ColumnCount() const { return static_cast<int>(columns_.size()) - 1; }
    GridColumn ColumnAt(int l) const;

    // --- selection and scrolling ---------------------------------------------
    int SelectedY() const { return selectedY_; }
    // Sets the selected record without any range test, puts the record cursor
    // on it and repaints; does not scroll.
    void SetSelectedY(int y);
    int SelectedX() const { return selectedX_; }
    int OffsetX() const { return offsetX_; }
    int Offsety() const { return offsetY_; }
    int RecordIndex() const { return recordIndex_; }

    // --- sorting --------------------------------------------------------------
    QString OrderBy() const { return orderBy_; }
    // Stores the text with a space added, marks the columns it names and
    // raises Order. No repaint.
    void SetOrderBy(const QString& text);
    bool DisableSort() const { return disableSort_; }
    void SetDisableSort(bool on) { disableSort_ = on; }

    // --- look -----------------------------------------------------------------
    bool DisablePaint() const { return disablePaint_; }
    void SetDisablePaint(bool on) { disablePaint_ = on; }
    // Row height in pixels, 1 to 255 (0 is taken as 1). Shows at the next repaint.
    int RowHeight() const { return rowHeight_; }
    void SetRowHeight(int pixels);
    // Colours (0x00BBGGRR or 0x800000nn); they show at the next repaint.
    quint32 ColorCell() const { return colorCell_; }
    void SetColorCell(quint32 c) { colorCell_ = c; }
    quint32 ColorSideBar() const { return colorSideBar_; }
    void SetColorSideBar(quint32 c) { colorSideBar_ = c; }
    quint32 ColorHeader() const { return colorHeader_; }
    void SetColorHeader(quint32 c) { colorHeader_ = c; }
    quint32 ColorSelected() const { return colorSelected_; }
    void SetColorSelected(quint32 c) { colorSelected_ = c; }
    quint32 ColorText() const { return colorText_; }
    void SetColorText(quint32 c) { colorText_ = c; }
    quint32 ColorTextSelected() const { return colorTextSelected_; }
    void SetColorTextSelected(quint32 c) { colorTextSelected_ = c; }
    quint32 ColorTextHeader() const { return colorTextHeader_; }
    void SetColorTextHeader(quint32 c) { colorTextHeader_ = c; }
    quint32 ColorGrid() const { return colorGrid_; }
    void SetColorGrid(quint32 c) { colorGrid_ = c; }
    // Fonts of the cells and of the header strip (face, size, bold, italic,
    // underline, strikethrough); they show at the next repaint. Sizes in
    // points are drawn at 96 dots per inch (8.25 points = 11 pixels).
    QFont FontCell() const { return fontCell_; }
    void SetFontCell(const QFont& font);
    QFont FontHeader() const { return fontHeader_; }
    void SetFontHeader(const QFont& font);
    // The maker's address; writing does nothing.
    QString Author() const;
    void SetAuthor(const QString&) {}

    // Repaints everything now.
    void RePaint() { PaintGrid(); }

    // --- the design-property store ---------------------------------------------
    // Applies a stored design (keys matched without regard to letter case:
    // "InitString", "RowHeight", "ColorCell", ..., "DisableSort", "FontCell",
    // "FontHeader"); absent keys take their defaults. The stored InitString
    // is kept as text only: the columns are built when the host assigns it.
    void ReadProperties(const QVariantMap& bag);
    // Every key of the design, "Author" included.
    QVariantMap WriteProperties() const;

    // --- the saved layout (the context menu's commands) -------------------------
    // "Ulož nastavení": InitString becomes BuildInitString, which is saved.
    void SaveLayout();
    // "Obnov nastavení": deletes the saved layout, goes back to the host's
    // definition and repaints.
    void RestoreLayout();
    // "<window name>_<grid name>".
    QString SettingsSection() const;

    // --- parts, for hosts and tests ---------------------------------------------
    GridSurface* HeaderSurface() const { return headers_; }
    GridSurface* SideBarSurface() const { return sidebar_; }
    GridSurface* CellSurface() const { return grid_; }
    QScrollBar* VScroll() const { return vscroll_; }
    QScrollBar* HScroll() const { return hscroll_; }
    // The context menu while it is open.
    QMenu* ContextMenu() const { return menu_; }
    bool HasFocusState() const { return hasFocus_; }

signals:
    void EnterFocus();
    void ExitFocus();
    void Order(const QString& Name);
    void Click(ventrolla::GridCellArgs* e);
    void DblClick(ventrolla::GridCellArgs* e);
    void PaintCell(ventrolla::GridCellArgs* e);
    void PaintSide(ventrolla::GridSideArgs* e);
    void PaintHeader(ventrolla::GridCellArgs* e);
    void Painted();
    void ChangeSelection(int* lSelecty);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The surfaces' fonts as drawn.
    struct Fonts {
        QFont cell;
        QFont header;
        QFont headerBold;
        QFont side;
        int sideAscent = 0;
        bool webdings = false;  // the side bar's symbol font is there
    };
    // The colour properties as drawn, taken once per repaint.
    struct Colours {
        QColor cell, sideBar, header, selected, text, textSelected, textHeader, grid;
    };
    void TakeColours();
    // Laid-out texts of the cells and headers, kept across repaints (most
    // repaints show the same texts); emptied when a font changes or they grow many.
    const QStaticText& CellText(const QString& text);
    const QStaticText& HeaderText(const QString& text, bool bold);
    QHash<QString, QStaticText> cellTexts_;
    QHash<QString, QStaticText> headerTexts_[2];
    QColor Colour(quint32 value, quint32 property, const QColor& taken) const;

    // Definition and rows.
    void LoadDefinition();
    DataTxt& Records();
    QString DecimalSeparator() const;

    // Painting (CoolGrid1Paint.cpp).
    void Layout();
    void PaintGrid();
    void PaintHeaderCell(QPainter& p, int l, bool filler, int left, int right, int x);
    void PaintSideCell(QPainter& p, int y, int rowRecord);
    void PaintDataCell(QPainter& p, int l, bool filler, int left, int right, int x, int y, int rowRecord);
    void DrawHeaderText(QPainter& p, const QString& text, uint8_t sortState, int x);
    void DrawFloatingHeader(int x, double half);
    void UpdateFonts();
    void FitImages();
    void DrawMarker(QPainter& p, int y, const QColor& colour);
    int Rows() const;

    // Input (CoolGrid1Input.cpp).
    void OnSurfaceMouse(GridSurface* surface, GridSurface::MouseKind kind, QMouseEvent* event);
    void SelectAt(double x, double y);
    void RaiseClick(bool doubleClick);
    void HeaderMove(double x, Qt::MouseButtons buttons);
    void HeaderRelease(double x);
    void SetResizePointer(bool on);
    void OpenMenu(const QPoint& globalPos);

    // Parts.
    GridSurface* sidebar_ = nullptr;
    GridSurface* grid_ = nullptr;
    GridSurface* headers_ = nullptr;
    QScrollBar* vscroll_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    QPointer<QMenu> menu_;
    Fonts fonts_;
    Colours colours_;
    bool headerBoldSet_ = false;  // the header painter's font during a repaint

    // State.
    GridColumns columns_;
    bool columnsBuilt_ = false;
    std::unique_ptr<DataTxt> records_;
    QString initString_;
    QString hostInitString_;
    QString orderBy_;
    int rowHeight_ = 14;
    quint32 colorCell_ = 0xFFFFFF;
    quint32 colorSideBar_ = 0x8000000B;
    quint32 colorHeader_ = 0x8000000B;
    quint32 colorSelected_ = 0xA00000;
    quint32 colorText_ = 0;
    quint32 colorTextSelected_ = 0xFFFFFF;
    quint32 colorTextHeader_ = 0;
    quint32 colorGrid_ = 0x8000000B;
    QFont fontCell_;
    QFont fontHeader_;
    bool disablePaint_ = false;
    bool disableSort_ = false;
    int recordCount_ = 0;
    int selectedX_ = 0;
    int selectedY_ = 0;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int recordIndex_ = 0;
    bool hasFocus_ = false;
    bool painting_ = false;
    bool layoutPending_ = false;
    QSize laidOutSize_;
    bool columnDrag_ = false;
    int activeColumn_ = 0;
    int dropColumn_ = 0;
    int lastSelectedY_ = 0;
    bool resizePointer_ = false;
};

}  // namespace ventrolla
