// Every caption of the main window, in each of its languages, is shown whole:
// measured with the fonts the window draws in against the rectangle its
// control draws it into, and never under a neighbouring control.

#include "app/windows/main/MainWindow.h"
#include "controls/ButtonCaption.h"
#include "controls/ButtonGeometry.h"
#include "controls/MyButton.h"
#include "i18n/Trans.h"
#include "measurement/MeasurementState.h"
#include "support/Fixtures.h"
#include "support/LanguageWindowTest.h"
#include "support/OffscreenApp.h"

#include <QApplication>
#include <QImage>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStyle>
#include <QStyleOption>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

// LeakSanitizer reads this hook's text as suppressions, so leaks reported inside libfontconfig do
// not fail the run.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

// Where a control's text is drawn, in window coordinates, one rectangle a word
// so that a box set into the gap of a label is no overlap.
struct TextPiece {
    const QWidget* owner;
    QString text;
    QRect rect;
};

// Each Check* method measures one kind of control and records the rectangles its text occupies in
// pieces_. Run calls CheckOverlaps last because it needs the pieces from every kind.
class CaptionCheck {
public:
    explicit CaptionCheck(QWidget* window) : window_(window) {}

    void Run()
    {
        for (QLabel* label : window_->findChildren<QLabel*>())
            CheckLabel(label);
        for (QCheckBox* check : window_->findChildren<QCheckBox*>())
            CheckCheckBox(check);
        for (QGroupBox* frame : window_->findChildren<QGroupBox*>())
            CheckFrame(frame);
        for (MyButton* button : window_->findChildren<MyButton*>())
            CheckButton(button);
        for (QComboBox* combo : window_->findChildren<QComboBox*>())
            CheckCombo(combo);
        if (auto* bar = window_->findChild<QMenuBar*>())
            CheckMenus(bar);
        CheckOverlaps();
    }

    // One line per problem found; an empty list means every caption passed.
    const std::vector<std::string>& Faults() const { return faults_; }

private:
    // Only the top-left corner is mapped into window coordinates, and the size is kept, which
    // holds for untransformed child widgets.
    QRect InWindow(const QWidget* w, const QRect& r) const
    {
        return QRect(w->mapTo(window_, r.topLeft()), r.size());
    }

    // Each fault reads: object name, the text in quotes, then what is wrong.
    void Fault(const QWidget* w, const QString& text, const std::string& what)
    {
        faults_.push_back(w->objectName().toStdString() + " \"" + text.toStdString() + "\": " + what);
    }

    static std::string Sizes(int need, int have)
    {
        return std::to_string(need) + " px needed, " + std::to_string(have) + " px there";
    }

    // The words of one line of text starting at `origin`.
    void AddWords(const QWidget* owner, const QFontMetrics& fm, const QString& text, QPoint origin)
    {
        // Splits the line at whitespace and places each word by the advance of the text before it.
        // For example, in "Max kW:" at origin (10, 5), "kW" starts at 10 + advance("Max "), with
        // the font's full height.
        qsizetype start = 0;
        while (start < text.size()) {
            while (start < text.size() && text[start].isSpace())
                ++start;
            qsizetype end = start;
            while (end < text.size() && !text[end].isSpace())
                ++end;
            if (end > start) {
                const int x = origin.x() + fm.horizontalAdvance(text.left(start));
                const int width = fm.horizontalAdvance(text.mid(start, end - start));
                pieces_.push_back({owner, text.mid(start, end - start), QRect(x, origin.y(), width, fm.height())});
            }
            start = end;
        }
    }

    void CheckLabel(QLabel* label)
    {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        // A word-wrapped label is measured against its contents rectangle. Other labels are
        // measured by their size hint against the whole label.
        const QFontMetrics fm = label->fontMetrics();
        const QRect area = label->contentsRect();
        if (label->wordWrap()) {
            // The axis captions, one letter a line.
            const QRect needed = fm.boundingRect(area, int(label->alignment()) | Qt::TextWordWrap, text);
            if (needed.height() > area.height())
                Fault(label, text, "lines cut off below, " + Sizes(needed.height(), area.height()));
            if (needed.width() > area.width())
                Fault(label, text, "letters cut at the sides, " + Sizes(needed.width(), area.width()));
        } else {
            const QSize needed = label->sizeHint();
            if (needed.width() > label->width())
                Fault(label, text, "does not fit its width, " + Sizes(needed.width(), label->width()));
            if (needed.height() > label->height())
                Fault(label, text, "letters cut below, " + Sizes(needed.height(), label->height()));
        }
        // Every non-empty label adds its drawn ink to the pieces, whichever branch measured it.
        AddInk(label);
    }

    // The label as drawn, without any background: each run of columns that
    // hold ink is one piece.
    void AddInk(QLabel* label)
    {
        // Transparent premultiplied pixels mean that only what the label actually draws has
        // non-zero alpha.
        QImage image(label->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        label->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        int runStart = -1;
        int top = image.height();
        int bottom = -1;
        // x runs one column past the image. In that column the inner loop does not run, so ink is
        // false and a run touching the right edge is still closed.
        for (int x = 0; x <= image.width(); ++x) {
            bool ink = false;
            for (int y = 0; x < image.width() && y < image.height(); ++y) {
                if (qAlpha(image.pixel(x, y)) != 0) {
                    ink = true;
                    // top and bottom grow over all the columns of the current run, and are reset
                    // when the run closes.
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            if (ink && runStart < 0)
                runStart = x;
            if (!ink && runStart >= 0) {
                // For example, ink in columns 3 to 7 on rows 2 to 9 closes at x = 8 as the
                // rectangle (3, 2, 5, 8).
                const QRect piece(runStart, top, x - runStart, bottom - top + 1);
                pieces_.push_back({label, label->text(), InWindow(label, piece)});
                runStart = -1;
                top = image.height();
                bottom = -1;
            }
        }
    }

    void CheckCheckBox(QCheckBox* check)
    {
        QStyleOptionButton option;
        option.initFrom(check);
        option.text = check->text();
        // The style's contents rectangle is the space beside the indicator that the text may use.
        const QRect area = check->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, check);
        const QFontMetrics fm = check->fontMetrics();
        const int width = fm.horizontalAdvance(check->text());
        if (width > area.width())
            Fault(check, check->text(), "does not fit beside its box, " + Sizes(width, area.width()));
        if (fm.height() > check->height())
            Fault(check, check->text(), "letters cut, " + Sizes(fm.height(), check->height()));
        // The text is assumed to be drawn left-aligned and vertically centred in that space, and
        // its words are placed there.
        const QRect placed = QStyle::alignedRect(check->layoutDirection(), Qt::AlignLeft | Qt::AlignVCenter,
                                                 QSize(width, fm.height()), area);
        AddWords(check, fm, check->text(), InWindow(check, placed).topLeft());
    }

    void CheckFrame(QGroupBox* frame)
    {
        if (frame->title().isEmpty())
            return;
        QStyleOptionGroupBox option;
        option.initFrom(frame);
        option.text = frame->title();
        // These frame fields are set by hand because initFrom does not fill them, and the label
        // rectangle depends on them.
        option.lineWidth = 1;
        option.midLineWidth = 0;
        option.textAlignment = frame->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
        const QFontMetrics fm = frame->fontMetrics();
        const int width = fm.horizontalAdvance(frame->title());
        // The title may run out of the frame on either side.
        if (label.left() < 0 || label.left() + width > frame->width())
            Fault(frame, frame->title(), "runs past the frame, " + Sizes(label.left() + width, frame->width()));
        AddWords(frame, fm, frame->title(), InWindow(frame, label).topLeft());
    }

    void CheckButton(MyButton* button)
    {
        const QString caption = button->Caption();
        if (caption == button->objectName())
            return;  // not captioned yet: the caption comes with the panel it belongs to
        if (button->objectName() == "MyButton6")
            return;  // the power calculation's button is never shown
        // The caption is wrapped to the button's inner width, using the same geometry and font the
        // button draws with.
        const PixelRect inner = InnerRect(button->width(), button->height());
        const QSize needed = MeasureCaption(caption, button->Font(), button, inner.Width());
        // The caption may reach into the border's inner half, never past it.
        if (needed.height() > button->height() - 4)
            Fault(button, caption, "wraps and loses lines, " + Sizes(needed.height(), button->height() - 4));
        if (needed.width() > inner.Width())
            Fault(button, caption, "does not fit its width, " + Sizes(needed.width(), inner.Width()));
        // The overlap check uses the rectangle the button reports drawing into, not the measured
        // size.
        const PixelRect drawn = button->CaptionRect();
        pieces_.push_back({button, caption, InWindow(button, QRect(drawn.left, drawn.top, drawn.Width(), drawn.Height()))});
    }

    void CheckCombo(QComboBox* combo)
    {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        // Only the entries' widths are checked. Combos add no text pieces, but they count as boxes
        // in the overlap check.
        option.subControls = QStyle::SC_All;
        // The chosen entry is written one pixel in from either side of the field.
        const QRect field =
            combo->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo)
                .adjusted(1, 0, -1, 0);
        const QFontMetrics fm = combo->fontMetrics();
        for (int i = 0; i < combo->count(); ++i) {
            const int width = fm.horizontalAdvance(combo->itemText(i));
            if (width > field.width())
                Fault(combo, combo->itemText(i), "does not fit the list's field, " + Sizes(width, field.width()));
        }
    }

    void CheckMenus(QMenuBar* bar)
    {
        // The bar is sized to the window's width so that actionGeometry reports where each menu
        // lies in that width; a menu pushed out of it has an empty or outside rectangle.
        bar->adjustSize();
        bar->resize(window_->width(), bar->sizeHint().height());
        for (QAction* action : bar->actions()) {
            const QRect place = bar->actionGeometry(action);
            if (place.isEmpty() || !bar->rect().contains(place))
                Fault(bar, action->text(), "not shown whole in the menu bar");
        }
    }

    // No text under another control's box or another control's text.
    void CheckOverlaps()
    {
        // The controls that may not cover text: line edits, lists, check boxes and buttons.
        std::vector<const QWidget*> boxes;
        for (QWidget* w : window_->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QCheckBox*>(w) ||
                qobject_cast<MyButton*>(w))
                boxes.push_back(w);
        }
        for (const TextPiece& piece : pieces_) {
            if (!piece.owner->isVisibleTo(window_))
                continue;  // parked out of the way until shown
            for (const QWidget* box : boxes) {
                if (!box->isVisibleTo(window_))
                    continue;
                // A control's own box, and boxes it contains or lies within, do not count as
                // covering its text.
                if (box == piece.owner || box->isAncestorOf(piece.owner) || piece.owner->isAncestorOf(box))
                    continue;
                if (piece.rect.intersects(InWindow(box, box->rect())))
                    Fault(piece.owner, piece.text, "lies under " + box->objectName().toStdString());
            }
            for (const TextPiece& other : pieces_) {
                // Comparing addresses within the vector checks each pair of pieces once. Pieces of
                // the same owner may touch, such as the words of one caption.
                if (&other < &piece && other.owner != piece.owner && other.owner->isVisibleTo(window_) &&
                    other.rect.intersects(piece.rect))
                    Fault(piece.owner, piece.text,
                          "runs into \"" + other.text.toStdString() + "\" of " + other.owner->objectName().toStdString());
            }
        }
    }

    QWidget* window_;
    std::vector<TextPiece> pieces_;
    std::vector<std::string> faults_;
};

// Run once for each language. The base class supplies state_ and the active translator.
class CaptionTest : public test::LanguageWindowTest {};

TEST_P(CaptionTest, EveryCaptionOfTheMainWindowIsShownWhole)
{
    MainWindow window(state_);
    ASSERT_EQ(Translator().Language(), GetParam());
    // The controls that only some states show are measured too.
    for (const char* name : {"Label7", "Text1", "Combo2", "Check2", "digsig"}) {
        QWidget* w = window.findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        w->show();
    }
    // The window is shown so that every control has its laid-out geometry before measuring.
    window.show();
    CaptionCheck check(&window);
    check.Run();
    std::string all;
    for (const std::string& fault : check.Faults())
        all += "\n  " + fault;
    // All faults are listed together, so one run reports every cut or covered caption of a
    // language.
    EXPECT_TRUE(check.Faults().empty()) << GetParam() << ":" << all;
}

// Each caption check runs once for CZ, EN and SK.
INSTANTIATE_TEST_SUITE_P(Languages, CaptionTest, ::testing::Values("CZ", "EN", "SK"));

}  // namespace
}  // namespace ventrolla
