#include "app/windows/ProgressPanel.h"

#include "app/windows/Twips.h"
#include "controls/MyButton.h"
#include "draw/ProgramFonts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <thread>

namespace ventrolla {

namespace {

constexpr qint64 kPumpIntervalMs = 30;

// While a loop that may be stopped runs: Esc asks it to stop, the cancel
// button takes its mouse events, every other input to a widget is dropped.
class InputGate : public QObject {
public:
    InputGate(QWidget* cancel, bool* requested) : cancel_(cancel), requested_(requested) {}

    bool eventFilter(QObject* target, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                *requested_ = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            // The window hands mouse events on to the widget under the pointer;
            // only there is it known which widget that is.
            if (target->isWindowType())
                return false;
            return target != cancel_;
        default:
            return false;
        }
    }

private:
    QWidget* cancel_;
    bool* requested_;
};

}  // namespace

ProgressPanel::ProgressPanel(QGroupBox* frame, QWidget* track, QWidget* bar) : frame_(frame), track_(track), bar_(bar)
{
    cancel_ = new MyButton(frame_);
    cancel_->setObjectName("Frame1Cancel");
    cancel_->SetCaption(QString::fromUtf8("Zrušit"));  // the window's translation finds it too
    cancel_->SetBorderEdged(true);
    cancel_->SetFont(StandardFont());
    cancel_->setGeometry(frame_->width() - Px(1320), 0, Px(1200), Px(255));
    cancel_->hide();
    QObject::connect(cancel_, &MyButton::Click, cancel_, [this] { cancelRequested_ = true; });
}

ProgressPanel::~ProgressPanel()
{
    if (gate_)
        QCoreApplication::instance()->removeEventFilter(gate_.get());
}

void ProgressPanel::Show(const QString& caption)
{
    frame_->setTitle(caption);
    bar_->resize(0, bar_->height());
    frame_->show();
    frame_->raise();
    Pump(true);
}

void ProgressPanel::ShowCancellable(const QString& caption, const QString& cancelCaption)
{
    cancelRequested_ = false;
    cancel_->SetCaption(cancelCaption);
    cancel_->show();
    cancel_->raise();
    OpenGate();
    Show(caption);
}

void ProgressPanel::OpenGate()
{
    if (!gate_) {
        gate_ = std::make_unique<InputGate>(cancel_, &cancelRequested_);
        QCoreApplication::instance()->installEventFilter(gate_.get());
    }
}

void ProgressPanel::CloseGate()
{
    if (gate_) {
        QCoreApplication::instance()->removeEventFilter(gate_.get());
        gate_.reset();
    }
}

bool ProgressPanel::RunOnWorker(const QString& caption, const QString& cancelCaption, int delayMs,
                                const std::function<void(WorkerProgress&)>& work)
{
    WorkerProgress shared;
    std::atomic<bool> finished{false};
    cancelRequested_ = false;
    OpenGate();  // Esc counts from the start, before the panel shows
    bool shown = false;
    if (delayMs <= 0) {
        ShowCancellable(caption, cancelCaption);
        shown = true;
    }
    std::thread worker([&] {
        work(shared);
        finished = true;
    });
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    QTimer tick;
    tick.setInterval(static_cast<int>(kPumpIntervalMs / 2));
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (cancelRequested_)
            shared.stop = true;
        if (finished) {
            loop.quit();
            return;
        }
        if (!shown && clock.elapsed() >= delayMs) {
            ShowCancellable(caption, cancelCaption);
            shown = true;
        }
        if (shown) {
            const int width = static_cast<int>(track_->width() * std::clamp(shared.share.load(), 0.0, 1.0));
            if (width != bar_->width())
                bar_->resize(width, bar_->height());
        }
    });
    tick.start();
    loop.exec();
    worker.join();
    const bool stopped = cancelRequested_;
    if (shown)
        Hide();
    else
        CloseGate();
    return !stopped;
}

void ProgressPanel::Set(double share)
{
    if (!std::isfinite(share))
        return;
    const int width = static_cast<int>(track_->width() * std::clamp(share, 0.0, 1.0));
    if (width != bar_->width())
        bar_->resize(width, bar_->height());
    Pump(false);
}

void ProgressPanel::Hide()
{
    CloseGate();
    cancel_->hide();
    frame_->hide();
}

void ProgressPanel::Pump(bool force)
{
    if (!force && sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs)
        return;
    sincePump_.restart();
    // Without the gate, input events are left for later: the window has
    // disabled what must not run meanwhile, and a click must not start a
    // second long loop. With it, input runs through the gate now.
    QCoreApplication::processEvents(gate_ ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ventrolla
