// Building the main window: every control at its designed place (twips), with
// its caption, tooltip, colours and start state. The captions are the Czech
// source texts; TranslateForm replaces them in the start-up.

#include "app/windows/main/MainWindow.h"

#include "app/windows/Artwork.h"
#include "app/windows/ProgressPanel.h"
#include "app/windows/main/ModelMenu.h"
#include "app/windows/runs/RunsMenu.h"
#include "app/windows/Twips.h"
#include "app/Version.h"
#include "controls/Mnemonics.h"
#include "controls/MyButton.h"
#include "controls/PictureBox.h"
#include "draw/PictureAreas.h"
#include "draw/ProgramFonts.h"
#include "gridwidget/CoolGrid1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QProxyStyle>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace ventrolla {

namespace {

QLabel* MakeLabel(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(align);
    Place(label, l, t, w, h);
    return label;
}

// A label whose caption leaves a run of blanks for a box set into it
// ("po dobu [60] vzorků"). The words before the blanks are drawn from the
// left as usual; the words after them keep their place unless the box would
// cover them (a longer word before the gap in another language), and then
// start one blank's width right of the box. The box is a sibling.
class GapLabel : public QLabel {
public:
    GapLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

    void SetGapBox(const QWidget* box)
    {
        box_ = box;
        update();
    }

    QSize sizeHint() const override
    {
        const Parts parts = Split();
        if (parts.after.isEmpty())
            return QLabel::sizeHint();
        const QFontMetrics fm = fontMetrics();
        const QMargins m = contentsMargins();
        return QSize(m.left() + AfterX(parts) + fm.horizontalAdvance(parts.after) + m.right(),
                     m.top() + fm.height() + m.bottom());
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const Parts parts = Split();
        if (parts.after.isEmpty()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QRect area = contentsRect();
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
        style()->drawItemText(&painter, area, flags, palette(), isEnabled(), parts.before, foregroundRole());
        style()->drawItemText(&painter, area.adjusted(AfterX(parts), 0, 0, 0), flags, palette(), isEnabled(),
                              parts.after, foregroundRole());
    }

private:
    struct Parts {
        QString before;  // with the blanks that follow it
        QString after;   // empty when the caption has no run of blanks
    };

    Parts Split() const
    {
        static const QRegularExpression kGap(QStringLiteral("\\s{2,}"));
        const QString caption = text();
        const QRegularExpressionMatch gap = kGap.match(caption);
        if (!gap.hasMatch() || gap.capturedEnd() >= caption.size())
            return {caption, QString()};
        return {caption.left(gap.capturedEnd()), caption.mid(gap.capturedEnd())};
    }

    // Where the words after the gap start, from the left of the contents.
    int AfterX(const Parts& parts) const
    {
        const QFontMetrics fm = fontMetrics();
        int x = fm.horizontalAdvance(parts.before);
        if (box_ != nullptr && box_->parentWidget() == parentWidget() && !box_->isHidden()) {
            const QRect box = box_->geometry().translated(-geometry().topLeft() - contentsRect().topLeft());
            x = std::max(x, box.right() + 1 + fm.horizontalAdvance(QLatin1Char(' ')));
        }
        return x;
    }

    const QWidget* box_ = nullptr;
};

// The drop-down lists keep their designed widths. The toolkit's style keeps
// a wider strip for the arrow than the arrow it draws (16 pixels at the
// right), which leaves the unit list too little room for "kW"; the chosen
// entry may use the field up to that arrow.
class DropDownStyle : public QProxyStyle {
public:
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override
    {
        QRect r = QProxyStyle::subControlRect(control, option, part, widget);
        const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (control == CC_ComboBox && part == SC_ComboBoxEditField && combo != nullptr && !combo->editable &&
            option->direction == Qt::LeftToRight)
            r.setRight(std::max(r.right(), option->rect.right() - kArrowWidth - 2));
        return r;
    }

private:
    static constexpr int kArrowWidth = 16;
};

QComboBox* MakeList(QWidget* parent, const char* name, const QStringList& entries, int l, int t, int w, int h)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(entries);
    auto* style = new DropDownStyle;
    style->setParent(combo);
    combo->setStyle(style);
    Place(combo, l, t, w, h);
    return combo;
}

// A label written one letter a line, as the vertical axis captions are.
QLabel* MakeVerticalLabel(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h,
                          const QColor& colour)
{
    QLabel* label = MakeLabel(parent, name, text, l, t, w, h, Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    label->setStyleSheet(QString("color: %1;").arg(colour.name()));
    return label;
}

QLineEdit* MakeBox(QWidget* parent, const char* name, const QString& text, int l, int t, int w, int h,
                   bool rightAligned, const QColor& back = QColor())
{
    auto* box = new QLineEdit(text, parent);
    box->setObjectName(name);
    Place(box, l, t, w, h);
    if (rightAligned)
        box->setAlignment(Qt::AlignRight);
    if (back.isValid())
        box->setStyleSheet(QString("QLineEdit { background: %1; }").arg(back.name()));
    return box;
}

// A thin coloured strip: the markers, the cursor line and the limit lines.
QFrame* MakeStrip(QWidget* parent, const char* name, const QColor& colour, int l, int t, int w, int h)
{
    auto* strip = new QFrame(parent);
    strip->setObjectName(name);
    strip->setAutoFillBackground(true);
    QPalette pal = strip->palette();
    pal.setColor(QPalette::Window, colour);
    strip->setPalette(pal);
    strip->setAttribute(Qt::WA_TransparentForMouseEvents);
    Place(strip, l, t, w, h);
    return strip;
}

QFrame* MakeShape(QWidget* parent, const char* name, int l, int t, int w, int h)
{
    auto* shape = new QFrame(parent);
    shape->setObjectName(name);
    shape->setAutoFillBackground(true);
    Place(shape, l, t, w, h);
    return shape;
}

QGroupBox* MakeFrame(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h)
{
    auto* frame = new QGroupBox(caption, parent);
    frame->setObjectName(name);
    Place(frame, l, t, w, h);
    return frame;
}

MyButton* MakeButton(QWidget* parent, const char* name, const QString& caption, const QString& tip, int left,
                     int width, int top = 8400)
{
    auto* button = new MyButton(parent);
    button->setObjectName(name);
    button->SetCaption(caption);
    button->SetBorderEdged(true);
    button->SetFont(StandardFont());
    if (!tip.isEmpty())
        button->setToolTip(tip);
    Place(button, left, top, width, 375);
    return button;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, const QString& caption, int l, int t, int w, int h)
{
    auto* check = new QCheckBox(caption, parent);
    check->setObjectName(name);
    Place(check, l, t, w, h);
    return check;
}

}  // namespace

void MainWindow::BuildMenus()
{
    QMenu* soubor = menuBar()->addMenu("Soubor");
    soubor->setObjectName("mnusoubor");
    mnuopen_ = soubor->addAction("Otevřít");
    mnuopen_->setObjectName("mnuopen");
    mnurecord_ = soubor->addAction("Nahrávat…");
    mnurecord_->setObjectName("mnurecord");
    mnuimport_ = soubor->addAction("Importovat…");
    mnuimport_->setObjectName("mnuimport");
    // The added commands have shortcuts; the program's own items have none.
    mnurecord_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    mnuimport_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    mnuanalyze_ = soubor->addAction("Analyzovat");
    mnuanalyze_->setObjectName("mnuanalyze");
    mnuanalyze_->setVisible(false);
    mnuanalyze_->setEnabled(false);
    mnukonec_ = soubor->addAction("Ukonči aplikaci");
    mnukonec_->setObjectName("mnukonec");

    QMenu* lang = menuBar()->addMenu("Language");
    lang->setObjectName("mnulang");
    mnuenglish_ = lang->addAction("English");
    mnuenglish_->setObjectName("mnuenglish");
    mnuczech_ = lang->addAction("Česky");
    mnuczech_->setObjectName("mnuczech");
    mnuslovak_ = lang->addAction("Slovenčina");
    mnuslovak_->setObjectName("mnuslovak");

    mnuinfo_ = menuBar()->addAction("Informace");
    mnuinfo_->setObjectName("mnuinfo");

    // Added menus stand after the program's own ones, which keep their places.
    // The calculation: classic or the physical model.
    BuildModelMenu();
    // The run library (keep, compare, vehicle profiles).
    runsMenu_ = new RunsMenu(this, menuBar());
}

// The added menus and items get mnemonics in the language shown; the
// program's own menus keep their captions as they are.
void MainWindow::AddMenuMnemonics()
{
    AssignMnemonics({modelMenu_->Menu()->menuAction(), runsMenu_->Menu()->menuAction()});
    AssignMnemonics({mnurecord_, mnuimport_});
    for (QMenu* menu : {modelMenu_->Menu(), modelMenu_->CorrectionMenu(), modelMenu_->PullMenu(), runsMenu_->Menu()})
        AssignMnemonics(menu->actions());
}

void MainWindow::BuildAnalysisFrame(QWidget* central)
{
    frmana_ = MakeFrame(central, "frmana", "[ Analýza dat ]", 60, 120, 8280, 4995);
    MakeShape(frmana_, "Shape1", 105, 285, 8040, 4185);
    MakeLabel(frmana_, "Label1", "Čas v sekundách >", 405, 360, 6540, 210);
    MakeVerticalLabel(frmana_, "Label2", "^ O t á č k y", 225, 2865, 165, 1395, palette().color(QPalette::WindowText));
    label6_ = MakeLabel(frmana_, "Label6", "", 1905, 375, 6075, 195, Qt::AlignRight | Qt::AlignTop);

    pctBox_ = new PictureBox(&pct_, 0, frmana_);
    pctBox_->setObjectName("pct");
    Place(pctBox_, 405, 570, 7620, 3780);

    limit1_ = MakeStrip(frmana_, "limit1", QColor(255, 0, 0), 615, 540, 15, 3840);
    limit2_ = MakeStrip(frmana_, "limit2", QColor(255, 0, 0), 7800, 540, 15, 3840);
    posit_ = MakeStrip(frmana_, "posit", QColor(0, 0xC0, 0xC0), 2685, 540, 15, 3840);

    check3_ = MakeCheck(frmana_, "Check3", "Expert", 6255, 15, 810, 195);
    check3_->setEnabled(false);
    combo2_ = MakeList(frmana_, "Combo2", {"C Spline", "T Spline", "B Spline", "Bezier"}, 7065, -30, 1095, 315);
    combo2_->hide();

    MakeLabel(frmana_, "Label5", "Hodnota špičky >", 165, 4605, 1500, 210, Qt::AlignRight | Qt::AlignTop);
    txtspicka_ = MakeBox(frmana_, "txtspicka", "40", 1710, 4575, 435, 285, false, QColor(0xFF, 0xC0, 0xC0));
    MakeLabel(frmana_, "Label4", "Klidová hodnota <", 2145, 4605, 1755, 210, Qt::AlignRight | Qt::AlignTop);
    txtklid_ = MakeBox(frmana_, "txtklid", "20", 3945, 4560, 435, 285, false, QColor(0xC0, 0xFF, 0xC0));
    auto* label3 = new GapLabel("po dobu               vzorků", frmana_);
    label3->setObjectName("Label3");
    label3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Place(label3, 4560, 4605, 1935, 210);
    txtvzorku_ = MakeBox(frmana_, "txtvzorku", "60", 5280, 4560, 435, 285, false, QColor(0xC0, 0xFF, 0xFF));
    label3->SetGapBox(txtvzorku_);
    label7_ = MakeLabel(frmana_, "Label7", "Přesnost:", 6345, 4605, 1200, 210, Qt::AlignRight | Qt::AlignTop);
    label7_->hide();
    text1_ = MakeBox(frmana_, "Text1", "7", 7590, 4560, 435, 285, false);
    text1_->hide();

    // The progress panel, over the speed chart while a long loop runs.
    frame1_ = MakeFrame(frmana_, "Frame1", "[ Analyzuji ]", 555, 2040, 7335, 720);
    frame1_->setAutoFillBackground(true);
    auto* track = new QFrame(frame1_);
    track->setObjectName("Picture1");
    track->setFrameShape(QFrame::Panel);
    track->setFrameShadow(QFrame::Sunken);
    track->setAutoFillBackground(true);
    Place(track, 120, 270, 7110, 315);
    auto* bar = MakeStrip(track, "Picture2", QColor(0, 0, 0x80), 0, 0, 60, 270);
    bar->resize(0, bar->height());
    frame1_->hide();
    progress_ = new ProgressPanel(frame1_, track, bar);
}

void MainWindow::BuildPowerFrame(QWidget* central)
{
    frame2_ = MakeFrame(central, "Frame2", "[ Výkonové charakteristiky ]", 8385, 120, 4965, 6585);
    MakeShape(frame2_, "Shape2", 105, 285, 4740, 4185);
    MakeLabel(frame2_, "Label10", "Otáčky >", 375, 375, 3420, 210);
    MakeLabel(frame2_, "Label27", "Zobrazit v ", 3420, 375, 765, 210);
    combo1_ = MakeList(frame2_, "Combo1", {"kW", "HP", "PS"}, 4185, 315, 630, 315);
    combo1_->setEnabled(false);
    MakeVerticalLabel(frame2_, "Label8", "^ V ý k o n", 4605, 3150, 165, 1230, QColor(0xC0, 0, 0));
    MakeVerticalLabel(frame2_, "Label9", "^ M o m e n t", 150, 2985, 165, 1380, QColor(0, 0x80, 0));

    const Qt::Alignment right = Qt::AlignRight | Qt::AlignTop;
    MakeLabel(frame2_, "Label11", "Stálý převod:", 60, 4575, 1440, 210, right);
    txtprev1_ = MakeBox(frame2_, "txtprev1", "3.9", 1530, 4545, 495, 285, true);
    MakeLabel(frame2_, "Label13", "Rozměr kola:", 2040, 4575, 1305, 210, right);
    r1_ = MakeBox(frame2_, "r1", "13", 3375, 4545, 330, 285, true);
    r2_ = MakeBox(frame2_, "r2", "165", 3945, 4545, 390, 285, true);
    r3_ = MakeBox(frame2_, "r3", "70", 4455, 4545, 375, 285, true);
    // The inch sign and "x" after the rim, "/" after the width.
    MakeLabel(frame2_, "Label14", "\"x", 3705, 4590, 240, 210);
    MakeLabel(frame2_, "Label14b", "/", 4335, 4590, 120, 210, Qt::AlignHCenter | Qt::AlignTop);
    MakeLabel(frame2_, "Label12", "Převod stupně:", 60, 4890, 1440, 210, right);
    txtprev2_ = MakeBox(frame2_, "txtprev2", "3.8", 1530, 4845, 495, 285, true);
    MakeLabel(frame2_, "Label15", "Váha vozu v kg:", 2055, 4890, 2220, 210, right);
    tvaha_ = MakeBox(frame2_, "tvaha", "1000", 4305, 4845, 525, 285, true);
    MakeLabel(frame2_, "Label16", "Teplota vzduchu:", 60, 5175, 1440, 210, right);
    txtteplota_ = MakeBox(frame2_, "txtteplota", "25", 1530, 5145, 495, 285, true);
    MakeLabel(frame2_, "Label18", "Čelní plocha vozu:", 2070, 5190, 2205, 210, right);
    txtplocha_ = MakeBox(frame2_, "txtplocha", "1715", 4305, 5145, 525, 285, true);
    MakeLabel(frame2_, "Label17", "Tlak vzduchu hpa:", 60, 5475, 1440, 210, right);
    txttlak_ = MakeBox(frame2_, "txttlak", "1018", 1530, 5445, 495, 285, true);
    MakeLabel(frame2_, "Label21", "Koeficient tření:", 2070, 5505, 2205, 210, right);
    txttreni_ = MakeBox(frame2_, "txttreni", "0.32", 4305, 5460, 525, 285, true);
    MakeLabel(frame2_, "Label22", "Nadmořská výška:", 60, 5775, 1440, 210, right);
    txtvyska_ = MakeBox(frame2_, "txtvyska", "350", 1530, 5745, 495, 285, true);
    MakeLabel(frame2_, "Label19", "Ztráty v %", 2130, 5805, 2145, 210, right);
    txtztr_ = MakeBox(frame2_, "txtztr", "15", 4305, 5760, 525, 285, true);
    MakeLabel(frame2_, "Label26", "Impulzů za otáčku:", 2670, 6240, 1605, 210, right);
    txpomer_ = MakeBox(frame2_, "txpomer", "2", 4305, 6210, 525, 285, true);
    for (QLineEdit* box : {txtprev1_, txtprev2_, r1_, r2_, r3_, tvaha_, txtteplota_, txtplocha_, txttlak_, txttreni_,
                           txtvyska_, txtztr_, txpomer_})
        box->setEnabled(false);

    // The power chart lies over the frame's chart area.
    pct2Box_ = new PictureBox(&pct2_, kPowerChartArea.borderPixels, central);
    pct2Box_->setObjectName("pct2");
    Place(pct2Box_, 8775, 780, kPowerChartArea.widthTwips, kPowerChartArea.heightTwips);
    pct2Box_->setEnabled(false);

    frame3_ = MakeFrame(central, "Frame3", "[ Data ]", 8385, 6720, 4965, 1575);
    grid_ = new CoolGrid1(frame3_);
    grid_->setObjectName("CoolGrid11");
    Place(grid_, 90, 255, 4755, 1215);
    // Its stored design: cells in the window's face colour, no sorting by the headers.
    grid_->ReadProperties({{"RowHeight", 14},
                           {"ColorCell", 0x8000000Fu},
                           {"ColorSideBar", 0x8000000Bu},
                           {"ColorHeader", 0x8000000Bu},
                           {"ColorGrid", 0x8000000Bu},
                           {"ColorSelected", 0xA00000u},
                           {"ColorText", 0u},
                           {"ColorTextSelected", 0xFFFFFFu},
                           {"DisablePaint", false},
                           {"DisableSort", true},
                           {"FontCell", StandardFont()},
                           {"FontHeader", StandardFont()}});
}

void MainWindow::BuildSignalAndPulseFrames(QWidget* central)
{
    frame4_ = MakeFrame(central, "Frame4", "[ Signal ]", 60, 5130, 4560, 3165);
    // The rest strip sits behind the view and shows above and below it.
    podobu_ = MakeStrip(frame4_, "podobu", QColor(0, 0xFF, 0xFF), 105, 240, 900, 2805);
    podobu_->setFrameShape(QFrame::Box);
    podobu_->setStyleSheet("QFrame#podobu { background: #00ffff; border: 1px solid #008080; }");
    picture3Box_ = new PictureBox(&picture3_, kSignalViewArea.borderPixels, frame4_);
    picture3Box_->setObjectName("Picture3");
    Place(picture3Box_, 90, 285, kSignalViewArea.widthTwips, kSignalViewArea.heightTwips);
    hilimit_ = MakeStrip(frame4_, "hilimit", QColor(255, 0, 0), 120, 1000, 4290, 15);
    lolimit_ = MakeStrip(frame4_, "lolimit", QColor(0, 0xC0, 0), 120, 1200, 4290, 15);
    hilimit2_ = MakeStrip(frame4_, "hilimit2", QColor(255, 0, 0), 120, 1600, 4290, 15);
    lolimit2_ = MakeStrip(frame4_, "lolimit2", QColor(0, 0xC0, 0), 120, 1400, 4290, 15);
    digsig_ = MakeLabel(frame4_, "digsig", "Digitální signál", 90, 1500, 4350, 285, Qt::AlignCenter);
    digsig_->hide();
    check1_ = MakeCheck(frame4_, "Check1", "TTL logika", 3330, 15, 1065, 195);
    check1_->setEnabled(false);

    frame5_ = MakeFrame(central, "Frame5", "[ Impulzy ]", 4680, 5130, 3660, 3165);
    pct4Box_ = new PictureBox(&pct4_, kPulseViewArea.borderPixels, frame5_);
    pct4Box_->setObjectName("pct4");
    Place(pct4Box_, 120, 240, kPulseViewArea.widthTwips, kPulseViewArea.heightTwips);

    check2_ = MakeCheck(central, "Check2", "Invertovat", 2280, 5130, 1065, 195);
    check2_->hide();
}

void MainWindow::BuildButtons(QWidget* central)
{
    myButton3_ = MakeButton(central, "MyButton3", "Otevři soubor", "Otevře audio vzorek WAV nebo digitální vzorek DIG", 60, 1320);
    myButton1_ = MakeButton(central, "MyButton1", "Analyzuj", "Provede analýzu vzorku", 1410, 1320);
    myButton2_ = MakeButton(central, "MyButton2", "Ulož digitálně",
                            "Uloží soubor jako digitální audiovzorek WAV (např pro import do Stradomat)", 4065, 1320);
    myButton8_ = MakeButton(central, "MyButton8", "Ulož digitálně 2",
                            "Uloží vzorek digitálně jako DIG (300x menší velikost než audio vzorek)", 5400, 1320);
    myButton4_ = MakeButton(central, "MyButton4", "Export data", "Exportuje data pro graf", 6735, 1320);
    myButton7_ = MakeButton(central, "MyButton7", "Export graf", "Uloží graf ve formátu BMP", 8070, 1320);
    myButton11_ = MakeButton(central, "MyButton11", "Tisk výsledků", "Vytiskne výsledky", 9405, 1320);
    myButton9_ = MakeButton(central, "MyButton9", "Informace", "", 10740, 1290);
    myButton5_ = MakeButton(central, "MyButton5", "Konec", "", 12045, 1305);
    myButton6_ = MakeButton(central, "MyButton6", "Vypočti výkon", "Vypočte výkon a kroutící moment", 6690, 1230, 8820);
    myButton6_->hide();
    for (MyButton* b : {myButton1_, myButton2_, myButton8_, myButton4_, myButton7_, myButton11_, myButton6_})
        b->SetEnabled(false);

    // The enlarged power chart covers the window while it is open.
    frame6_ = MakeFrame(central, "Frame6", "[ Výkonová charakteristika ]", 12810, 8415, 13305, 8745);
    frame6_->setAutoFillBackground(true);  // it covers the window while open
    pct22Box_ = new PictureBox(&pct22_, kLargePowerChartArea.borderPixels, frame6_);
    pct22Box_->setObjectName("pct22");
    Place(pct22Box_, 75, 255, kLargePowerChartArea.widthTwips, kLargePowerChartArea.heightTwips);
    frame6_->hide();
}

QString MainWindowTitle()
{
    return QString(" Ventrolla - Helvorant 2008 - ") + kMakerWebAddress + " - version " + kVersionText;
}

}  // namespace ventrolla
