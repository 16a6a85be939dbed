// A window with flat buttons in their looks, for a person to look at.
//
//   controls_button_demo                 show the window
//   controls_button_demo --save DIR      also save DIR/buttons_window.png (the
//                                        window) and DIR/buttons_states.png (every
//                                        look: normal, hover, pressed, focus,
//                                        disabled for each border style)
//   controls_button_demo --save DIR --quit   save and leave
#include "controls/ButtonFace.h"
#include "controls/CoolResize.h"
#include "controls/MyButton.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTimer>

#include <cstdio>

using ventrolla::MyButton;

namespace {

// Draws the icon into a transparent pixmap, so only the disc and arrow cover the button. The
// circle is inset by 2 px to keep its 1 px antialiased outline inside the pixmap. The white
// triangle's points are fractions of the size: for 32 they are (11.2, 9.6), (23.04, 16) and (11.2,
// 22.4), a right-pointing arrow inside the disc.
QPixmap MakeIcon(QColor colour, int size = 32)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colour);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setBrush(Qt::white);
    QPainterPath arrow;
    arrow.moveTo(size * 0.35, size * 0.3);
    arrow.lineTo(size * 0.72, size * 0.5);
    arrow.lineTo(size * 0.35, size * 0.7);
    arrow.closeSubpath();
    p.drawPath(arrow);
    return pm;
}

// Holds a fixed sheet of MyButton children, each set up with a different mix of border style,
// picture, colours, font or enabled state, and a CoolResize that is given the whole window.
class DemoWindow : public QWidget {
public:
    DemoWindow()
    {
        setWindowTitle(QStringLiteral("MyButton"));
        resize(560, 330);
        // Every button is a child of the window, so Qt deletes it with the window. The pointer is
        // returned so each caller can chain its own setters on one line.
        auto add = [this](const char* caption, QRect g) {
            auto* b = new MyButton(this);
            b->setGeometry(g);
            b->SetCaption(QString::fromUtf8(caption));
            return b;
        };
        add("Plochý", {10, 10, 120, 30});
        add("Raised", {140, 10, 120, 30})->SetRaised(true);
        add("BorderEdged", {270, 10, 120, 30})->SetBorderEdged(true);
        auto* def = add("Default", {400, 10, 120, 30});
        def->SetDefault(true);
        def->SetRaised(true);
        auto* off = add("Zakázáno", {10, 50, 120, 30});
        off->SetEnabled(false);
        auto* offPic = add("Zakázáno", {140, 50, 120, 44});
        offPic->SetPicture(MakeIcon(QColor(0, 120, 215)));
        offPic->SetEnabled(false);
        auto* edgedOff = add("Edged off", {270, 50, 120, 30});
        edgedOff->SetBorderEdged(true);
        edgedOff->SetEnabled(false);
        auto* url = add("&Web (URL)", {400, 50, 120, 30});
        url->SetURL(QStringLiteral("https://example.com"));
        url->SetRaised(true);

        // The loop's index i doubles as the value passed to SetPicturePosition, so these captions
        // must stay in the order 0 to 3. Buttons 0 and 3 get 70 px of height and buttons 1 and 2
        // get 48. Stepping x by 135 places four 125 px buttons between x = 10 and 535.
        const char* names[] = {"Nad (0)", "Vlevo (1)", "Vpravo (2)", "Pod (3)"};
        for (int i = 0; i < 4; ++i) {
            auto* b = add(names[i], {10 + i * 135, 105, 125, i == 0 || i == 3 ? 70 : 48});
            b->SetPicture(MakeIcon(QColor(200, 60 + i * 40, 40)));
            b->SetPictureHover(MakeIcon(QColor(40, 180, 60)));
            b->SetPicturePosition(i);
            b->SetRaised(true);
        }
        auto* small = add("Malý", {10, 185, 100, 36});
        small->SetPicture(MakeIcon(QColor(120, 0, 160)));
        small->SetPictureSize(0);
        small->SetBorderEdged(true);
        auto* wrap = add("Uložit digitální vzorek a graf do souboru", {120, 185, 110, 60});
        wrap->SetRaised(true);
        auto* colours = add("Barvy", {240, 185, 100, 36});
        colours->SetForeColor(QColor(255, 255, 255));
        colours->SetBackColor(QColor(0, 90, 160));
        auto* bold = add("Tučně", {350, 185, 100, 36});
        QFont f = bold->Font();
        f.setBold(true);
        f.setPointSize(10);
        bold->SetFont(f);
        // The same text is both the caption and the widget's "Tag" dynamic property, which is set
        // through QObject::setProperty rather than a MyButton setter.
        auto* stretch = add("\\H\\B: roste s oknem", {10, 260, 540, 30});
        stretch->setProperty("Tag", QStringLiteral("\\H\\B"));
        stretch->SetBorderEdged(true);
        // Runs only after every button exists, so the resizer is handed the finished window;
        // resizeEvent then calls RedrawLayout on each resize.
        resizer_.SetLayout(this);
    }

protected:
    void resizeEvent(QResizeEvent*) override { resizer_.RedrawLayout(); }

private:
    ventrolla::CoolResize resizer_;
};

// Every look of the face, one row per border style.
QImage StateSheet(const QFont& font, const QPalette& pal)
{
    // The sheet is 90 + 5 × 118 = 680 px wide and 20 + 5 × 58 = 310 px high. A 20 px strip on top
    // holds the column titles, and the 90 px on the left holds the row titles.
    const int w = 110, h = 34, gapX = 8, gapY = 24, left = 90;
    const char* columns[] = {"normal", "hover", "pressed", "focus", "disabled"};
    const char* rows[] = {"flat", "Raised", "Edged", "Default", "Raised+pic"};
    QImage sheet(left + 5 * (w + gapX), 20 + 5 * (h + gapY), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(pal.color(QPalette::Window));
    QPainter p(&sheet);
    p.setFont(font);
    for (int c = 0; c < 5; ++c)
        p.drawText(left + c * (w + gapX), 14, QString::fromLatin1(columns[c]));
    for (int r = 0; r < 5; ++r) {
        const int y = 20 + r * (h + gapY) + 4;
        p.drawText(4, y + h / 2 + 4, QString::fromLatin1(rows[r]));
        for (int c = 0; c < 5; ++c) {
            // Every cell gets a new face, so no state carries over from the cell before. The
            // pressed column also sets hover, which matches a button being pressed while the
            // pointer is over it. Only the last row sets a picture, 24 × 24.
            ventrolla::ButtonFace face;
            face.size = QSize(w, h);
            face.caption = QStringLiteral("Analyzovat");
            face.font = font;
            face.foreColor = pal.color(QPalette::ButtonText);
            face.backColor = pal.color(QPalette::Button);
            face.edges = {pal.color(QPalette::Dark), pal.color(QPalette::Light), pal.color(QPalette::Midlight),
                          pal.color(QPalette::Shadow)};
            face.raised = r == 1 || r == 3 || r == 4;
            face.borderEdged = r == 2;
            face.isDefault = r == 3;
            if (r == 4) {
                face.picture = MakeIcon(QColor(0, 120, 215), 24).toImage();
                face.pictureWidth = face.pictureHeight = 24;
            }
            face.hover = c == 1 || c == 2;
            face.pressed = c == 2;
            face.focus = c == 3;
            face.enabled = c != 4;
            p.drawImage(left + c * (w + gapX), y, ventrolla::PaintButtonFace(face).image);
        }
    }
    return sheet;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The two Tahoma files are loaded from a fixed folder. If they are missing, QFont falls back
    // to another family, which is why the line printed below reports the family that QFontInfo
    // actually resolved.
    const QString fonts = QStringLiteral("/usr/share/wine/fonts/");
    QFontDatabase::addApplicationFont(fonts + QStringLiteral("tahoma.ttf"));
    QFontDatabase::addApplicationFont(fonts + QStringLiteral("tahomabd.ttf"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    QApplication::setFont(font);

    QString saveDir;
    bool quit = false;
    // "--save" takes effect only when a directory follows it. "--quit" has an effect only together
    // with "--save", because quitting happens inside the save timer.
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == QLatin1String("--save") && i + 1 < argc)
            saveDir = QString::fromLocal8Bit(argv[++i]);
        else if (a == QLatin1String("--quit"))
            quit = true;
    }

    DemoWindow window;
    window.show();
    const QFontInfo shown(font);
    std::printf("font: %s %.1f pt\n", qPrintable(shown.family()), shown.pointSizeF());
    std::fflush(stdout);
    if (!saveDir.isEmpty()) {
        // The 300 ms single shot leaves the event loop time to show and lay out the window before
        // it is grabbed. The lambda captures by reference, which holds because window, font and
        // saveDir live until exec returns.
        QTimer::singleShot(300, &window, [&] {
            QDir().mkpath(saveDir);
            window.grab().save(saveDir + QStringLiteral("/buttons_window.png"));
            StateSheet(font, window.palette()).save(saveDir + QStringLiteral("/buttons_states.png"));
            std::printf("saved in %s\n", qPrintable(saveDir));
            if (quit)
                QApplication::quit();
        });
    }
    return QApplication::exec();
}
