#pragma once
// The recording window ("Soubor → Nahrávat…"): the input and its channel, the
// longest time, Start and Stop; while it records, the input level with the
// clipping warning, the live trace with the main window's limit lines, the
// engine speed of the pulses found on the fly, and the time recorded.
//
// The capture does the work (app/capture); the window asks where the file
// goes, shows the capture's readings 25 times a second and, once the
// recording has ended, hands the file to the main window to be opened.

#include "analysis/Analysis.h"
#include "app/capture/AudioInput.h"
#include "app/capture/QtAudioInput.h"
#include "draw/LiveSignalView.h"
#include "draw/Picture.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace ventrolla {

class Capture;
class PictureBox;

// Where the window's inputs come from: the sound card's (SystemRecordingInputs)
// or a test's.
struct RecordingInputs {
    std::function<std::vector<InputDeviceInfo>()> devices;
    // The channels the input with this id offers (1 when unknown).
    std::function<int(const std::string& id)> channels;
    // The input with this id, delivering `channels` channels; nothing when it is gone.
    std::function<std::unique_ptr<AudioInput>(const std::string& id, int channels)> open;
};
// The sound card's inputs, or the ones a test set in their place.
RecordingInputs SystemRecordingInputs();
// Tests put their own inputs in place of the sound card's; empty restores them.
void OverrideRecordingInputs(RecordingInputs inputs);

class RecordingWindow : public QWidget {
    Q_OBJECT
public:
    // `limits` gives the main window's limits and pulses per revolution; the
    // live view follows them while it records.
    RecordingWindow(RecordingInputs inputs, std::function<AnalysisInputs()> limits, QWidget* parent = nullptr);
    ~RecordingWindow() override;

    // Start: checks the limits, asks for the file once and starts the
    // capture. False when it did not start (a message told why, or the
    // dialog was cancelled).
    bool StartRecording();
    // Stop: finishes the file, closes the window and hands the file on.
    void StopRecording();
    // One frame of the live view (the 40 ms timer's step).
    void RefreshLive();

    bool IsRecording() const;
    // Frames in which the trace was drawn anew.
    int TraceFrames() const { return traceFrames_; }
    const Picture& TracePicture() const { return trace_; }
    const Picture& MeterPicture() const { return meter_; }

    static constexpr int kFrameMs = 40;
    static constexpr int kTraceWidth = 600;
    // The signal view's height, so the limit lines stand as they stand there.
    static constexpr int kTraceHeight = 177;

signals:
    // A finished recording, to be opened as the open command opens a file.
    void recorded(const QString& path);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FillDevices();
    // The system's list of inputs changed: the list again, the chosen one kept.
    void InputsChanged();
    // Esc, Ctrl+W: closes; while recording, asks and stops first.
    void RequestClose();
    void FillChannels();
    void UpdateStates();
    void StoppedBySelf();
    // Ends the recording: the message (if any), the file handed on, the window closed.
    void Finish(const Message& message, bool error);
    void ApplyLimits(bool force);

    RecordingInputs inputs_;
    std::function<AnalysisInputs()> limits_;
    std::unique_ptr<Capture> capture_;
    DetectorSettings shown_;
    bool limitsValid_ = false;
    bool finishing_ = false;

    Picture trace_;
    Picture meter_;
    LiveTraceRenderer traceRenderer_;
    LevelMeterRenderer meterRenderer_;
    uint64_t traceShownFrom_ = ~uint64_t{0};
    int traceFrames_ = 0;
    float held_ = 0;
    QElapsedTimer heldSince_;
    QElapsedTimer clipSince_;
    std::vector<uint64_t> pulseSamples_;
    std::vector<uint8_t> samples_;

    QTimer frameTimer_;
    QComboBox* device_ = nullptr;
    QComboBox* channel_ = nullptr;
    QSpinBox* maxSeconds_ = nullptr;
    QLabel* path_ = nullptr;
    QLabel* clipping_ = nullptr;
    QLabel* elapsed_ = nullptr;
    QLabel* speed_ = nullptr;
    PictureBox* meterBox_ = nullptr;
    PictureBox* traceBox_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
};

}  // namespace ventrolla
