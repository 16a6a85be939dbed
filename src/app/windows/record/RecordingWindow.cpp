#include "app/windows/record/RecordingWindow.h"

#include "app/capture/Capture.h"
#include "app/capture/SoundSystemExit.h"
#include "app/windows/Messages.h"
#include "app/windows/Questions.h"
#include "app/windows/record/RecordingSetup.h"
#include "app/windows/record/SaveRecordingDialog.h"
#include "audio/AudioTexts.h"
#include "controls/PictureBox.h"
#include "controls/TranslateForm.h"
#include "i18n/Trans.h"

#include <QAudioDevice>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMediaDevices>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace ventrolla {

namespace {

constexpr int kMeterHeight = 18;
// The trace holds enough samples to place the view on a pulse even at idle
// speed with one pulse a revolution (800 rev/min: 75 ms between pulses).
constexpr size_t kTraceHistory = 8192;
// The meter's peak tick stays this long; the clipping warning at least this long.
constexpr qint64 kPeakHoldMs = 1500;
constexpr qint64 kClipHoldMs = 2000;
// Pulse positions are store indices: the stream's first sample is index 44.
constexpr uint64_t kFirstStoreIndex = 44;

QString Localized(std::string_view czech)
{
    return QString::fromStdString(LocalizeText(czech));
}

// What to try when an input cannot be found or started, under the message.
constexpr std::string_view kInputHint =
    "Zkontrolujte, že je vstup připojený a zvukový server běží, a vyberte vstup znovu ze seznamu. "
    "Seznam vstupů se obnovuje sám, když systém vstup přidá nebo odebere.";
constexpr std::string_view kStopQuestion = "Nahrávání běží. Zastavit je a zavřít okno?";

// The message of a failed start with what to try under it.
QString WithInputHint(const QString& message)
{
    return message + "\n\n" + Localized(kInputHint);
}

bool SameLimits(const DetectorSettings& a, const DetectorSettings& b)
{
    return a.peak == b.peak && a.rest == b.rest && a.restSamples == b.restSamples && a.ttl == b.ttl &&
           a.invert == b.invert && a.pulsesPerRev == b.pulsesPerRev;
}

RecordingInputs& OverriddenInputs()
{
    static RecordingInputs inputs;
    return inputs;
}

}  // namespace

void OverrideRecordingInputs(RecordingInputs inputs)
{
    OverriddenInputs() = std::move(inputs);
}

RecordingInputs SystemRecordingInputs()
{
    if (OverriddenInputs().open)
        return OverriddenInputs();
    RecordingInputs inputs;
    inputs.devices = [] { return InputDevices(); };
    inputs.channels = [](const std::string& id) {
        const std::optional<QAudioDevice> device = FindInputDevice(id);
        return device ? std::max(1, device->maximumChannelCount()) : 1;
    };
    inputs.open = [](const std::string& id, int channels) -> std::unique_ptr<AudioInput> {
        const std::optional<QAudioDevice> device = FindInputDevice(id);
        if (!device)
            return nullptr;
        return std::make_unique<QtAudioInput>(*device, channels);
    };
    return inputs;
}

RecordingWindow::RecordingWindow(RecordingInputs inputs, std::function<AnalysisInputs()> limits, QWidget* parent)
    : QWidget(parent, Qt::Window),
      inputs_(std::move(inputs)),
      limits_(std::move(limits)),
      trace_(kTraceWidth, kTraceHeight),
      meter_(kTraceWidth, kMeterHeight),
      traceRenderer_(kTraceWidth, kTraceHeight),
      meterRenderer_(kTraceWidth, kMeterHeight)
{
    setObjectName("frmrecord");
    setWindowTitle("Nahrávání");
    setAttribute(Qt::WA_DeleteOnClose);

    auto* layout = new QVBoxLayout(this);
    auto* choices = new QGridLayout;
    choices->addWidget(new QLabel("Vstup:", this), 0, 0);
    device_ = new QComboBox(this);
    device_->setObjectName("cmbinput");
    choices->addWidget(device_, 0, 1, 1, 3);
    choices->addWidget(new QLabel("Kanál:", this), 1, 0);
    channel_ = new QComboBox(this);
    channel_->setObjectName("cmbchannel");
    choices->addWidget(channel_, 1, 1);
    choices->addWidget(new QLabel("Nejdelší doba v sekundách:", this), 1, 2, Qt::AlignRight);
    maxSeconds_ = new QSpinBox(this);
    maxSeconds_->setObjectName("spnmaxseconds");
    maxSeconds_->setRange(1, kLongestRecordingSeconds);
    choices->addWidget(maxSeconds_, 1, 3);
    choices->addWidget(new QLabel("Soubor: ", this), 2, 0);
    path_ = new QLabel(this);
    path_->setObjectName("lblpath");
    choices->addWidget(path_, 2, 1, 1, 3);
    choices->setColumnStretch(1, 1);
    layout->addLayout(choices);

    auto* levelFrame = new QGroupBox("[ Úroveň ]", this);
    auto* levelRow = new QHBoxLayout(levelFrame);
    meterBox_ = new PictureBox(&meter_, 0, levelFrame);
    meterBox_->setObjectName("pctlevel");
    meterBox_->setFixedSize(kTraceWidth, kMeterHeight);
    levelRow->addWidget(meterBox_);
    layout->addWidget(levelFrame);

    auto* signalFrame = new QGroupBox("[ Signal ]", this);
    auto* signalColumn = new QVBoxLayout(signalFrame);
    traceBox_ = new PictureBox(&trace_, 2, signalFrame);
    traceBox_->setObjectName("pcttrace");
    traceBox_->setFixedSize(kTraceWidth + 4, kTraceHeight + 4);
    signalColumn->addWidget(traceBox_);
    layout->addWidget(signalFrame);

    auto* readouts = new QHBoxLayout;
    speed_ = new QLabel(this);
    speed_->setObjectName("lblspeed");
    QFont big = speed_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    speed_->setFont(big);
    elapsed_ = new QLabel(this);
    elapsed_->setObjectName("lblelapsed");
    elapsed_->setFont(big);
    // The clipping warning between the readouts, its place kept while it is hidden.
    clipping_ = new QLabel(QString::fromUtf8(kLiveClipping.data(), static_cast<int>(kLiveClipping.size())), this);
    clipping_->setObjectName("lblclipping");
    clipping_->setFont(big);
    clipping_->setStyleSheet("QLabel { color: #f00000; }");
    clipping_->setAlignment(Qt::AlignCenter);
    QSizePolicy keepPlace = clipping_->sizePolicy();
    keepPlace.setRetainSizeWhenHidden(true);
    clipping_->setSizePolicy(keepPlace);
    readouts->addWidget(speed_, 1);
    readouts->addWidget(clipping_, 1);
    readouts->addWidget(elapsed_, 1);
    elapsed_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addLayout(readouts);

    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton("Start", this);
    start_->setObjectName("cmdstart");
    stop_ = new QPushButton("Stop", this);
    stop_->setObjectName("cmdstop");
    buttons->addStretch(1);
    buttons->addWidget(start_);
    buttons->addWidget(stop_);
    layout->addLayout(buttons);

    TranslateForm(this);

    const RecordingChoices stored = LoadRecordingChoices();
    maxSeconds_->setValue(stored.maxSeconds);
    FillDevices();
    const int channelIndex = channel_->findData(stored.channel);
    if (channelIndex >= 0)
        channel_->setCurrentIndex(channelIndex);
    connect(device_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { FillChannels(); });
    connect(start_, &QPushButton::clicked, this, [this] { StartRecording(); });
    connect(stop_, &QPushButton::clicked, this, [this] { StopRecording(); });

    // The system's inputs come and go (a sound server restarted, a USB card
    // plugged in): the list follows them while nothing records.
    NoteSoundSystemUsed();
    auto* media = new QMediaDevices(this);
    connect(media, &QMediaDevices::audioInputsChanged, this, [this] { InputsChanged(); });
    // Ctrl+W (and Esc, keyPressEvent) close the window; a recording is
    // stopped first, when the user agrees.
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this);
    connect(closeKey, &QShortcut::activated, this, [this] { RequestClose(); });

    frameTimer_.setInterval(kFrameMs);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, [this] { RefreshLive(); });

    ApplyLimits(true);
    traceRenderer_.Draw(trace_, nullptr, 0);
    meterRenderer_.Draw(meter_, 0.0f, 0.0f, false);
    clipping_->setVisible(false);
    speed_->setText(QString::fromStdString(SpeedReadout(0)));
    elapsed_->setText(QString::fromStdString(ElapsedReadout(0)));
    UpdateStates();
}

RecordingWindow::~RecordingWindow()
{
    frameTimer_.stop();
    if (capture_ && capture_->IsRecording()) {
        Message ignored;
        capture_->Stop(ignored);
    }
}

void RecordingWindow::FillDevices()
{
    const std::string storedId = LoadRecordingChoices().device;
    const std::vector<InputDeviceInfo> devices = inputs_.devices ? inputs_.devices() : std::vector<InputDeviceInfo>{};
    device_->clear();
    int chosen = -1;
    int fallback = 0;
    for (const InputDeviceInfo& d : devices) {
        device_->addItem(QString::fromStdString(d.description.empty() ? d.id : d.description), QString::fromStdString(d.id));
        const int index = device_->count() - 1;
        // The input chosen last time when it is still there, else the default.
        if (!storedId.empty() && d.id == storedId && chosen < 0)
            chosen = index;
        if (d.isDefault && fallback == 0)
            fallback = index;
    }
    device_->setCurrentIndex(chosen >= 0 ? chosen : fallback);
    FillChannels();
}

void RecordingWindow::InputsChanged()
{
    if (IsRecording() || finishing_)
        return;
    const QVariant chosen = device_->currentData();
    {
        const QSignalBlocker quiet(device_);
        FillDevices();
        // The input chosen stays chosen while it is there.
        if (const int index = device_->findData(chosen); index >= 0)
            device_->setCurrentIndex(index);
    }
    FillChannels();
}

void RecordingWindow::RequestClose()
{
    if (IsRecording() && !finishing_) {
        if (AskYesNo(this, Localized(kStopQuestion)))
            StopRecording();
        return;
    }
    close();
}

void RecordingWindow::FillChannels()
{
    const int before = channel_->currentData().isValid() ? channel_->currentData().toInt() : 1;
    const std::string id = device_->currentData().toString().toStdString();
    const int count = device_->count() > 0 && inputs_.channels ? std::clamp(inputs_.channels(id), 1, 32) : 1;
    channel_->clear();
    for (int c = 1; c <= count; ++c)
        channel_->addItem(QString::number(c), c);
    channel_->setCurrentIndex(std::clamp(before, 1, count) - 1);
    UpdateStates();
}

bool RecordingWindow::IsRecording() const
{
    return capture_ && capture_->IsRecording();
}

void RecordingWindow::UpdateStates()
{
    const bool recording = IsRecording();
    device_->setEnabled(!recording && device_->count() > 0);
    channel_->setEnabled(!recording && channel_->count() > 1);
    maxSeconds_->setEnabled(!recording);
    start_->setEnabled(!recording && device_->count() > 0);
    stop_->setEnabled(recording);
}

void RecordingWindow::ApplyLimits(bool force)
{
    if (!limits_)
        return;
    const std::optional<DetectorSettings> detector = LiveDetectorSettings(limits_());
    // Limits the analysis would refuse leave the last good ones in force.
    if (!detector || (!force && limitsValid_ && SameLimits(*detector, shown_)))
        return;
    shown_ = *detector;
    limitsValid_ = true;
    traceRenderer_.SetLimits(shown_);
    traceShownFrom_ = ~uint64_t{0};  // the lines moved: the trace is drawn again
    if (capture_)
        capture_->SetDetectorSettings(shown_);
}

bool RecordingWindow::StartRecording()
{
    if (IsRecording() || finishing_ || device_->count() == 0) {
        if (device_->count() == 0)
            ShowMessage(this, MessageIcon::Error, Localized(kNoInputDevices));
        return false;
    }
    std::string_view limitMessage;
    const std::optional<DetectorSettings> detector =
        limits_ ? LiveDetectorSettings(limits_(), &limitMessage) : std::optional<DetectorSettings>(DetectorSettings{});
    if (!detector) {
        ShowMessage(this, MessageIcon::Error, Localized(limitMessage));
        return false;
    }
    const std::string path =
        AskRecordingPath(this, ProposedRecordingPath(QFile::encodeName(QDir::homePath()).toStdString(),
                                                     QDateTime::currentDateTime()));
    if (path.empty())
        return false;

    const std::string id = device_->currentData().toString().toStdString();
    const int channel = std::max(1, channel_->currentData().toInt());
    const int offered = inputs_.channels ? std::max(1, inputs_.channels(id)) : 1;
    // A stereo input is opened as stereo, so the chosen channel is not mixed with the other.
    std::unique_ptr<AudioInput> input = inputs_.open ? inputs_.open(id, std::max(channel, std::min(offered, 2))) : nullptr;
    if (!input) {
        ShowMessage(this, MessageIcon::Error,
                    WithInputHint(Localized(kDeviceNotFound) + ": " + device_->currentText()));
        FillDevices();
        return false;
    }

    auto capture = std::make_unique<Capture>(std::move(input));
    CaptureSettings settings;
    settings.path = path;
    settings.channel = channel;
    settings.maxSeconds = maxSeconds_->value();
    settings.detector = *detector;
    shown_ = *detector;
    limitsValid_ = true;
    traceRenderer_.SetLimits(shown_);
    Message error;
    if (!capture->Start(settings, error)) {
        QString message = QString::fromStdString(error.Shown(LocalizeText));
        if (capture->StartFailed() == StartFailure::Device)
            message = WithInputHint(message);
        ShowMessage(this, MessageIcon::Error, message);
        InputsChanged();
        return false;
    }
    capture_ = std::move(capture);
    connect(capture_.get(), &Capture::stopped, this, [this] { StoppedBySelf(); });
    StoreRecordingChoices({id, channel, maxSeconds_->value()});

    path_->setText(QFile::decodeName(path.c_str()));
    traceShownFrom_ = ~uint64_t{0};
    held_ = 0;
    heldSince_.start();
    clipSince_.invalidate();
    frameTimer_.start();
    UpdateStates();
    RefreshLive();
    return true;
}

void RecordingWindow::RefreshLive()
{
    if (!IsRecording())
        return;
    ApplyLimits(false);

    // The level: the peak since the last frame, the held peak, the clipping warning.
    const LevelReading level = capture_->TakeLevel();
    if (level.peak >= held_ || !heldSince_.isValid() || heldSince_.elapsed() > kPeakHoldMs) {
        held_ = level.peak;
        heldSince_.start();
    }
    if (level.clipped)
        clipSince_.start();
    const bool clipShown = clipSince_.isValid() && clipSince_.elapsed() < kClipHoldMs;
    if (meterRenderer_.Draw(meter_, level.peak, held_, clipShown))
        meterBox_->Refresh();
    if (clipping_->isHidden() == clipShown)
        clipping_->setVisible(clipShown);

    // The trace: drawn only when the part shown moved on.
    const uint64_t written = capture_->SamplesWritten();
    if (written > 0) {
        const std::vector<LivePulse>& pulses = capture_->Detector().Pulses();
        pulseSamples_.clear();
        const uint64_t oldest = written > kTraceHistory ? written - kTraceHistory : 0;
        for (size_t i = pulses.size(); i-- > 0;) {
            if (pulses[i].pos < kFirstStoreIndex + oldest)
                break;
            pulseSamples_.push_back(pulses[i].pos - kFirstStoreIndex);
        }
        std::reverse(pulseSamples_.begin(), pulseSamples_.end());
        const size_t count = static_cast<size_t>(std::min<uint64_t>(written, kTraceHistory));
        const size_t start = LiveTraceStart(count, written - 1, pulseSamples_.data(), pulseSamples_.size(), kTraceWidth);
        const uint64_t from = written - count + start;
        if (from != traceShownFrom_) {
            samples_ = capture_->Trace(count);
            traceRenderer_.Draw(trace_, samples_.data() + start, samples_.size() - start);
            traceBox_->Refresh();
            traceShownFrom_ = from;
            ++traceFrames_;
        }
    }

    const QString speed = QString::fromStdString(SpeedReadout(capture_->CurrentRpm()));
    if (speed_->text() != speed)
        speed_->setText(speed);
    const QString elapsed = QString::fromStdString(ElapsedReadout(capture_->ElapsedSeconds()));
    if (elapsed_->text() != elapsed)
        elapsed_->setText(elapsed);
}

void RecordingWindow::StopRecording()
{
    if (!IsRecording() || finishing_)
        return;
    Message error;
    const bool ok = capture_->Stop(error);
    Finish(ok ? Message() : error, true);
}

void RecordingWindow::StoppedBySelf()
{
    if (!capture_ || finishing_)
        return;
    // The maximum length is the ordinary end of a recording; a full disk or
    // a lost device is an error. Either way the file keeps what was captured.
    Finish(capture_->StopMessage(), capture_->Reason() != StopReason::MaximumLength);
}

void RecordingWindow::Finish(const Message& message, bool error)
{
    finishing_ = true;
    frameTimer_.stop();
    const std::string path = capture_->Path();
    const bool kept = capture_->SamplesWritten() > 0 && QFileInfo(QFile::decodeName(path.c_str())).isFile();
    // Called from the capture's own signal: it goes once that has returned.
    capture_.release()->deleteLater();
    UpdateStates();
    if (!message.empty())
        ShowMessage(this, error ? MessageIcon::Error : MessageIcon::Information,
                    QString::fromStdString(message.Shown(LocalizeText)));
    if (kept)
        emit recorded(QFile::decodeName(path.c_str()));
    close();
}

// Esc as a dialog takes it: when no control of the window used it.
void RecordingWindow::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        RequestClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RecordingWindow::closeEvent(QCloseEvent* event)
{
    // Closing the window while it records is the Stop button.
    if (IsRecording() && !finishing_) {
        Message error;
        const bool ok = capture_->Stop(error);
        finishing_ = true;
        Finish(ok ? Message() : error, true);
    }
    event->accept();
}

}  // namespace ventrolla
