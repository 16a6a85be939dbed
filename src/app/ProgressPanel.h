#pragma once
// The main window's one progress indicator: the frame `Frame1` with the bar
// `Picture2` growing inside the track `Picture1`. While it is shown, long
// loops report their progress here and the window's events run every 30 ms,
// so the window stays alive without repainting on every step.

#include <QElapsedTimer>
#include <QString>

#include <string_view>

class QGroupBox;
class QWidget;

namespace ventrolla {

class ProgressPanel {
public:
    ProgressPanel(QGroupBox* frame, QWidget* track, QWidget* bar);

    // Shows the panel with a caption (already translated).
    void Show(const QString& caption);
    // Sets the bar to a share (0..1) of the track and lets events run now and then.
    void Set(double share);
    void Hide();

private:
    void Pump(bool force);

    QGroupBox* frame_;
    QWidget* track_;
    QWidget* bar_;
    QElapsedTimer sincePump_;
};

}  // namespace ventrolla
