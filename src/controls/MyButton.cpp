#include "controls/MyButton.h"

#include "controls/ButtonFace.h"
#include "controls/InputCodes.h"

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

namespace ventrolla {

namespace {

constexpr int kMinimumSide = 10;     // 150 twips
constexpr int kOverTimerMs = 10;

bool IsEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

int MouseButtonsCode(Qt::MouseButtons buttons)
{
    int code = 0;
    if (buttons & Qt::LeftButton)
        code |= kMouseLeft;
    if (buttons & Qt::RightButton)
        code |= kMouseRight;
    if (buttons & Qt::MiddleButton)
        code |= kMouseMiddle;
    return code;
}

Qt::CursorShape PointerShape(int pointer)
{
    switch (pointer) {
    case 2: return Qt::CrossCursor;
    case 3: return Qt::IBeamCursor;
    case 5:
    case 15: return Qt::SizeAllCursor;
    case 6: return Qt::SizeBDiagCursor;
    case 7: return Qt::SizeVerCursor;
    case 8: return Qt::SizeFDiagCursor;
    case 9: return Qt::SizeHorCursor;
    case 10: return Qt::UpArrowCursor;
    case 11: return Qt::WaitCursor;
    case 12: return Qt::ForbiddenCursor;
    case 13: return Qt::BusyCursor;
    case 14: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
    }
}

}  // namespace

MyButton::MyButton(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(kMinimumSide, kMinimumSide);

    overTimer_ = new QTimer(this);
    overTimer_->setInterval(kOverTimerMs);
    connect(overTimer_, &QTimer::timeout, this, &MyButton::CheckPointerLeft);
    // Until a caption is set the button shows its own name.
    connect(this, &QObject::objectNameChanged, this, [this] {
        if (!caption_)
            Refresh();
    });
    Refresh();
}

MyButton::~MyButton() = default;

// --- properties -------------------------------------------------------------

QString MyButton::Caption() const { return caption_.value_or(objectName()); }

void MyButton::SetCaption(const QString& caption)
{
    caption_ = caption;
    Refresh();
}

bool MyButton::Enabled() const { return !testAttribute(Qt::WA_ForceDisabled); }

void MyButton::SetEnabled(bool enabled)
{
    setEnabled(enabled);
    Refresh();
}

QFont MyButton::Font() const { return font(); }

void MyButton::SetFont(const QFont& f)
{
    QFont own = font();
    own.setFamily(f.family());
    if (f.pointSizeF() > 0)
        own.setPointSizeF(f.pointSizeF());
    else if (f.pixelSize() > 0)
        own.setPixelSize(f.pixelSize());
    own.setBold(f.bold());
    own.setItalic(f.italic());
    own.setUnderline(f.underline());
    own.setStrikeOut(f.strikeOut());
    setFont(own);  // the font change redraws
}

QColor MyButton::ForeColor() const
{
    return foreColor_.value_or(palette().color(QPalette::Active, QPalette::ButtonText));
}

void MyButton::SetForeColor(const QColor& colour)
{
    foreColor_ = colour;
    Refresh();
}

QColor MyButton::BackColor() const
{
    return backColor_.value_or(palette().color(QPalette::Active, QPalette::Button));
}

void MyButton::SetBackColor(const QColor& colour)
{
    backColor_ = colour;
    Refresh();
}

QPixmap MyButton::Picture() const { return picture_; }

void MyButton::SetPicture(const QPixmap& picture)
{
    picture_ = picture;
    normalPicture_ = picture;
    if (pictureSize_ == kPictureSizeOwn && !picture.isNull()) {
        pictureWidth_ = picture.width();
        pictureHeight_ = picture.height();
    }
    Refresh();
}

QPixmap MyButton::PictureHover() const { return pictureHover_; }
void MyButton::SetPictureHover(const QPixmap& picture) { pictureHover_ = picture; }

int MyButton::PicturePosition() const { return picturePosition_; }

void MyButton::SetPicturePosition(int position)
{
    picturePosition_ = position;
    Refresh();
}

int MyButton::PictureSize() const { return pictureSize_; }

void MyButton::SetPictureSize(int size)
{
    pictureSize_ = size;
    switch (size) {
    case kPictureSize16:
        pictureWidth_ = pictureHeight_ = 16;
        break;
    case kPictureSize32:
        pictureWidth_ = pictureHeight_ = 32;
        break;
    case kPictureSizeOwn:
        pictureWidth_ = picture_.isNull() ? 32 : picture_.width();
        pictureHeight_ = picture_.isNull() ? 32 : picture_.height();
        break;
    default:
        break;
    }
    Refresh();
}

int MyButton::PictureWidth() const { return pictureWidth_; }

void MyButton::SetPictureWidth(int width)
{
    pictureWidth_ = width;
    Refresh();
}

int MyButton::PictureHeight() const { return pictureHeight_; }

void MyButton::SetPictureHeight(int height)
{
    pictureHeight_ = height;
    Refresh();
}

bool MyButton::Raised() const { return raised_; }
void MyButton::SetRaised(bool raised) { raised_ = raised; }

bool MyButton::BorderEdged() const { return borderEdged_; }

void MyButton::SetBorderEdged(bool edged)
{
    borderEdged_ = edged;
    Refresh();
}

bool MyButton::ShowFocusRect() const { return showFocusRect_; }

void MyButton::SetShowFocusRect(bool show)
{
    showFocusRect_ = show;
    Refresh();
}

bool MyButton::ShowBorderOnFocus() const { return showBorderOnFocus_; }

void MyButton::SetShowBorderOnFocus(bool show)
{
    showBorderOnFocus_ = show;
    Refresh();
}

QString MyButton::URL() const { return url_; }
void MyButton::SetURL(const QString& url) { url_ = url; }

int MyButton::MousePointer() const { return mousePointer_; }

void MyButton::SetMousePointer(int pointer)
{
    mousePointer_ = pointer;
    ApplyPointer();
}

QPixmap MyButton::MouseIcon() const { return mouseIcon_; }

void MyButton::SetMouseIcon(const QPixmap& icon)
{
    mouseIcon_ = icon;
    ApplyPointer();
}

bool MyButton::Default() const { return isDefault_; }

void MyButton::SetDefault(bool isDefault)
{
    isDefault_ = isDefault;
    UpdateShortcuts();
    Refresh();
}

bool MyButton::Cancel() const { return isCancel_; }

void MyButton::SetCancel(bool isCancel)
{
    isCancel_ = isCancel;
    UpdateShortcuts();
}

quintptr MyButton::hwnd() const { return static_cast<quintptr>(effectiveWinId()); }

QSize MyButton::sizeHint() const { return QSize(75, 25); }

void MyButton::ApplyPointer()
{
    if (mousePointer_ == kCustomPointer && !mouseIcon_.isNull())
        setCursor(QCursor(mouseIcon_));
    else if (mousePointer_ == 0 || mousePointer_ == kCustomPointer)
        unsetCursor();
    else
        setCursor(PointerShape(mousePointer_));
}

void MyButton::UpdateShortcuts()
{
    auto make = [this](QShortcut*& sc, bool wanted, QKeySequence key, int keyAscii) {
        if (wanted && !sc) {
            sc = new QShortcut(key, this, nullptr, nullptr, Qt::WindowShortcut);
            connect(sc, &QShortcut::activated, this, [this, keyAscii] { AccessKeyPress(keyAscii); });
        } else if (!wanted && sc) {
            delete sc;
            sc = nullptr;
        }
    };
    make(enterShortcut_, isDefault_, QKeySequence(Qt::Key_Return), kKeyEnter);
    make(keypadEnterShortcut_, isDefault_, QKeySequence(Qt::Key_Enter), kKeyEnter);
    make(escapeShortcut_, isCancel_, QKeySequence(Qt::Key_Escape), kKeyEscape);
}

// --- drawing ----------------------------------------------------------------

void MyButton::Refresh()
{
    const QPalette& pal = palette();
    ButtonFace face;
    face.size = size();
    face.dpiX = logicalDpiX();
    face.dpiY = logicalDpiY();
    face.caption = Caption();
    face.font = font();
    face.foreColor = ForeColor();
    face.backColor = BackColor();
    face.edges.buttonShadow = pal.color(QPalette::Active, QPalette::Dark);
    face.edges.highlight3D = pal.color(QPalette::Active, QPalette::Light);
    face.edges.light3D = pal.color(QPalette::Active, QPalette::Midlight);
    face.edges.darkShadow3D = pal.color(QPalette::Active, QPalette::Shadow);
    if (!picture_.isNull())
        face.picture = picture_.toImage();
    face.pictureWidth = pictureWidth_;
    face.pictureHeight = pictureHeight_;
    face.picturePosition = picturePosition_;
    face.lastPictureRect = pictureRect_;
    face.enabled = isEnabled();
    face.pressed = isPressed_;
    face.hover = isHover_;
    face.focus = hasFocus_;
    face.showFocusRect = showFocusRect_;
    face.borderEdged = borderEdged_;
    face.raised = raised_;
    face.showBorderOnFocus = showBorderOnFocus_;
    face.isDefault = isDefault_;

    PaintedFace painted = PaintButtonFace(face);
    image_ = std::move(painted.image);
    captionRect_ = painted.layout.captionRect;
    pictureRect_ = painted.layout.pictureRect;
    update();
}

void MyButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), image_);
}

void MyButton::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    Refresh();
}

void MyButton::changeEvent(QEvent* e)
{
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
        Refresh();
        break;
    default:
        break;
    }
    QWidget::changeEvent(e);
}

// --- clicks -----------------------------------------------------------------

void MyButton::RaiseClick()
{
    // A click handler may close or delete the window.
    QPointer<MyButton> self(this);
    emit Click();
    if (self)
        GoToURL();
}

void MyButton::GoToURL()
{
    if (url_.startsWith(QStringLiteral("mailto:")))
        QDesktopServices::openUrl(QUrl(url_));
    else if (!url_.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(url_));
}

void MyButton::AccessKeyPress(int keyAscii)
{
    if (isEnabled() && (keyAscii == kKeyEnter || keyAscii == kKeyEscape))
        RaiseClick();
}

// --- focus and keys ---------------------------------------------------------

void MyButton::focusInEvent(QFocusEvent* e)
{
    hasFocus_ = true;
    Refresh();
    QWidget::focusInEvent(e);
}

void MyButton::focusOutEvent(QFocusEvent* e)
{
    hasFocus_ = false;
    isPressed_ = false;
    // The key that went down here comes up elsewhere; forget it, or the next
    // key on this button would be taken for the same held key.
    keyHeld_ = false;
    Refresh();
    QWidget::focusOutEvent(e);
}

bool MyButton::event(QEvent* e)
{
    // The focused button handles its own Enter and Space, also when it or
    // another button of the window is the default button.
    if (e->type() == QEvent::ShortcutOverride) {
        auto* k = static_cast<QKeyEvent*>(e);
        const auto mods = k->modifiers() & ~Qt::KeypadModifier;
        if ((IsEnterKey(k->key()) || k->key() == Qt::Key_Space) && mods == Qt::NoModifier) {
            e->accept();
            return true;
        }
    }
    return QWidget::event(e);
}

void MyButton::keyPressEvent(QKeyEvent* e)
{
    const int code = VirtualKeyCode(e->key());
    const int shift = ShiftState(e->modifiers());
    QPointer<MyButton> self(this);
    if (!keyHeld_) {
        // Held from here on: a repeating key clicks only once.
        keyHeld_ = true;
        if (IsEnterKey(e->key())) {
            RaiseClick();
        } else if (e->key() == Qt::Key_Space) {
            isPressed_ = true;
            Refresh();
            RaiseClick();
        }
        if (!self)
            return;
    }
    emit KeyDown(code, shift);
    if (self && !e->text().isEmpty())
        emit KeyPress(e->text().at(0).unicode());
    e->accept();
}

void MyButton::keyReleaseEvent(QKeyEvent* e)
{
    if (e->isAutoRepeat())
        return;  // the key is still held
    if (e->key() == Qt::Key_Space) {
        isPressed_ = false;
        Refresh();
    }
    keyHeld_ = false;
    emit KeyUp(VirtualKeyCode(e->key()), ShiftState(e->modifiers()));
    e->accept();
}

// --- mouse ------------------------------------------------------------------

bool MyButton::Inside(QPointF pos) const
{
    return pos.x() >= 0 && pos.y() >= 0 && pos.x() < width() && pos.y() < height();
}

bool MyButton::PointerOverButton() const
{
    return QApplication::widgetAt(QCursor::pos()) == this;
}

void MyButton::MouseDownAt(Qt::MouseButton button, int shift, QPointF pos)
{
    lastButton_ = button;
    lastShift_ = shift;
    lastPos_ = pos;
    if (button != Qt::RightButton) {
        isPressed_ = true;
        Refresh();
    }
    emit MouseDown(MouseButtonCode(button), shift, pos.x(), pos.y());
}

void MyButton::mousePressEvent(QMouseEvent* e)
{
    MouseDownAt(e->button(), ShiftState(e->modifiers()), e->position());
}

void MyButton::mouseDoubleClickEvent(QMouseEvent*)
{
    // The second press of a double click counts as a press again, so the
    // release that follows clicks once more. The mouse stays with the button
    // until that release (the press itself grabs it).
    MouseDownAt(lastButton_, lastShift_, lastPos_);
}

void MyButton::mouseMoveEvent(QMouseEvent* e)
{
    const int shift = ShiftState(e->modifiers());
    lastShift_ = shift;
    if (Inside(e->position()) && !isHover_) {
        overTimer_->start();
        isHover_ = true;
        if (!pictureHover_.isNull())
            picture_ = pictureHover_;
        emit MouseIn(shift);
        Refresh();
    }
    emit MouseMove(MouseButtonsCode(e->buttons()), shift, e->position().x(), e->position().y());
}

void MyButton::CheckPointerLeft()
{
    if (PointerOverButton())
        return;
    overTimer_->stop();
    isHover_ = false;
    picture_ = normalPicture_;
    QPointer<MyButton> self(this);
    emit MouseOut(lastShift_);
    if (!self)
        return;
    Refresh();
    if (isPressed_) {
        // Shown released while away; still pressed when the mouse comes back.
        isPressed_ = false;
        Refresh();
        isPressed_ = true;
    }
}

void MyButton::mouseReleaseEvent(QMouseEvent* e)
{
    isPressed_ = false;
    const int shift = ShiftState(e->modifiers());
    QPointer<MyButton> self(this);
    if (e->button() != Qt::RightButton) {
        Refresh();
        if (Inside(e->position()))
            RaiseClick();
    }
    if (self)
        emit MouseUp(MouseButtonCode(e->button()), shift, e->position().x(), e->position().y());
}

}  // namespace ventrolla
