// The flat button driven with real mouse and key events.
#include "controls/MyButton.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace ventrolla {
namespace {

// Distinct 3-D colours, so that each look can be told from the pixels.
QPalette TestPalette()
{
    QPalette p;
    p.setColor(QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
    p.setColor(QPalette::ButtonText, QColor(0x00, 0x00, 0x00));
    p.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    p.setColor(QPalette::Light, QColor(0xff, 0xff, 0xff));
    p.setColor(QPalette::Midlight, QColor(0xdf, 0xdf, 0xdf));
    p.setColor(QPalette::Shadow, QColor(0x10, 0x10, 0x10));
    return p;
}

enum class Look { Flat, Raised, Pressed };

Look LookOf(const MyButton& b)
{
    const QImage& img = b.Image();
    const QColor corner = img.pixelColor(0, 0);
    if (corner == QColor(0x10, 0x10, 0x10))
        return Look::Pressed;
    if (corner == QColor(0xff, 0xff, 0xff) && img.pixelColor(b.width() - 1, b.height() - 1) == QColor(0x80, 0x80, 0x80))
        return Look::Raised;
    return Look::Flat;
}

class MyButtonTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->setPalette(TestPalette());
        window->setGeometry(100, 100, 300, 200);
        button = new MyButton(window.get());
        button->setObjectName(QStringLiteral("MyButton1"));
        button->setGeometry(50, 50, 100, 30);
        edit = new QLineEdit(window.get());
        edit->setGeometry(50, 120, 100, 24);
        QObject::connect(button, &MyButton::Click, [this] { ++clicks; });
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Start with the focus and the pointer away from the button.
        edit->setFocus();
        MovePointer(QPoint(-30, 100));
    }

    void TearDown() override { window.reset(); }

    // Moves the pointer to a point given in the button's coordinates; the
    // button sees the move (it holds the mouse while a button is down), and
    // the wait lasts until its hover state tells where the pointer is (the
    // hover timer, every 10 ms, sees the pointer leave; a disabled button
    // sees no pointer).
    void MovePointer(QPoint local)
    {
        QCursor::setPos(button->mapToGlobal(local));
        QTest::mouseMove(button, local);
        const bool inside = button->isEnabled() && button->rect().contains(local);
        EXPECT_TRUE(QTest::qWaitFor([&] { return button->HoverState() == inside; }, 5000))
            << "the hover state did not follow the pointer to " << local.x() << "," << local.y();
    }

    std::unique_ptr<QWidget> window;
    MyButton* button = nullptr;
    QLineEdit* edit = nullptr;
    int clicks = 0;
};

TEST_F(MyButtonTest, StartsWithItsNameAsCaptionAndTheDefaults)
{
    EXPECT_EQ(button->Caption(), QStringLiteral("MyButton1"));
    EXPECT_TRUE(button->ShowFocusRect());
    EXPECT_TRUE(button->ShowBorderOnFocus());
    EXPECT_FALSE(button->Raised());
    EXPECT_FALSE(button->BorderEdged());
    EXPECT_EQ(button->PicturePosition(), 1);
    EXPECT_EQ(button->PictureSize(), 1);
    EXPECT_EQ(button->PictureWidth(), 32);
    EXPECT_EQ(button->BackColor(), QColor(0xc0, 0xc0, 0xc0));
    EXPECT_EQ(button->ForeColor(), QColor(0, 0, 0));
    EXPECT_EQ(LookOf(*button), Look::Flat);

    // Set generically, as the translator does.
    ASSERT_TRUE(button->setProperty("Caption", QStringLiteral("Otevřít")));
    EXPECT_EQ(button->Caption(), QStringLiteral("Otevřít"));
    button->setObjectName(QStringLiteral("Renamed"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Otevřít"));
}

TEST_F(MyButtonTest, ClickOnReleaseInside)
{
    QSignalSpy down(button, &MyButton::MouseDown);
    QSignalSpy up(button, &MyButton::MouseUp);
    QSignalSpy in(button, &MyButton::MouseIn);
    MovePointer(QPoint(50, 15));
    EXPECT_TRUE(button->HoverState());
    EXPECT_EQ(in.count(), 1);
    EXPECT_EQ(LookOf(*button), Look::Raised);

    QTest::mousePress(button, Qt::LeftButton, Qt::ShiftModifier, QPoint(50, 15));
    EXPECT_TRUE(button->PressedState());
    EXPECT_EQ(LookOf(*button), Look::Pressed);
    EXPECT_EQ(clicks, 0);
    QTest::mouseRelease(button, Qt::LeftButton, Qt::NoModifier, QPoint(50, 15));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->PressedState());
    EXPECT_EQ(LookOf(*button), Look::Raised);

    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down[0][0].toInt(), 1);  // left button
    EXPECT_EQ(down[0][1].toInt(), 1);  // Shift
    EXPECT_DOUBLE_EQ(down[0][2].toDouble(), 50.0);
    EXPECT_EQ(up.count(), 1);
}

TEST_F(MyButtonTest, ReleasingOutsideDoesNotClickAndComingBackPressesAgain)
{
    QSignalSpy out(button, &MyButton::MouseOut);
    MovePointer(QPoint(50, 15));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 15));

    MovePointer(QPoint(50, -40));
    EXPECT_FALSE(button->HoverState());
    EXPECT_EQ(out.count(), 1);
    EXPECT_TRUE(button->PressedState()) << "still held";
    EXPECT_EQ(LookOf(*button), Look::Flat) << "but drawn released while away";

    MovePointer(QPoint(60, 10));
    EXPECT_TRUE(button->HoverState());
    EXPECT_EQ(LookOf(*button), Look::Pressed);

    MovePointer(QPoint(150, 15));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(150, 15));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->PressedState());

    // Pressed again, away and back, released inside: one click.
    MovePointer(QPoint(50, 15));
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 15));
    MovePointer(QPoint(-20, 15));
    MovePointer(QPoint(40, 15));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(40, 15));
    EXPECT_EQ(clicks, 1);
}

TEST_F(MyButtonTest, RightButtonNeverPressesOrClicks)
{
    QSignalSpy down(button, &MyButton::MouseDown);
    QSignalSpy up(button, &MyButton::MouseUp);
    MovePointer(QPoint(50, 15));
    QTest::mousePress(button, Qt::RightButton, {}, QPoint(50, 15));
    EXPECT_FALSE(button->PressedState());
    EXPECT_EQ(LookOf(*button), Look::Raised);
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(50, 15));
    // The second press of a double click arrives as a double-click event.
    QTest::mouseDClick(button, Qt::RightButton, {}, QPoint(50, 15));
    EXPECT_FALSE(button->PressedState());
    QTest::mouseRelease(button, Qt::RightButton, {}, QPoint(50, 15));
    EXPECT_EQ(clicks, 0);
    ASSERT_GE(down.count(), 2);
    EXPECT_EQ(down[0][0].toInt(), 2);
    EXPECT_EQ(up.count(), down.count());
}

TEST_F(MyButtonTest, DoubleClickClicksTwice)
{
    QSignalSpy down(button, &MyButton::MouseDown);
    MovePointer(QPoint(50, 15));
    // What the desktop delivers for a double click: press, release, double
    // click (in place of the second press), release.
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(50, 15));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 15));
    QTest::mouseDClick(button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_TRUE(button->PressedState());
    EXPECT_EQ(clicks, 1);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(down.count(), 2);
    EXPECT_FALSE(button->PressedState());
}

TEST_F(MyButtonTest, SpaceClicksOnceAtKeyDownHoweverLongItIsHeld)
{
    button->setFocus();
    QSignalSpy keyDown(button, &MyButton::KeyDown);
    QSignalSpy keyUp(button, &MyButton::KeyUp);

    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(button->PressedState());
    EXPECT_EQ(LookOf(*button), Look::Pressed);

    // The desktop repeats a held key: more key-downs, and on some desktops
    // key-ups marked as repeats in between.
    for (int i = 0; i < 3; ++i) {
        QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(button, &repeatUp);
        QTest::keyPress(button, Qt::Key_Space);
    }
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(keyDown.count(), 4);
    EXPECT_EQ(keyDown[0][0].toInt(), 32);
    EXPECT_EQ(keyUp.count(), 0);
    EXPECT_TRUE(button->PressedState());

    QTest::keyRelease(button, Qt::Key_Space);
    EXPECT_FALSE(button->PressedState());
    EXPECT_EQ(keyUp.count(), 1);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MyButtonTest, EnterClicksAtKeyDownWithoutPressingTheLook)
{
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->PressedState());
    QTest::keyPress(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1) << "held";
    QTest::keyRelease(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks, 2);
    QTest::keyClick(button, Qt::Key_A);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MyButtonTest, KeyThatWentUpElsewhereDoesNotSwallowTheNextClick)
{
    // The click moves the focus (as a message box would); the key comes up there.
    QObject::connect(button, &MyButton::Click, edit, [this] { edit->setFocus(); });
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QTest::keyRelease(edit, Qt::Key_Return);
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Return);
    EXPECT_EQ(clicks, 2);
}

TEST_F(MyButtonTest, FocusShowsTheFocusRectangleAndLosingItReleases)
{
    const QImage before = button->Image();
    button->setFocus();
    EXPECT_TRUE(button->FocusState());
    EXPECT_NE(button->Image(), before);
    EXPECT_NE(button->Image().pixelColor(3, 3), before.pixelColor(3, 3));

    QTest::keyPress(button, Qt::Key_Space);
    EXPECT_TRUE(button->PressedState());
    edit->setFocus();
    EXPECT_FALSE(button->FocusState());
    EXPECT_FALSE(button->PressedState());
    EXPECT_EQ(button->Image(), before);
}

TEST_F(MyButtonTest, DefaultAndCancelButtonsAnswerEnterAndEscape)
{
    auto* cancel = new MyButton(window.get());
    cancel->setGeometry(160, 50, 100, 30);
    cancel->show();
    int cancels = 0;
    QObject::connect(cancel, &MyButton::Click, [&] { ++cancels; });
    button->SetDefault(true);
    cancel->SetCancel(true);

    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(cancels, 1);

    // A focused button takes Enter itself.
    cancel->setFocus();
    QTest::keyClick(cancel, Qt::Key_Return);
    EXPECT_EQ(cancels, 2);
    EXPECT_EQ(clicks, 1);

    // Disabled buttons ignore both.
    button->SetEnabled(false);
    cancel->SetEnabled(false);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Escape);
    button->AccessKeyPress(13);
    cancel->AccessKeyPress(27);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(cancels, 2);

    button->SetEnabled(true);
    button->AccessKeyPress(27);
    button->AccessKeyPress(32);
    EXPECT_EQ(clicks, 2) << "only Enter and Escape";
}

TEST_F(MyButtonTest, DisabledButtonIsEmbossedAndTakesNoInput)
{
    button->SetCaption(QStringLiteral("Tisk"));
    button->SetForeColor(QColor(0xff, 0, 0));
    button->SetEnabled(false);
    EXPECT_FALSE(button->Enabled());
    const QImage& img = button->Image();
    int red = 0, shadow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            red += c.red() > 0x80 && c.green() < 0x40;
            shadow += c == QColor(0x80, 0x80, 0x80);
        }
    EXPECT_EQ(red, 0);
    EXPECT_GT(shadow, 5);

    MovePointer(QPoint(50, 15));
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(50, 15));
    EXPECT_EQ(clicks, 0);
}

TEST_F(MyButtonTest, LongCaptionWrapsInsideTheInnerAreaCentredAsABlock)
{
    button->setGeometry(50, 20, 90, 70);
    button->SetCaption(QStringLiteral("Uložit digitální vzorek do souboru"));
    const PixelRect inner = InnerRect(90, 70);
    const PixelRect cap = button->CaptionRect();
    const int lineHeight = QFontMetrics(button->font(), button).height();
    EXPECT_GE(cap.left, inner.left);
    EXPECT_LE(cap.right, inner.right);
    EXPECT_GE(cap.Height(), 2 * lineHeight);
    EXPECT_LE(std::abs((cap.left - inner.left) - (inner.right - cap.right)), 1);
    EXPECT_LE(std::abs((cap.top - inner.top) - (inner.bottom - cap.bottom)), 1);

    // Every caption pixel lies inside the caption rectangle.
    const QImage& img = button->Image();
    const QColor back = button->BackColor();
    for (int y = 1; y < img.height() - 1; ++y)
        for (int x = 1; x < img.width() - 1; ++x)
            if (img.pixelColor(x, y) != back) {
                EXPECT_TRUE(x >= cap.left && x < cap.right && y >= cap.top && y < cap.bottom) << x << "," << y;
            }
}

TEST_F(MyButtonTest, PictureLeftOfCaptionIsCentredTogether)
{
    QPixmap pic(32, 32);
    pic.fill(Qt::blue);
    button->setGeometry(20, 20, 160, 44);
    button->SetCaption(QStringLiteral("Analyse"));
    button->SetPicture(pic);
    const PixelRect inner = InnerRect(160, 44);
    const PixelRect p = button->PictureRect();
    const PixelRect c = button->CaptionRect();
    EXPECT_EQ(p.Width(), 32);
    EXPECT_EQ(c.left - p.right, 4);
    EXPECT_LE(std::abs((p.left - inner.left) - (inner.right - c.right)), 1);
    EXPECT_EQ(p.top, inner.top + (inner.Height() - 32) / 2);
    EXPECT_EQ(button->Image().pixelColor(p.left + 16, p.top + 16), QColor(Qt::blue));
}

TEST_F(MyButtonTest, PictureSizeSetsTheDrawnSize)
{
    QPixmap pic(20, 24);
    pic.fill(Qt::green);
    button->SetPictureSize(0);
    EXPECT_EQ(button->PictureWidth(), 16);
    button->SetPictureSize(2);
    EXPECT_EQ(button->PictureWidth(), 32) << "no picture yet";
    button->SetPicture(pic);
    EXPECT_EQ(button->PictureWidth(), 20);
    EXPECT_EQ(button->PictureHeight(), 24);
    button->SetPictureWidth(50);
    button->SetPictureSize(5);
    EXPECT_EQ(button->PictureWidth(), 50);
    button->SetPictureSize(1);
    EXPECT_EQ(button->PictureHeight(), 32);
}

TEST_F(MyButtonTest, HoverPictureShowsWhileTheMouseIsOver)
{
    QPixmap normal(16, 16), hover(16, 16);
    normal.fill(Qt::blue);
    hover.fill(Qt::yellow);
    button->SetPictureSize(0);
    button->SetPicture(normal);
    button->SetPictureHover(hover);
    button->SetCaption(QString());
    const QPoint centre(button->PictureRect().left + 8, button->PictureRect().top + 8);

    MovePointer(QPoint(50, 15));
    EXPECT_EQ(button->Image().pixelColor(centre), QColor(Qt::yellow));
    EXPECT_EQ(button->Picture().toImage().pixelColor(0, 0), QColor(Qt::yellow));
    MovePointer(QPoint(50, 80));
    EXPECT_EQ(button->Image().pixelColor(centre), QColor(Qt::blue));
}

TEST_F(MyButtonTest, FontIsCopiedIntoTheButtonsOwnFontAndRedraws)
{
    button->SetCaption(QStringLiteral("Tisk"));
    const QImage before = button->Image();
    QFont f = button->Font();
    f.setPointSize(14);
    f.setBold(true);
    f.setItalic(true);
    f.setUnderline(true);
    f.setStrikeOut(true);
    ASSERT_TRUE(button->setProperty("Font", f));
    const QFont g = button->Font();
    EXPECT_EQ(g.pointSize(), 14);
    EXPECT_TRUE(g.bold());
    EXPECT_TRUE(g.italic());
    EXPECT_TRUE(g.underline());
    EXPECT_TRUE(g.strikeOut());
    EXPECT_NE(button->Image(), before);
    EXPECT_GT(button->CaptionRect().Height(), QFontMetrics(window->font(), button).height());
}

TEST_F(MyButtonTest, RaisedShowsAtTheNextRedraw)
{
    button->SetRaised(true);
    EXPECT_EQ(LookOf(*button), Look::Flat);
    button->Refresh();
    EXPECT_EQ(LookOf(*button), Look::Raised);
}

TEST_F(MyButtonTest, NeverSmallerThanTenPixels)
{
    button->resize(4, 3);
    EXPECT_EQ(button->size(), QSize(10, 10));
    EXPECT_EQ(button->Image().size(), QSize(10, 10));
}

class UrlCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { opened.append(url); }

public:
    QList<QUrl> opened;
};

TEST_F(MyButtonTest, ClickOpensTheUrl)
{
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &catcher, "Open");

    button->setFocus();
    QTest::keyClick(button, Qt::Key_Return);
    EXPECT_TRUE(catcher.opened.isEmpty());

    button->SetURL(QStringLiteral("mailto:info@example.com"));
    QTest::keyClick(button, Qt::Key_Return);
    button->SetURL(QStringLiteral("www.example.com"));
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicks, 3);
    ASSERT_EQ(catcher.opened.size(), 2);
    EXPECT_EQ(catcher.opened[0], QUrl(QStringLiteral("mailto:info@example.com")));
    EXPECT_EQ(catcher.opened[1].host(), QStringLiteral("www.example.com"));

    for (const char* scheme : {"http", "https", "mailto"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

TEST_F(MyButtonTest, ClickHandlerMayDeleteTheButton)
{
    QPointer<MyButton> watch(button);
    button->SetURL(QStringLiteral("mailto:x@example.com"));
    QObject::connect(button, &MyButton::Click, button, [this] { delete button; });
    button->setFocus();
    QTest::keyPress(button, Qt::Key_Return);
    EXPECT_TRUE(watch.isNull());
}

}  // namespace
}  // namespace ventrolla

#include "test_my_button.moc"
