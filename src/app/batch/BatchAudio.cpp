/*
 * Runs the batch commands that bring a signal in: import converts an audio file into the WAV the
 * open command takes, devices lists the sound inputs, record captures from the sound card while
 * printing live lines, and analyse --import hooks into the analyse command. Each command reads its
 * arguments through a CommandLine started past the command word and returns 0, 1, 2 or 64, as the
 * help text describes. Recording first makes sure a Qt application object exists. It then keeps
 * signal handlers installed for the whole capture and runs a local event loop until the capture
 * stops or a signal arrives.
 */
#include "app/batch/BatchAudio.h"

#include "analysis/SignalLimits.h"
#include "app/batch/BatchSupport.h"
#include "app/batch/CommandLine.h"
#include "app/capture/Capture.h"
#include "app/capture/QtAudioInput.h"
#include "audio/AudioImport.h"
#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "i18n/Trans.h"
#include "measurement/FileIo.h"
#include "measurement/Numeric.h"
#include "measurement/RecordingLoader.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <ostream>

namespace ventrolla {

const char* const kAudioHelp =
    R"(
Getting the signal in:
  ventrolla import IN OUT.wav [--channel N]
                    convert any audio file libsndfile reads (WAV of any
                    format, FLAC, Ogg Vorbis, MP3 ...; 8000 Hz or more) into
                    a 44,100 Hz 16-bit mono WAV the open command takes; the
                    channel is N (from 1), or the one with the stronger pulse
                    signal
  ventrolla analyse IN --import [--channel N] [options]
                    import IN that way (in memory) and analyse it
  ventrolla record OUT.wav --seconds N [--device NAME] [--channel N]
                   [--peak TEXT] [--rest TEXT] [--samples TEXT] [--ppr TEXT]
                   [--ttl] [--invert]
                    record N seconds from the sound card (NAME: a device id,
                    e.g. a PulseAudio source name, or its description; the
                    default input without it) into a 44,100 Hz 16-bit WAV;
                    every half second a line on stderr shows the elapsed
                    time, the level and the engine speed from the pulses
                    found with the limits given; at the end stdout gets
                    "Pulses: COUNT". Ctrl+C ends the recording early and
                    keeps it, as do SIGTERM, a hang-up, a closed pipe and
                    the other signals that would end the program; N is at
                    most 3600 (an hour, the longest recording that opens).
  ventrolla devices list the sound inputs: id, tab, description (the
                    default input first, marked with "*" after a tab)

  import, analyse --import and record exit with 1 when a file cannot be read
  or written (a full disk or a lost device keeps the recording made so far),
  2 when the file's kind or content cannot be imported, the device is not
  found or cannot start, or the limits are rejected.
)";

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFile = 1;
constexpr int kExitRejected = 2;
constexpr int kExitUsage = 64;

// Only one to three decimal digits pass, so std::stoi can neither throw nor overflow. "0" parses
// but fails the final test, and "1000" is refused by its length. Note that `channel` is written
// even when the result is false.
bool ParseChannel(const std::string& text, int& channel)
{
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 3)
        return false;
    channel = std::stoi(text);
    return channel >= 1;
}

// --channel N: a channel number from 1.
ArgumentRule ChannelRule(int& channel, bool* given = nullptr)
{
    // The rule captures `channel` by reference and the `given` pointer by value, so whatever they
    // name must outlive the parse. The flag is set only after a valid number has been stored.
    return [&channel, given](const std::string& value) {
        if (!ParseChannel(value, channel))
            return std::string("--channel needs a channel number from 1");
        if (given != nullptr)
            *given = true;
        return std::string();
    };
}

int RunImport(const std::vector<std::string>& args, std::ostream& err)
{
    std::vector<std::string> files;
    ImportOptions options;
    CommandLine line;
    line.Value("--channel", ChannelRule(options.channel));
    line.plain = [&files](const std::string& argument) {
        files.push_back(argument);
        return std::string();
    };
    // Index 2 skips the program name and the command word; every plain argument is collected in
    // order as a file.
    if (const std::string problem = line.Parse(args, 2); !problem.empty()) {
        err << UsageLine(problem);
        return kExitUsage;
    }
    // The first file is the source and the second the output; any other count is a usage error
    // (64).
    if (files.size() != 2) {
        err << UsageLine("import needs the file to import and the WAV file to write");
        return kExitUsage;
    }
    const ImportedAudio imported = ImportAudio(files[0], options);
    if (imported.status != ImportStatus::Imported) {
        err << Shown(imported.message) << '\n';
        // An unreadable input is a file error (1); any other failure to import, such as the kind
        // or the content, is a rejection (2).
        return imported.status == ImportStatus::Unreadable ? kExitFile : kExitRejected;
    }
    // A warning is printed but does not change the status; only the write below decides between 0
    // and 1.
    if (!imported.warning.empty())
        err << Shown(imported.warning) << '\n';
    // The file imported is the one the output may not replace.
    TakeRecordingPath(files[0]);
    Message error;
    if (!WriteFileSafely(files[1], imported.wav, error)) {
        err << Shown(error) << '\n';
        return kExitFile;
    }
    return kExitOk;
}

// Qt Multimedia needs an application object; without a window a core one will do.
void StartEventLoop()
{
    // A Qt application must already exist before the devices are queried or the event loop runs;
    // an existing one, for example from the window, is reused.
    if (!QCoreApplication::instance()) {
        // Qt keeps references to argc and argv, so they are static and stay valid as long as the
        // application object lives, which is until the program ends.
        static int argc = 1;
        static char name[] = "ventrolla";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = new QCoreApplication(argc, argv);
        (void)app;
    }
}

int RunDevices(std::ostream& out, std::ostream& err)
{
    StartEventLoop();
    const std::vector<InputDeviceInfo> devices = InputDevices();
    // With no inputs a message goes to stderr, stdout stays empty, and the status is still 0.
    if (devices.empty())
        err << LocalizeText(kNoInputDevices) << '\n';
    for (const InputDeviceInfo& d : devices)
        out << d.id << '\t' << d.description << (d.isDefault ? "\t*" : "") << '\n';
    return kExitOk;
}

// The handler writes only this flag, a volatile sig_atomic_t being what a signal handler may
// write. The recording's event loop polls the flag and does the actual stopping on the main
// thread.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int)
{
    interrupted = 1;
}

// Ctrl+C, SIGTERM and every other signal that would end the program (a hang-up,
// a closed pipe, SIGQUIT, SIGUSR1 ...) during a recording end it as Stop
// does: the recording is kept under its name and no temporary file stays.
// A hang-up ignored from the start (nohup) stays ignored. Afterwards the
// handlers before are restored, but a closed pipe stays ignored, so the
// last lines to a closed output fail with a message instead of killing
// the program.
class InterruptStops {
public:
    // Clears the flag an earlier recording may have left. Then, for each of the eight signals, it
    // saves the current action before installing OnInterrupt. The save comes first so that the
    // destructor can put every action back, including a SIGHUP that was left ignored.
    InterruptStops()
    {
        interrupted = 0;
        struct sigaction action {};
        action.sa_handler = OnInterrupt;
        sigemptyset(&action.sa_mask);
        // sa_mask is empty and no flags are set, so the handler blocks no other signals while it
        // runs.
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            sigaction(kSignals[i], nullptr, &previous_[i]);
            if (kSignals[i] == SIGHUP && previous_[i].sa_handler == SIG_IGN)
                continue;
            sigaction(kSignals[i], &action, nullptr);
        }
    }
    ~InterruptStops()
    {
        for (size_t i = 0; i < std::size(kSignals); ++i)
            sigaction(kSignals[i], &previous_[i], nullptr);
        std::signal(SIGPIPE, SIG_IGN);
    }

private:
    static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM};
    // previous_[i] holds the action that was in force for kSignals[i] before construction, one
    // slot per signal.
    struct sigaction previous_[std::size(kSignals)] {};
};

// Builds one progress line: elapsed seconds to one decimal, the peak level as a whole percent, the
// current speed rounded, the pulse count and, when the level reports clipping, a clipping note.
// For example, a peak of 0.876 prints as " 88 %"; 12.34 s prints as "12.3 s".
std::string LiveLine(Capture& capture)
{
    const LevelReading level = capture.TakeLevel();
    char text[64];
    std::string line = LocalizeText(kLiveElapsed);
    std::snprintf(text, sizeof text, " %.1f s  ", capture.ElapsedSeconds());
    line += text;
    line += LocalizeText(kLiveLevel);
    std::snprintf(text, sizeof text, " %3.0f %%  ", 100.0 * level.peak);
    line += text;
    line += LocalizeText(kLiveSpeed);
    std::snprintf(text, sizeof text, " %.0f ", static_cast<double>(capture.CurrentRpm()));
    line += text;
    line += LocalizeText(kLiveRpmUnit);
    std::snprintf(text, sizeof text, "  %llu ", static_cast<unsigned long long>(capture.PulseCount()));
    line += text;
    line += LocalizeText(kLivePulses);
    if (level.clipped)
        line += "  " + LocalizeText(kLiveClipping);
    return line;
}

int RunRecord(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::string path;
    std::string device;
    std::string secondsText;
    int channel = 1;
    SignalSettings signal;
    // Matches the default of 2 pulses per revolution that the help gives for analyse.
    std::string pprText = "2";
    CommandLine line;
    line.Value("--device", device);
    line.Value("--seconds", secondsText);
    line.Value("--peak", signal.peakText);
    line.Value("--rest", signal.restText);
    line.Value("--samples", signal.samplesText);
    line.Value("--ppr", pprText);
    line.Value("--channel", ChannelRule(channel));
    line.Flag("--ttl", signal.ttl);
    line.Flag("--invert", signal.invert);
    line.plain = [&path](const std::string& argument) {
        if (!path.empty())
            return "more than one file given: " + argument;
        path = argument;
        return std::string();
    };
    if (const std::string problem = line.Parse(args, 2); !problem.empty()) {
        err << UsageLine(problem);
        return kExitUsage;
    }
    const double seconds = NumberAtStart(secondsText);
    // `!(seconds > 0)` rejects zero, negative values and NaN alike, which `seconds <= 0` would let
    // NaN through.
    if (path.empty() || secondsText.empty() || !(seconds > 0)) {
        err << UsageLine("record needs the WAV file to write and --seconds N (more than 0)");
        return kExitUsage;
    }
    // A longer recording could not be opened afterwards.
    if (seconds > static_cast<double>(kMaxRecordingSamples) / kInternalRate) {
        // The test compares in floating point, so even a fraction of a second over the limit is
        // refused, while the message shows the whole-second quotient.
        err << UsageLine("--seconds may be at most " + std::to_string(kMaxRecordingSamples / kInternalRate) +
                     " (an hour, the longest recording that can be opened)");
        return kExitUsage;
    }
    // The limits are checked before any device is looked up, so bad settings exit with 2 without
    // touching the sound card.
    const LimitCheck limits = CheckLimits(signal);
    if (!limits.ok()) {
        err << LocalizeText(LimitMessage(limits.error)) << '\n';
        return kExitRejected;
    }
    DetectorSettings detector;
    detector.peak = limits.peak;
    detector.rest = limits.rest;
    detector.restSamples = limits.restSamples;
    detector.ttl = signal.ttl;
    detector.invert = signal.invert;
    detector.pulsesPerRev = NumberAtStart(pprText);

    // The application object must exist before FindInputDevice asks Qt for the inputs.
    StartEventLoop();
    const std::optional<QAudioDevice> found = FindInputDevice(device);
    if (!found) {
        // An empty name asks for the default input, so a failure there means no inputs at all; a
        // named device that is missing is reported with its name.
        err << LocalizeText(device.empty() ? kNoInputDevices : kDeviceNotFound) << (device.empty() ? "" : ": " + device)
            << '\n';
        return kExitRejected;
    }
    Capture capture(std::make_unique<QtAudioInput>(*found, channel));
    CaptureSettings settings;
    settings.path = path;
    settings.channel = channel;
    settings.maxSeconds = seconds;
    settings.detector = detector;
    Message error;
    // Installed before Start, so a signal during start-up is caught too. The object lives until
    // the function returns, which means the final lines below are still written while a closed
    // pipe only sets the flag.
    const InterruptStops interrupts;
    if (!capture.Start(settings, error)) {
        err << Shown(error) << '\n';
        // A device that cannot start is a rejection (2); any other start failure concerns the file
        // (1).
        return capture.StartFailed() == StartFailure::Device ? kExitRejected : kExitFile;
    }

    QEventLoop loop;
    // The loop ends either when the capture emits `stopped` or when the 50 ms watch below finds
    // the flag set by a signal.
    QObject::connect(&capture, &Capture::stopped, &loop, &QEventLoop::quit);
    QTimer live;
    live.setInterval(500);
    // std::endl flushes each half-second line so that it appears at once, even when stderr is
    // redirected.
    QObject::connect(&live, &QTimer::timeout, [&] { err << LiveLine(capture) << std::endl; });
    QTimer interruptWatch;
    interruptWatch.setInterval(50);
    QObject::connect(&interruptWatch, &QTimer::timeout, [&] {
        if (interrupted)
            loop.quit();
    });
    live.start();
    interruptWatch.start();
    loop.exec();
    live.stop();
    interruptWatch.stop();

    int status = kExitOk;
    // After a signal the capture is still recording, and Stop ends it. A capture that already
    // stopped by itself is not stopped a second time.
    if (capture.IsRecording() && !capture.Stop(error)) {
        err << Shown(error) << '\n';
        status = kExitFile;
    }
    // A capture that stopped itself because of a write failure or a lost device still keeps what
    // it had recorded, but the status becomes 1.
    if (capture.Reason() == StopReason::WriteFailed || capture.Reason() == StopReason::DeviceLost) {
        err << Shown(capture.StopMessage()) << '\n';
        status = kExitFile;
    }
    // The last progress line and the pulse count are printed whatever the status, so a partial
    // recording still reports its pulses.
    err << LiveLine(capture) << '\n';
    out << "Pulses: " << capture.PulseCount() << '\n';
    return status;
}

}  // namespace

bool IsAudioCommand(const std::string& command)
{
    return command == "record" || command == "devices" || command == "import";
}

int RunAudioCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    // Without a command word this returns 64 and prints nothing, leaving the message to the
    // caller.
    if (args.size() < 2)
        return kExitUsage;
    if (args[1] == "import")
        return RunImport(args, err);
    if (args[1] == "devices") {
        if (args.size() != 2) {
            err << UsageLine("devices takes no arguments");
            return kExitUsage;
        }
        return RunDevices(out, err);
    }
    if (args[1] == "record")
        return RunRecord(args, out, err);
    // Reached only for a command word IsAudioCommand does not accept.
    return kExitUsage;
}

void AddImportOptions(CommandLine& line, ImportRequest& request)
{
    line.Flag("--import", request.wanted);
    // `channelGiven` records that --channel appeared, so CheckImportOptions can refuse it without
    // --import; the channel value alone cannot tell, since 0 also means "choose".
    line.Value("--channel", ChannelRule(request.channel, &request.channelGiven));
}

std::string CheckImportOptions(const ImportRequest& request)
{
    // For example, `analyse x.wav --channel 2` is a usage error, while `analyse x.wav --import
    // --channel 2` passes.
    if (request.channelGiven && !request.wanted)
        return "--channel needs --import";
    return {};
}

LoadedRecording ImportForAnalysis(const std::string& path, const ImportRequest& request)
{
    ImportOptions options;
    // A channel left at 0 is passed on unchanged, so the importer chooses the channel.
    options.channel = request.channel;
    return ImportRecording(path, options);
}

}  // namespace ventrolla
