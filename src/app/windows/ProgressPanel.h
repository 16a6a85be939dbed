#pragma once
// The main window's one progress indicator: the frame `Frame1` with the bar
// `Picture2` growing inside the track `Picture1`. While it is shown, long
// loops report their progress here and the window's events run every 30 ms,
// so the window stays alive without repainting on every step.
//
// A loop that may be stopped (a long curve fit) shows the panel with a cancel
// button in the frame's top row. Then the user's input is not left for later
// but dropped, all but a click on that button and the Esc key, which ask the
// loop to stop.
//
// Work that needs no window (importing a file, hashing a recording) runs on a
// worker thread of its own (RunOnWorker) while the window's thread waits in
// an event loop: the window repaints and keeps its input gate, and the panel
// follows the worker's share.

#include <QElapsedTimer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <string_view>

class QGroupBox;
class QObject;
class QWidget;

namespace ventrolla {

class MyButton;

// What a worker and the window's thread share: how far the work has come
// (0..1) and whether the user asked it to stop.
struct WorkerProgress {
    std::atomic<double> share{0.0};
    std::atomic<bool> stop{false};
};

class ProgressPanel {
public:
    ProgressPanel(QGroupBox* frame, QWidget* track, QWidget* bar);
    ~ProgressPanel();

    // Shows the panel with a caption (already translated).
    void Show(const QString& caption);
    // Shows the panel with a caption and the cancel button (both translated).
    void ShowCancellable(const QString& caption, const QString& cancelCaption);
    // Sets the bar to a share (0..1) of the track and lets events run now and then.
    void Set(double share);
    void Hide();

    // The user pressed the cancel button or Esc since ShowCancellable.
    bool CancelRequested() const { return cancelRequested_; }

    // Runs `work` on a thread of its own and waits for it, the window's events
    // running meanwhile with the input gate of ShowCancellable. Work that
    // takes longer than `delayMs` shows the panel with `caption` and the
    // cancel button. Esc or the button set `stop` (the work should end soon);
    // the thread is joined before this returns. False when the user asked to
    // stop at any time before the end, even if the work finished: the caller
    // then leaves everything as it was.
    bool RunOnWorker(const QString& caption, const QString& cancelCaption, int delayMs,
                     const std::function<void(WorkerProgress&)>& work);

private:
    void Pump(bool force);
    void OpenGate();
    void CloseGate();

    QGroupBox* frame_;
    QWidget* track_;
    QWidget* bar_;
    MyButton* cancel_ = nullptr;
    std::unique_ptr<QObject> gate_;  // the input filter while a loop may be stopped
    bool cancelRequested_ = false;
    QElapsedTimer sincePump_;
};

}  // namespace ventrolla
