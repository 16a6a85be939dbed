// The layout resizer on real windows: controls found through their Tag, frames
// included, the window held to its load size.
#include "controls/CoolResize.h"

#include <QFrame>
#include <QLabel>
#include <QResizeEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace ventrolla {
namespace {

// A window that applies its resizer on every resize, as the about window does.
class ResizingWindow : public QWidget {
public:
    CoolResize resizer;
    std::vector<QSize> sizesSeen;

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        sizesSeen.push_back(e->size());
        resizer.RedrawLayout();
    }
};

QWidget* Control(QWidget* parent, const char* tag, QRect geometry)
{
    auto* w = new QLabel(parent);
    if (tag)
        w->setProperty("Tag", QString::fromUtf8(tag));
    w->setGeometry(geometry);
    return w;
}

struct Form {
    std::unique_ptr<ResizingWindow> window = std::make_unique<ResizingWindow>();
    QWidget* stretch = nullptr;
    QWidget* right = nullptr;
    QWidget* scaled = nullptr;
    QWidget* untagged = nullptr;
    QWidget* noBackslash = nullptr;
    QWidget* lowerCase = nullptr;
    QWidget* frame = nullptr;
    QWidget* inFrame = nullptr;

    Form()
    {
        window->resize(400, 300);
        stretch = Control(window.get(), "\\H\\V", {20, 30, 100, 50});
        right = Control(window.get(), "\\R", {300, 10, 80, 20});
        scaled = Control(window.get(), "\\W", {10, 200, 100, 20});
        untagged = Control(window.get(), nullptr, {5, 5, 10, 10});
        noBackslash = Control(window.get(), "HV", {5, 20, 10, 10});
        lowerCase = Control(window.get(), "\\h\\v", {5, 40, 10, 10});
        frame = new QFrame(window.get());
        frame->setProperty("Tag", QStringLiteral("\\H"));
        frame->setGeometry(10, 100, 380, 80);
        inFrame = Control(frame, "\\R", {300, 10, 60, 20});
    }
};

TEST(CoolResize, RecordsMarkedControlsInsideFramesToo)
{
    Form f;
    f.window->resizer.SetLayout(f.window.get());
    const CoolResize& r = f.window->resizer;
    EXPECT_EQ(r.LayoutWidth(), 400);
    EXPECT_EQ(r.LayoutHeight(), 300);
    ASSERT_EQ(r.Records().size(), 5u);
    EXPECT_EQ(r.Records()[0].ctrl, f.stretch);
    EXPECT_EQ(r.Records()[0].style, 15);
    EXPECT_EQ(r.Records()[3].ctrl, f.frame);
    EXPECT_EQ(r.Records()[4].ctrl, f.inFrame);
    EXPECT_EQ(r.Records()[4].PoziceL, 300) << "relative to the frame";
    EXPECT_EQ(r.Records()[4].PoziceR, 40) << "against the window's width";

    // Laying out again replaces the list.
    f.stretch->setProperty("Tag", QString());
    f.window->resizer.SetLayout(f.window.get());
    EXPECT_EQ(r.Records().size(), 4u);
}

TEST(CoolResize, GrowingWindowMovesAndSizesByTheMarkers)
{
    Form f;
    f.window->resizer.SetLayout(f.window.get());
    f.window->resize(800, 600);  // hidden: the resize event calls RedrawLayout when shown...
    f.window->resizer.RedrawLayout();  // ... so apply it now as well

    EXPECT_EQ(f.stretch->geometry(), QRect(20, 30, 500, 350));
    EXPECT_EQ(f.right->geometry(), QRect(700, 10, 80, 20));
    EXPECT_EQ(f.scaled->geometry(), QRect(10, 200, 200, 20)) << "twice the window, twice the width";
    EXPECT_EQ(f.untagged->geometry(), QRect(5, 5, 10, 10));
    EXPECT_EQ(f.noBackslash->geometry(), QRect(5, 20, 10, 10));
    EXPECT_EQ(f.lowerCase->geometry(), QRect(5, 40, 10, 10));
    // The frame grows as much as the window; its \R child moves right as much.
    EXPECT_EQ(f.frame->geometry(), QRect(10, 100, 780, 80));
    EXPECT_EQ(f.inFrame->geometry(), QRect(700, 10, 60, 20));

    // Back to the load size: back to the load places.
    f.window->resize(400, 300);
    f.window->resizer.RedrawLayout();
    EXPECT_EQ(f.stretch->geometry(), QRect(20, 30, 100, 50));
    EXPECT_EQ(f.right->geometry(), QRect(300, 10, 80, 20));
    EXPECT_EQ(f.inFrame->geometry(), QRect(300, 10, 60, 20));
}

TEST(CoolResize, SmallerThanLoadSizeSnapsBackWidthFirstThenHeight)
{
    Form f;
    f.window->resizer.SetLayout(f.window.get());
    f.window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->sizesSeen.clear();

    f.window->resize(350, 250);
    QTRY_COMPARE(f.window->size(), QSize(400, 300));
    QTest::qWait(20);
    const std::vector<QSize> expected{QSize(350, 250), QSize(400, 250), QSize(400, 300)};
    EXPECT_EQ(f.window->sizesSeen, expected);
    EXPECT_EQ(f.stretch->geometry(), QRect(20, 30, 100, 50));

    // Wider but too low: only the height comes back, the new width stays.
    f.window->sizesSeen.clear();
    f.window->resize(500, 200);
    QTRY_COMPARE(f.window->size(), QSize(500, 300));
    EXPECT_EQ(f.stretch->geometry(), QRect(20, 30, 200, 50));
}

TEST(CoolResize, MinimisedWindowChangesNothingUntilRestored)
{
    Form f;
    f.window->resizer.SetLayout(f.window.get());
    f.window->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(f.window->isMinimized());

    f.window->resize(100, 50);
    f.window->resizer.RedrawLayout();
    EXPECT_EQ(f.window->size(), QSize(100, 50)) << "not held to the load size while minimised";
    EXPECT_EQ(f.stretch->geometry(), QRect(20, 30, 100, 50));

    f.window->setWindowState(Qt::WindowNoState);
    f.window->resize(600, 400);
    f.window->resizer.RedrawLayout();
    EXPECT_EQ(f.stretch->geometry(), QRect(20, 30, 300, 150));
    EXPECT_EQ(f.right->geometry(), QRect(500, 10, 80, 20));
}

TEST(CoolResize, WindowWithoutMarkedControlsIsStillHeldToItsSize)
{
    ResizingWindow w;
    w.resize(200, 100);
    w.resizer.SetLayout(&w);
    EXPECT_TRUE(w.resizer.Records().empty());
    w.resize(150, 80);
    w.resizer.RedrawLayout();
    EXPECT_EQ(w.width(), 200);
    w.resizer.RedrawLayout();
    EXPECT_EQ(w.size(), QSize(200, 100));
}

TEST(CoolResize, DeletedControlIsPassedOver)
{
    Form f;
    f.window->resizer.SetLayout(f.window.get());
    delete f.stretch;
    f.window->resize(500, 300);
    f.window->resizer.RedrawLayout();
    EXPECT_EQ(f.right->geometry(), QRect(400, 10, 80, 20));
}

}  // namespace
}  // namespace ventrolla
