/*
 * A Qt widget that shows DataTxt records in columns built from a definition text. Three
 * GridSurface children (side bar, cells, header strip) and two scroll bars pass their mouse events
 * and position changes to the grid's own handlers. The column definition comes from SetInitString
 * or the property bag. LoadDefinition may replace it with the user's saved layout, and
 * SetDataSource refuses data until the columns have been built. Fonts, colours, selection, offsets
 * and the sort text are kept as members and written to and read from a case-insensitive property
 * bag.
 */
#include "gridwidget/CoolGrid1.h"

#include "gridwidget/GridColours.h"
#include "gridwidget/GridSettings.h"

#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <string>

namespace ventrolla {

namespace {

// The largest record count the grid holds; a larger one leaves RecordCount as it was.
constexpr int kMaxRecords = 32767;

const QString kAuthor = QStringLiteral("ventrolla@example.com");

// A function-local static, so SetMessageFunction can replace the handler. By default it shows a
// critical message box.
CoolGrid1::MessageFn& MessageFunction()
{
    static CoolGrid1::MessageFn fn = [](QWidget* parent, const QString& title, const QString& text) {
        QMessageBox::critical(parent, title, text);
    };
    return fn;
}

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

QFont DefaultFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

// Copies what a font property carries: face, size, bold, italic, underline, strikethrough.
QFont CopyFont(const QFont& from)
{
    // A QFont holds either a pixel size or a point size, so whichever one is set is copied.
    QFont font(from.family());
    if (from.pixelSize() > 0)
        font.setPixelSize(from.pixelSize());
    else
        font.setPointSizeF(from.pointSizeF());
    font.setBold(from.bold());
    font.setItalic(from.italic());
    font.setUnderline(from.underline());
    font.setStrikeOut(from.strikeOut());
    return font;
}

}  // namespace

const QString CoolGrid1::kNoDefinitionMessage = QStringLiteral("InitString of CoolGrid was not filled correctly !");

void CoolGrid1::SetMessageFunction(MessageFn fn)
{
    MessageFunction() = std::move(fn);
}

CoolGrid1::CoolGrid1(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    fontCell_ = DefaultFont();
    fontHeader_ = DefaultFont();
    // Before any definition is loaded, the list holds placeholder entry 0 and one empty column.
    columns_.assign(2, GridColumn{});

    const QColor background = OleColour(kSysWindow, palette());
    // Made in this order, so the header strip lies over the cells' top edge
    // and the scroll bars over everything.
    sidebar_ = new GridSurface(this, background);
    grid_ = new GridSurface(this, background);
    headers_ = new GridSurface(this, background);
    headers_->setMouseTracking(true);
    for (GridSurface* surface : {sidebar_, grid_, headers_}) {
        surface->setFocusPolicy(Qt::NoFocus);
        surface->SetMouseHandler([this](GridSurface* s, GridSurface::MouseKind kind, QMouseEvent* event) {
            OnSurfaceMouse(s, kind, event);
        });
    }
    sidebar_->setGeometry(0, 14, 15, 162);
    grid_->setGeometry(14, 14, 293, 162);
    headers_->setGeometry(14, 1, 293, 14);

    vscroll_ = new QScrollBar(Qt::Vertical, this);
    hscroll_ = new QScrollBar(Qt::Horizontal, this);
    vscroll_->setGeometry(307, 1, 16, 175);
    hscroll_->setGeometry(1, 176, 307, 16);
    for (QScrollBar* bar : {vscroll_, hscroll_}) {
        bar->setFocusPolicy(Qt::NoFocus);
        // Starts at range 1 to 1. LoadDefinition and SetDataSource later raise the maximums to the
        // column and record counts.
        bar->setRange(1, 1);
        bar->setValue(1);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        // Both a click and a drag of the thumb repaint, unless a repaint is running.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!painting_)
                PaintGrid();
        });
    }
    UpdateFonts();
    resize(sizeHint());
}

CoolGrid1::~CoolGrid1() = default;

QSize CoolGrid1::sizeHint() const
{
    return {323, 192};
}

QString CoolGrid1::DecimalSeparator() const
{
    return QLocale::system().decimalPoint();
}

DataTxt& CoolGrid1::Records()
{
    if (!records_)
        records_ = std::make_unique<DataTxt>();
    return *records_;
}

GridColumn CoolGrid1::ColumnAt(int l) const
{
    if (l < 0 || l >= static_cast<int>(columns_.size()))
        return {};
    return columns_[static_cast<size_t>(l)];
}

QString CoolGrid1::Author() const
{
    return kAuthor;
}

void CoolGrid1::SetRowHeight(int pixels)
{
    // The stored height is kept within 0 to 255 and written back as is. Rows reports at least 1
    // even when the stored height is 0.
    rowHeight_ = std::clamp(pixels, 0, 255);
}

int CoolGrid1::Rows() const
{
    return std::max(rowHeight_, 1);
}

QString CoolGrid1::SettingsSection() const
{
    const QWidget* host = window();
    // A grid named "grid1" in a window named "Main" uses section "Main_grid1". A grid that is its
    // own window uses "_grid1".
    const QString hostName = host && host != this ? host->objectName() : QString();
    return hostName + QLatin1Char('_') + objectName();
}

// --- columns -------------------------------------------------------------------

void CoolGrid1::SetInitString(const QString& text)
{
    initString_ = text;
    // hostInitString_ keeps the host's definition. LoadDefinition compares saved layouts against
    // it, and RestoreLayout goes back to it.
    hostInitString_ = text;
    LoadDefinition();
}

void CoolGrid1::LoadDefinition()
{
    columns_.assign(2, GridColumn{});
    // The flag is set even when the definition gives no entries. SetDataSource then accepts data,
    // and the grid keeps its one empty column.
    columnsBuilt_ = true;
    const std::string separator = Utf8(DecimalSeparator());

    // A saved layout of the user takes the place of the host's definition, as
    // long as it is a layout of the same columns (a hand-edited or outdated
    // one would leave the grid without its data).
    if (const std::optional<QString> saved = ReadSavedLayout(SettingsSection())) {
        const auto savedEntries = ParseDefinition(Utf8(*saved), separator);
        const auto hostEntries = ParseDefinition(Utf8(hostInitString_), separator);
        // An accepted layout replaces initString_, so WriteProperties stores the user's layout
        // from then on.
        if (!savedEntries.empty() && SameFieldNames(savedEntries, hostEntries))
            initString_ = *saved;
    }

    const auto entries = ParseDefinition(Utf8(initString_), separator);
    if (!entries.empty()) {
        columns_.resize(1);
        columns_.insert(columns_.end(), entries.begin(), entries.end());
    }
    ApplyOrderBy(columns_, Utf8(orderBy_));

    // A position above the new maximum falls to it and repaints.
    const int count = static_cast<int>(std::min<size_t>(entries.size(), std::numeric_limits<int>::max()));
    // The horizontal range runs up to the number of columns, with a minimum of 1.
    hscroll_->setMaximum(std::max(count, 1));
}

QString CoolGrid1::BuildInitString() const
{
    return QString::fromStdString(BuildDefinition(columns_, Utf8(DecimalSeparator())));
}

void CoolGrid1::SaveLayout()
{
    // Writes the columns in their current order, with their defined captions and current widths.
    initString_ = BuildInitString();
    WriteSavedLayout(SettingsSection(), initString_);
}

void CoolGrid1::RestoreLayout()
{
    // The saved layout is removed first, so LoadDefinition does not pick it up again.
    RemoveSavedLayout(SettingsSection());
    initString_ = hostInitString_;
    LoadDefinition();
    PaintGrid();
}

// --- rows ------------------------------------------------------------------------

void CoolGrid1::SetDataSource(const QString& pdata)
{
    if (!columnsBuilt_) {
        MessageFunction()(this, objectName(), kNoDefinitionMessage);
        return;
    }
    const QByteArray text = pdata.toUtf8();
    DataTxt& records = Records();
    records.Source(std::string_view(text.constData(), static_cast<size_t>(text.size())));
    // A text with more than 32767 records is still loaded into the record store, but the grid's
    // count stays as it was.
    if (records.RecordCount() <= kMaxRecords)
        recordCount_ = records.RecordCount();
    // Selection is numbered from 1. A selection past the new count moves to record 1, or to 0 when
    // there are no records, and scrolling goes back to the start.
    if (recordCount_ < selectedY_) {
        const int first = recordCount_ > 0 ? 1 : 0;
        selectedX_ = first;
        selectedY_ = first;
        offsetX_ = 0;
        offsetY_ = 0;
    }
    vscroll_->setMaximum(std::max(recordCount_, 1));
    PaintGrid();
}

QString CoolGrid1::Value(const QString& which) const
{
    if (!records_)
        return {};
    return QString::fromStdString(records_->Column(Utf8(which)));
}

void CoolGrid1::SetSelectedY(int y)
{
    selectedY_ = y;
    DataTxt& records = Records();
    records.MoveFirst();
    // Records are numbered from 0, so y = 3 puts the cursor on the third record. When y - 1 is
    // past the count, Move ignores it and the cursor stays at 0 from MoveFirst.
    records.Move(y - 1);
    PaintGrid();
}

// --- sorting ----------------------------------------------------------------------

void CoolGrid1::SetOrderBy(const QString& text)
{
    // The trailing blank lets the last name in the text match as " name ".
    orderBy_ = text + QLatin1Char(' ');
    ApplyOrderBy(columns_, Utf8(orderBy_));
    // For example, "ORDER BY cas DESC" is emitted as " cas desc ".
    QString name = orderBy_.toLower();
    name.remove(QStringLiteral("order by"));
    emit Order(name);
}

// --- fonts --------------------------------------------------------------------------

void CoolGrid1::SetFontCell(const QFont& font)
{
    fontCell_ = CopyFont(font);
    UpdateFonts();
}

void CoolGrid1::SetFontHeader(const QFont& font)
{
    fontHeader_ = CopyFont(font);
    UpdateFonts();
}

// --- the design-property store --------------------------------------------------------

void CoolGrid1::ReadProperties(const QVariantMap& bag)
{
    // Keys are stored lowercased, so lookups ignore letter case.
    QVariantMap lower;
    for (auto it = bag.constBegin(); it != bag.constEnd(); ++it)
        lower.insert(it.key().toLower(), it.value());
    auto get = [&lower](const char* key) { return lower.value(QString::fromLatin1(key).toLower()); };
    auto colour = [&get](const char* key, quint32 fallback) {
        const QVariant v = get(key);
        bool ok = false;
        const qlonglong value = v.toLongLong(&ok);
        // Any integer is accepted, and its low 32 bits are kept as the colour.
        return ok ? static_cast<quint32>(value & 0xFFFFFFFF) : fallback;
    };
    auto integer = [&get](const char* key, int fallback) {
        const QVariant v = get(key);
        bool ok = false;
        const int value = v.toInt(&ok);
        return ok ? value : fallback;
    };

    initString_ = get("InitString").toString();
    SetRowHeight(integer("RowHeight", 14));
    colorCell_ = colour("ColorCell", 0xFFFFFF);
    colorSideBar_ = colour("ColorSideBar", kSysInactiveBorder);
    colorHeader_ = colour("ColorHeader", kSysInactiveBorder);
    colorSelected_ = colour("ColorSelected", 0xA00000);
    colorText_ = colour("ColorText", 0);
    colorTextSelected_ = colour("ColorTextSelected", 0xFFFFFF);
    colorTextHeader_ = colour("ColorTextHeader", 0);
    colorGrid_ = colour("ColorGrid", kSysInactiveBorder);
    disablePaint_ = get("DisablePaint").toBool();
    disableSort_ = get("DisableSort").toBool();
    // Only the face names are restored; sizes and styles stay as built.
    const QFont container = parentWidget() ? parentWidget()->font() : font();
    const QVariant cell = get("FontCell");
    const QVariant header = get("FontHeader");
    fontCell_.setFamily(cell.canConvert<QFont>() ? cell.value<QFont>().family() : container.family());
    fontHeader_.setFamily(header.canConvert<QFont>() ? header.value<QFont>().family() : container.family());
    offsetX_ = integer("OffsetX", 0);
    offsetY_ = integer("OffsetY", 0);
    selectedX_ = integer("SelectX", 0);
    selectedY_ = integer("SelectY", 0);
    UpdateFonts();
}

QVariantMap CoolGrid1::WriteProperties() const
{
    QVariantMap bag;
    bag.insert(QStringLiteral("InitString"), initString_);
    bag.insert(QStringLiteral("RowHeight"), rowHeight_);
    bag.insert(QStringLiteral("ColorCell"), colorCell_);
    bag.insert(QStringLiteral("ColorSideBar"), colorSideBar_);
    bag.insert(QStringLiteral("ColorHeader"), colorHeader_);
    bag.insert(QStringLiteral("ColorSelected"), colorSelected_);
    bag.insert(QStringLiteral("ColorText"), colorText_);
    bag.insert(QStringLiteral("ColorTextSelected"), colorTextSelected_);
    bag.insert(QStringLiteral("ColorTextHeader"), colorTextHeader_);
    bag.insert(QStringLiteral("ColorGrid"), colorGrid_);
    bag.insert(QStringLiteral("DisablePaint"), disablePaint_);
    bag.insert(QStringLiteral("DisableSort"), disableSort_);
    bag.insert(QStringLiteral("FontCell"), fontCell_);
    bag.insert(QStringLiteral("FontHeader"), fontHeader_);
    // Author is written to the bag but is not read back by ReadProperties.
    bag.insert(QStringLiteral("Author"), kAuthor);
    return bag;
}

}  // namespace ventrolla
