#include "app/ProgressPanel.h"

#include <QCoreApplication>
#include <QGroupBox>

#include <algorithm>
#include <cmath>

namespace ventrolla {

namespace {
constexpr qint64 kPumpIntervalMs = 30;
}

ProgressPanel::ProgressPanel(QGroupBox* frame, QWidget* track, QWidget* bar) : frame_(frame), track_(track), bar_(bar)
{
}

void ProgressPanel::Show(const QString& caption)
{
    frame_->setTitle(caption);
    bar_->resize(0, bar_->height());
    frame_->show();
    frame_->raise();
    Pump(true);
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
    frame_->hide();
}

void ProgressPanel::Pump(bool force)
{
    if (!force && sincePump_.isValid() && sincePump_.elapsed() < kPumpIntervalMs)
        return;
    sincePump_.restart();
    // Input events are left for later: the window has disabled what must not
    // run meanwhile, and a click must not start a second long loop.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ventrolla
