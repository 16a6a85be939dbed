// The recording window driven offscreen with a test's own input (no sound
// server), the live pictures' renderers, and the import from the menu: the
// recording or the imported file ends in the main window exactly as a file
// the open command opened.

#include "SoundFixtures.h"

#include "analysis/SignalLimits.h"
#include "app/capture/AudioInput.h"
#include "app/windows/FileDialog.h"
#include "app/windows/Messages.h"
#include "app/windows/Questions.h"
#include "app/windows/main/MainWindow.h"
#include "app/windows/record/RecordingSetup.h"
#include "app/windows/record/RecordingWindow.h"
#include "app/windows/record/SaveRecordingDialog.h"
#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "draw/LiveSignalView.h"
#include "draw/SignalView.h"
#include "i18n/Trans.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"
#include "support/OffscreenApp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QMediaDevices>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

namespace ventrolla {
namespace {

using test::TempDir;

// An input the test feeds by hand, 16-bit at 44,100 Hz.
class FakeInput : public AudioInput {
public:
    explicit FakeInput(int channels) { format_.channels = channels; }
    bool Start(DataFn onData, LostFn onLost, std::string&) override
    {
        onData_ = std::move(onData);
        onLost_ = std::move(onLost);
        return true;
    }
    void Stop() override { stopped_ = true; }
    InputFormat Format() const override { return format_; }

    void Push(const std::vector<int16_t>& frames)
    {
        if (!stopped_ && onData_)
            onData_(reinterpret_cast<const char*>(frames.data()), frames.size() * sizeof(int16_t));
    }
    void Lose() { onLost_(); }
    bool Stopped() const { return stopped_; }

private:
    InputFormat format_;
    DataFn onData_;
    LostFn onLost_;
    bool stopped_ = false;
};

// `seconds` of pulses at `rpm` with two pulses a revolution (a spike of a few
// samples at 70 % of full scale on a quiet line), in channel `channel` of `channels`.
std::vector<int16_t> PulseTrain(double seconds, double rpm, int channel = 1, int channels = 1, double amplitude = 0.7)
{
    const size_t n = static_cast<size_t>(seconds * kInternalRate);
    const double spacing = kInternalRate * 60.0 / (rpm * 2.0);
    std::vector<int16_t> out(n * static_cast<size_t>(channels), 0);
    for (double at = 100; at + 4 < static_cast<double>(n); at += spacing)
        for (int k = 0; k < 4; ++k)
            out[(static_cast<size_t>(at) + static_cast<size_t>(k)) * static_cast<size_t>(channels) +
                static_cast<size_t>(channel - 1)] = static_cast<int16_t>(amplitude * 32767);
    return out;
}

// One application for all tests, with settings in a folder of their own.
void EnsureApplication()
{
    static const bool once = [] {
        test::UsePrivateSettings();
        test::EnsureOffscreenApp(test::AppKind::Widgets, "recording_window_tests");
        return true;
    }();
    (void)once;
}

// The live pictures draw without a window, but on the application's pictures.
class LiveSignalView : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }
};

struct ShownMessage {
    MessageIcon icon;
    std::string text;
};

// The loaded message of the recording window and the import, in Czech.
constexpr std::string_view kRecordingLoaded = "Záznam byl načten.";

class RecordingWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureApplication(); }

    void SetUp() override
    {
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla").clear();
        Translator().ResourceFolder = VENTROLLA_LANGUAGE_DIR;
        Translator().SetLanguage("");
        SetMessagePresenter([this](QWidget*, MessageIcon icon, const QString& text) {
            messages_.push_back({icon, text.toStdString()});
        });
        SetSavePathPresenter([this](const std::string& proposed) {
            proposals_.push_back(proposed);
            return target_;
        });
        RecordingInputs inputs;
        // The default input is not the first one listed.
        inputs.devices = [] {
            return std::vector<InputDeviceInfo>{{"usb", "USB Audio", false}, {"builtin", "Built-in", true}};
        };
        inputs.channels = [](const std::string& id) { return id == "usb" ? 2 : 1; };
        inputs.open = [this](const std::string& id, int channels) -> std::unique_ptr<AudioInput> {
            opened_.push_back({id, channels});
            auto input = std::make_unique<FakeInput>(channels);
            input_ = input.get();
            return input;
        };
        OverrideRecordingInputs(inputs);
        target_ = dir_.File("take.wav");
    }

    void TearDown() override
    {
        OverrideRecordingInputs({});
        SetSavePathPresenter({});
        SetMessagePresenter({});
        SetFileDialogPresenter({});
        Translator().SetLanguage("");
    }

    // The recording window the main window's menu opened.
    RecordingWindow* OpenFromMenu(MainWindow& w)
    {
        QAction* action = w.findChild<QAction*>("mnurecord");
        EXPECT_NE(action, nullptr);
        if (action)
            action->trigger();
        return w.findChild<RecordingWindow*>();
    }

    template <typename T>
    static T* Child(QWidget* window, const char* name)
    {
        T* c = window->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    bool Said(std::string_view text) const
    {
        for (const ShownMessage& m : messages_)
            if (m.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    static void Settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    TempDir dir_;
    std::string target_;
    std::vector<ShownMessage> messages_;
    std::vector<std::string> proposals_;
    std::vector<std::pair<std::string, int>> opened_;
    FakeInput* input_ = nullptr;
};

TEST_F(RecordingWindowTest, OffersTheInputsWithTheDefaultChosenAndKeepsTheChoice)
{
    MeasurementState state;
    MainWindow w(state);
    {
        RecordingWindow* r = OpenFromMenu(w);
        ASSERT_NE(r, nullptr);
        auto* device = Child<QComboBox>(r, "cmbinput");
        auto* channel = Child<QComboBox>(r, "cmbchannel");
        ASSERT_EQ(device->count(), 2);
        EXPECT_EQ(device->currentText().toStdString(), "Built-in");
        EXPECT_FALSE(channel->isEnabled()) << "a mono input has one channel";

        device->setCurrentIndex(0);
        ASSERT_EQ(channel->count(), 2);
        EXPECT_TRUE(channel->isEnabled());
        channel->setCurrentIndex(1);
        Child<QSpinBox>(r, "spnmaxseconds")->setValue(45);
        ASSERT_TRUE(r->StartRecording());
        // A stereo input is opened as stereo and the right channel is taken.
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_[0], (std::pair<std::string, int>{"usb", 2}));
        input_->Push(PulseTrain(0.2, 3000, 2, 2));
        r->StopRecording();
        Settle();
    }
    EXPECT_EQ(w.findChild<RecordingWindow*>(), nullptr) << "Stop closes the window";

    // The path was asked once, proposed in the home folder from the date.
    ASSERT_EQ(proposals_.size(), 1u);
    const std::string home = QDir::homePath().toStdString();
    EXPECT_EQ(proposals_[0].rfind(home + "/ventrolla-", 0), 0u) << proposals_[0];

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "Ventrolla", "Ventrolla");
    EXPECT_EQ(settings.value("Recording/Device").toString().toStdString(), "usb");
    EXPECT_EQ(settings.value("Recording/Channel").toInt(), 2);

    // The next window starts with the choice kept.
    RecordingWindow* again = OpenFromMenu(w);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Child<QComboBox>(again, "cmbinput")->currentText().toStdString(), "USB Audio");
    EXPECT_EQ(Child<QComboBox>(again, "cmbchannel")->currentText().toStdString(), "2");
    EXPECT_EQ(Child<QSpinBox>(again, "spnmaxseconds")->value(), 45);
    again->close();
    Settle();
}

TEST_F(RecordingWindowTest, ShowsTheLiveSpeedLevelAndTraceAndStopOpensTheRecording)
{
    MeasurementState state;
    MainWindow w(state);
    RecordingWindow* r = OpenFromMenu(w);
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(r->StartRecording());
    ASSERT_NE(input_, nullptr);

    // 1 s at 3000 rev/min in buffers of 20 ms, a frame every 40 ms.
    const std::vector<int16_t> train = PulseTrain(1.0, 3000);
    const size_t buffer = 882;
    for (size_t at = 0; at < train.size(); at += buffer) {
        input_->Push(std::vector<int16_t>(train.begin() + static_cast<std::ptrdiff_t>(at),
                                          train.begin() + static_cast<std::ptrdiff_t>(std::min(train.size(), at + buffer))));
        if ((at / buffer) % 2 == 1)
            r->RefreshLive();
    }
    r->RefreshLive();
    EXPECT_EQ(Child<QLabel>(r, "lblspeed")->text().toStdString(), "Otáčky: 3000 ot/min");
    EXPECT_EQ(Child<QLabel>(r, "lblelapsed")->text().toStdString(), "Čas: 1.0 s");
    EXPECT_FALSE(Child<QLabel>(r, "lblclipping")->isVisible());

    // The trace stands on a pulse in column 24, over the limit lines of the
    // main window's limits (40 and 20 about the zero line).
    const Picture& trace = r->TracePicture();
    const int h = RecordingWindow::kTraceHeight;
    const int pulseRow = LiveTraceRow(Pcm16ToInternal(static_cast<int16_t>(0.7 * 32767)), h);
    EXPECT_EQ(trace.PixelAt(24, pulseRow), Rgb(0, 0, 0));
    EXPECT_EQ(trace.PixelAt(300, LiveTraceRow(128 - 40, h)), kLivePeakLimitColor);
    EXPECT_EQ(trace.PixelAt(300, LiveTraceRow(128 + 40, h)), kLivePeakLimitColor);
    EXPECT_EQ(trace.PixelAt(300, LiveTraceRow(128 - 20, h)), kLiveRestLimitColor);

    // Nothing new: the trace is not drawn again.
    const int frames = r->TraceFrames();
    r->RefreshLive();
    EXPECT_EQ(r->TraceFrames(), frames);

    // New limits in the main window move the lines while it records.
    w.findChild<QLineEdit*>("txtspicka")->setText("60");
    input_->Push(PulseTrain(0.04, 3000));
    r->RefreshLive();
    EXPECT_EQ(r->TracePicture().PixelAt(300, LiveTraceRow(128 - 60, h)), kLivePeakLimitColor);

    // A clipping input lights the warning.
    input_->Push(PulseTrain(0.04, 3000, 1, 1, 1.0));
    r->RefreshLive();
    EXPECT_TRUE(Child<QLabel>(r, "lblclipping")->isVisible());

    r->StopRecording();
    Settle();
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened);
    EXPECT_EQ(state.recordingPath, std::filesystem::absolute(target_).string());
    EXPECT_TRUE(Said(kRecordingLoaded));
    const size_t samples = state.sampleStore.size() - kWavHeaderBytes;
    EXPECT_NEAR(static_cast<double>(samples), 1.08 * kInternalRate, 2.0);
}

TEST_F(RecordingWindowTest, AStopBySelfTellsWhyAndKeepsTheFileOpened)
{
    struct Case {
        const char* name;
        std::string_view reason;
        MessageIcon icon;
        bool lose;  // else the maximum length of 1 s is reached
    };
    const Case cases[] = {
        {"maximum length", kMaximumLengthReached, MessageIcon::Information, false},
        {"lost device", kDeviceLost, MessageIcon::Error, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages_.clear();
        target_ = dir_.File(std::string(c.name) + ".wav");
        MeasurementState state;
        MainWindow w(state);
        RecordingWindow* r = OpenFromMenu(w);
        ASSERT_NE(r, nullptr);
        Child<QSpinBox>(r, "spnmaxseconds")->setValue(1);
        ASSERT_TRUE(r->StartRecording());
        input_->Push(PulseTrain(c.lose ? 0.5 : 1.5, 3000));
        if (c.lose)
            input_->Lose();
        Settle();
        EXPECT_EQ(w.findChild<RecordingWindow*>(), nullptr);
        ASSERT_FALSE(messages_.empty());
        EXPECT_EQ(messages_[0].icon, c.icon);
        EXPECT_NE(messages_[0].text.find(c.reason), std::string::npos) << messages_[0].text;
        EXPECT_NE(messages_[0].text.find(target_), std::string::npos) << messages_[0].text;

        const LoadedRecording loaded = LoadRecording(target_);
        ASSERT_EQ(loaded.status, LoadStatus::Loaded) << loaded.message;
        EXPECT_EQ(loaded.sampleStore.size() - kWavHeaderBytes, c.lose ? 22050u : 44100u);
        EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened);
    }
}

// The folder of a recording may hold the stop message's own phrases and
// quotes: the message names it byte for byte in every language, with the
// head and the reasons translated around it.
TEST_F(RecordingWindowTest, AStopMessageShowsAPathHoldingItsOwnPhrasesWhole)
{
    const std::string folder =
        dir_.File(std::string(kDeviceLost) + "\": " + std::string(kRecordingKept) + " \"" + std::string(kRecordingStopped));
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    for (const char* code : {"EN", "SK"}) {
        SCOPED_TRACE(code);
        messages_.clear();
        target_ = folder + "/" + code + ".wav";
        MeasurementState state;
        MainWindow w(state);
        Translator().SetLanguage(code);
        RecordingWindow* r = OpenFromMenu(w);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(r->StartRecording());
        input_->Push(PulseTrain(0.5, 3000));
        input_->Lose();
        Settle();
        ASSERT_FALSE(messages_.empty());
        EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
        EXPECT_EQ(messages_[0].text, LocalizeText(kRecordingStopped) + " \"" + target_ + "\": " +
                                         LocalizeText(kDeviceLost) + "; " + LocalizeText(kRecordingKept));
        EXPECT_NE(LocalizeText(kDeviceLost), std::string(kDeviceLost));
    }
}

TEST_F(RecordingWindowTest, RefusesToStartOnLimitsTheAnalysisWouldRefuse)
{
    MeasurementState state;
    MainWindow w(state);
    w.findChild<QLineEdit*>("txtspicka")->setText("10");  // not above the rest limit 20
    RecordingWindow* r = OpenFromMenu(w);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->StartRecording());
    EXPECT_TRUE(Said(LimitMessage(LimitError::PeakNotAboveRest)));
    EXPECT_TRUE(proposals_.empty()) << "no file is asked for";
    EXPECT_TRUE(opened_.empty());
    r->close();
    Settle();
}

TEST_F(RecordingWindowTest, ImportTakesAnyRateAsTheOpenCommandTakesARecording)
{
    test::PulseRun run;
    run.seconds = 1.0;
    const std::string flac = dir_.File("phone.flac");
    ASSERT_TRUE(test::WriteSound(flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2,
                                 test::Interleave({test::Noise(48000, 0.001f, 3), run.Render(48000)})));
    MeasurementState state;
    MainWindow w(state);
    SetFileDialogPresenter([&] { return flac; });
    w.findChild<QAction*>("mnuimport")->trigger();
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened);
    EXPECT_EQ(state.recordingPath, flac);
    EXPECT_EQ(state.sampleStore.size(), kWavHeaderBytes + 44100u);
    EXPECT_TRUE(Said(kRecordingLoaded));

    // A file it cannot read: the reason naming the file, in the window's
    // language; the recording open before stays.
    messages_.clear();
    Translator().SetLanguage("EN");
    const std::string bad = dir_.File("notes.flac");
    test::WriteBytes(bad, {'n', 'o', 't', ' ', 's', 'o', 'u', 'n', 'd'});
    w.ImportSoundFile(bad);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0].icon, MessageIcon::Error);
    EXPECT_EQ(messages_[0].text.rfind(LocalizeText(kCannotImportFile) + " \"" + bad + "\"", 0), 0u) << messages_[0].text;
    EXPECT_NE(LocalizeText(kCannotImportFile), std::string(kCannotImportFile));
    EXPECT_EQ(state.recordingPath, flac);
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened);

    // A file cut short opens with what it holds, and the window says so.
    messages_.clear();
    Translator().SetLanguage("");
    const std::string cut = dir_.File("cut.flac");
    run.seconds = 4.0;
    ASSERT_TRUE(test::WriteSound(cut, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, run.Render(44100)));
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    w.ImportSoundFile(cut);
    EXPECT_EQ(state.recordingPath, cut);
    EXPECT_TRUE(Said(kRecordingLoaded));
    EXPECT_TRUE(Said(std::string(kImportedPartly) + " \"" + cut + "\": "));
}

// The import reads and converts on a worker while the window waits with the
// progress panel: Esc there stops it and leaves the window as it was; the
// file is taken when it is not stopped.
TEST_F(RecordingWindowTest, EscStopsAnImportAndLeavesTheWindowAsItWas)
{
    test::PulseRun run;
    run.seconds = 1.0;
    const std::string first = dir_.File("first.flac");
    ASSERT_TRUE(test::WriteSound(first, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, run.Render(44100)));
    run.seconds = 3.0;
    const std::string second = dir_.File("second.flac");
    ASSERT_TRUE(test::WriteSound(second, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2,
                                 test::Interleave({test::Noise(3 * 48000, 0.001f, 3), run.Render(48000)})));
    MeasurementState state;
    MainWindow w(state);
    w.ImportSoundFile(first);
    ASSERT_EQ(state.recordingPath, first);
    const std::vector<uint8_t> before = state.sampleStore;
    messages_.clear();

    // The key waits in the queue until the window waits for the worker.
    QCoreApplication::postEvent(&w, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    w.ImportSoundFile(second);
    EXPECT_EQ(state.recordingPath, first);
    EXPECT_EQ(state.sampleStore, before);
    EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened);
    EXPECT_TRUE(messages_.empty()) << messages_.front().text;
    EXPECT_FALSE(w.IsBusy());
    EXPECT_TRUE(w.findChild<QWidget*>("Frame1")->isHidden()) << "the progress panel is gone";

    // Not stopped: the same file is taken, the channel with the pulses.
    w.ImportSoundFile(second);
    EXPECT_EQ(state.recordingPath, second);
    EXPECT_EQ(state.sampleStore.size(), kWavHeaderBytes + 3 * 44100u);
    EXPECT_TRUE(Said(kRecordingLoaded));
}

// Esc and Ctrl+W close the window; while it records they ask first, and a
// "no" keeps recording.
TEST_F(RecordingWindowTest, EscAndCtrlWCloseTheWindowAskingWhileItRecords)
{
    MeasurementState state;
    MainWindow w(state);
    std::vector<std::string> asked;
    bool answer = false;
    SetQuestionPresenter([&](const QString& text) {
        asked.push_back(text.toStdString());
        return answer;
    });
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::CTRL | Qt::Key_W)}) {
        SCOPED_TRACE(key.toString().toStdString());
        RecordingWindow* r = OpenFromMenu(w);
        ASSERT_NE(r, nullptr);
        r->show();
        QApplication::setActiveWindow(r);
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        ASSERT_TRUE(r->StartRecording());
        input_->Push(PulseTrain(0.2, 3000));
        answer = false;
        QTest::keySequence(r, key);
        EXPECT_EQ(asked.size(), 1u);
        EXPECT_TRUE(r->IsRecording()) << "\"no\" goes on recording";
        answer = true;
        QTest::keySequence(r, key);
        Settle();
        EXPECT_EQ(w.findChild<RecordingWindow*>(), nullptr) << "stopped and closed";
        EXPECT_EQ(w.CurrentPhase(), MainWindow::Phase::Opened) << "the recording was opened";
        asked.clear();

        // Not recording: closed without a question.
        r = OpenFromMenu(w);
        ASSERT_NE(r, nullptr);
        r->show();
        QApplication::setActiveWindow(r);
        ASSERT_TRUE(QTest::qWaitForWindowActive(r));
        QTest::keySequence(r, key);
        Settle();
        EXPECT_EQ(w.findChild<RecordingWindow*>(), nullptr);
        EXPECT_TRUE(asked.empty());
    }
    SetQuestionPresenter({});
}

// The list follows the system's inputs (a sound server restarted, a card
// plugged in) and keeps the one chosen; a failed start says what to try.
TEST_F(RecordingWindowTest, TheInputListFollowsTheSystemAndAFailedStartSaysWhatToTry)
{
    std::vector<InputDeviceInfo> devices = {{"usb", "USB Audio", false}, {"builtin", "Built-in", true}};
    RecordingInputs inputs;
    inputs.devices = [&] { return devices; };
    inputs.channels = [](const std::string&) { return 1; };
    inputs.open = [&](const std::string& id, int) -> std::unique_ptr<AudioInput> {
        for (const InputDeviceInfo& d : devices)
            if (d.id == id)
                return std::make_unique<FakeInput>(1);
        return nullptr;
    };
    OverrideRecordingInputs(inputs);
    MeasurementState state;
    MainWindow w(state);
    RecordingWindow* r = OpenFromMenu(w);
    ASSERT_NE(r, nullptr);
    auto* device = Child<QComboBox>(r, "cmbinput");
    device->setCurrentIndex(0);
    ASSERT_EQ(device->currentText().toStdString(), "USB Audio");

    devices = {{"hdmi", "HDMI", false}, {"usb", "USB Audio", false}, {"builtin", "Built-in", true}};
    auto* media = r->findChild<QMediaDevices*>();
    ASSERT_NE(media, nullptr);
    emit media->audioInputsChanged();
    EXPECT_EQ(device->count(), 3);
    EXPECT_EQ(device->currentText().toStdString(), "USB Audio") << "the chosen input stays chosen";

    // The input went away before the list heard of it: the message says what to try.
    devices = {{"builtin", "Built-in", true}};
    EXPECT_FALSE(r->StartRecording());
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].text.find("zvukový server"), std::string::npos) << messages_[0].text;
    EXPECT_EQ(device->count(), 1) << "the list taken again";
    r->close();
    Settle();
}

// --- The plain parts and the renderers ---

TEST(RecordingSetup, ProposesAFileNamedByTheDateInTheHomeFolder)
{
    const QDateTime at(QDate(2026, 12, 13), QTime(5, 20, 41));
    EXPECT_EQ(ProposedRecordingPath("/home/jan", at), "/home/jan/ventrolla-2026-12-13-0520.wav");
    EXPECT_EQ(ProposedRecordingPath("/home/jan/", at), "/home/jan/ventrolla-2026-12-13-0520.wav");
}

TEST_F(LiveSignalView, LimitLinesStandWhereTheSignalViewPlacesThem)
{
    struct Case {
        const char* name;
        SignalSettings signal;
    };
    const Case cases[] = {
        {"alternating", {"40", "20", "60", false, false}},
        {"TTL", {"90", "30", "60", true, false}},
        {"TTL inverted", {"100", "7", "60", true, true}},
        {"limits at the edge", {"128", "1", "60", false, false}},
    };
    const int h = RecordingWindow::kTraceHeight;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisInputs inputs;
        inputs.signal = c.signal;
        const std::optional<DetectorSettings> detector = LiveDetectorSettings(inputs);
        ASSERT_TRUE(detector.has_value());
        // The signal view's bars, with the view's top at 0 and the trace's height.
        const LimitBarPlacement bars = PlaceLimitBars(c.signal, 0.0, h * Picture::kTwipsPerPixel);
        const LiveLimitRows rows = PlaceLiveLimits(*detector, h);
        const auto row = [](double top) { return static_cast<int>(std::lround((top - 30.0) / Picture::kTwipsPerPixel)); };
        const std::pair<std::optional<int>, std::pair<bool, double>> lines[] = {
            {rows.peak, {bars.hilimitVisible, bars.hilimitTop}},
            {rows.rest, {bars.lolimitVisible, bars.lolimitTop}},
            {rows.peakMirrored, {bars.hilimit2Visible, bars.hilimit2Top}},
            {rows.restMirrored, {bars.lolimit2Visible, bars.lolimit2Top}},
        };
        for (const auto& [live, bar] : lines) {
            const auto& [visible, top] = bar;
            if (visible && row(top) >= 0 && row(top) < h) {
                ASSERT_TRUE(live.has_value());
                EXPECT_NEAR(*live, row(top), 1);
            } else {
                EXPECT_FALSE(live.has_value() && visible);
            }
        }
        LiveTraceRenderer renderer(100, h);
        renderer.SetLimits(*detector);
        Picture target;
        // A short trace, so the lines show right of it.
        const std::vector<uint8_t> quiet(10, 128);
        renderer.Draw(target, quiet.data(), quiet.size());
        if (rows.peak) {
            EXPECT_EQ(target.PixelAt(50, *rows.peak), kLivePeakLimitColor);
        }
        if (rows.rest) {
            EXPECT_EQ(target.PixelAt(50, *rows.rest), kLiveRestLimitColor);
        }
        // The background is drawn once for these limits, not once a frame.
        renderer.SetLimits(*detector);
        renderer.Draw(target, quiet.data(), quiet.size());
        EXPECT_EQ(renderer.BackgroundBuilds(), 1);
    }
}

TEST_F(LiveSignalView, TheTraceStandsOnTheLatestPulseItHoldsWhole)
{
    // The trace holds stream samples 1000 .. 1999; the view is 300 wide.
    struct Case {
        const char* name;
        std::vector<uint64_t> pulses;
        size_t start;
    };
    const Case cases[] = {
        {"no pulse: the latest samples", {}, 700},
        {"a pulse in column 24", {1500}, 476},
        {"the latest pulse not yet whole: the one before", {1300, 1900}, 276},
        {"a pulse too early for column 24", {1010}, 700},
        {"a pulse after the trace's end is ignored", {1400, 2100}, 376},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveTraceStart(1000, 1999, c.pulses.data(), c.pulses.size(), 300), c.start) << c.name;
    EXPECT_EQ(LiveTraceStart(100, 99, nullptr, 0, 300), 0u) << "fewer samples than columns";
}

TEST_F(LiveSignalView, TheMeterRunsFromSixtyDecibelsDownToFullScaleAndLightsTheClipLamp)
{
    LevelMeterRenderer meter(214, 18);
    const int scale = 214 - LevelMeterRenderer::kLampWidth - 2;
    EXPECT_EQ(meter.BarPixels(0.0f), 0);
    EXPECT_EQ(meter.BarPixels(0.001f), 0);
    EXPECT_EQ(meter.BarPixels(1.0f), scale);
    EXPECT_EQ(meter.BarPixels(std::pow(10.0f, -30.0f / 20.0f)), scale / 2);
    Picture target;
    EXPECT_TRUE(meter.Draw(target, 0.5f, 0.5f, false));
    EXPECT_FALSE(meter.Draw(target, 0.5f, 0.5f, false)) << "an unchanged meter is not drawn again";
    const QRgb lampOff = target.PixelAt(210, 9);
    EXPECT_TRUE(meter.Draw(target, 0.5f, 0.5f, true));
    EXPECT_NE(target.PixelAt(210, 9), lampOff);
}

}  // namespace
}  // namespace ventrolla

