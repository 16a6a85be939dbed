// A recording through a real sound server: the test starts its own PulseAudio
// daemon (a null sink, its monitor remapped to an ordinary source), plays a
// known recording into the sink with paplay while `ventrolla record` records
// from the source, and finds the source's pulses in the recorded file. The
// daemon is started and stopped by its process id; the test is skipped only
// where no daemon can start. One test records in this process through the
// capture of the recording window, to stall its thread on purpose.

#include "SoundFixtures.h"

#include "analysis/PulseDetector.h"
#include "app/capture/Capture.h"
#include "app/capture/QtAudioInput.h"
#include "app/capture/SoundSystemExit.h"
#include "audio/AudioTexts.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <cmath>
#include <cstring>
#include <thread>

extern char** environ;

namespace ventrolla {
namespace {

using namespace std::chrono_literals;
using test::TempDir;

std::string FindProgram(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (size_t at = 0; at <= dirs.size();) {
        const size_t end = std::min(dirs.find(':', at), dirs.size());
        const std::string candidate = dirs.substr(at, end - at) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        at = end + 1;
    }
    return {};
}

// A child process with its own environment additions and its output in files.
class Child {
public:
    Child(const std::vector<std::string>& args, const std::vector<std::string>& env, const std::string& out,
          const std::string& err)
    {
        std::vector<std::string> environment = env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            const std::string key = entry.substr(0, entry.find('='));
            if (key != "XDG_RUNTIME_DIR" && key != "PULSE_SERVER" && key != "HOME" && key != "LC_ALL")
                environment.push_back(entry);
        }
        std::vector<char*> argv, envp;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
            pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    bool Running()
    {
        if (pid_ <= 0)
            return false;
        int status = 0;
        const pid_t done = ::waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            if (signal_)
                *signal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            pid_ = -1;
            return false;
        }
        return true;
    }
    // Waits for the end (at most `limit`); the exit status, -1 when killed.
    int Wait(std::chrono::milliseconds limit, int* signal = nullptr)
    {
        signal_ = signal;
        const auto until = std::chrono::steady_clock::now() + limit;
        while (Running() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(20ms);
        Stop();
        return status_;
    }
    void Signal(int signal)
    {
        if (pid_ > 0)
            ::kill(pid_, signal);
    }
    void Stop()
    {
        if (pid_ <= 0)
            return;
        ::kill(pid_, SIGTERM);
        for (int i = 0; i < 100 && Running(); ++i)
            std::this_thread::sleep_for(20ms);
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
    int* signal_ = nullptr;
};

MeasurementState Pulses(const std::string& path)
{
    MeasurementState state;
    LoadedRecording loaded = LoadRecording(path);
    EXPECT_EQ(loaded.status, LoadStatus::Loaded) << loaded.message;
    state.sampleStore = std::move(loaded.sampleStore);
    ResetPulseLists(state);
    DetectPulses(state, DetectorSettings{});
    return state;
}

// The elapsed seconds of the latest live line ("Čas 1.5 s ..."), -1 before any.
double LatestElapsed(const std::string& err)
{
    const size_t at = err.rfind("Čas ");
    return at == std::string::npos ? -1 : std::atof(err.c_str() + at + std::string("Čas ").size());
}

// The test's own PulseAudio daemon: a null sink whose monitor is remapped to
// an ordinary source (Qt Multimedia lists no monitor sources). The sink takes
// the recordings' own format (44,100 Hz, 16 bits, mono), so the server passes
// the samples on unchanged.
class RecordFromSoundServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        daemon_ = FindProgram("pulseaudio");
        player_ = FindProgram("paplay");
        if (daemon_.empty() || player_.empty())
            GTEST_SKIP() << "pulseaudio or paplay is not installed (scripts/setup.sh installs them)";
        const std::string runtime = dir_.File("runtime");
        ASSERT_EQ(::mkdir(runtime.c_str(), 0700), 0);
        env_ = {"XDG_RUNTIME_DIR=" + runtime, "HOME=" + dir_.path(), "PULSE_SERVER=unix:" + runtime + "/pulse/native",
                "LC_ALL=C"};
        server_ = std::make_unique<Child>(
            std::vector<std::string>{daemon_, "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=true",
                                     "--use-pid-file=false", "--log-target=stderr", "--load=module-native-protocol-unix",
                                     "--load=module-null-sink sink_name=ventrolla_sink rate=44100 channels=1 format=s16le",
                                     "--load=module-remap-source master=ventrolla_sink.monitor source_name=ventrolla_in "
                                     "channels=1"},
            env_, dir_.File("server.out"), dir_.File("server.err"));
        const std::string socket = runtime + "/pulse/native";
        for (int i = 0; i < 250 && ::access(socket.c_str(), F_OK) != 0 && server_->Running(); ++i)
            std::this_thread::sleep_for(20ms);
        if (::access(socket.c_str(), F_OK) != 0 || !server_->Running())
            GTEST_SKIP() << "no PulseAudio daemon could start here: " << test::ReadText(dir_.File("server.err"));
    }

    // `ventrolla record` from the remapped source, once it is under way
    // (`elapsed` seconds recorded).
    std::unique_ptr<Child> StartRecording(const std::string& seconds, double elapsed = 0.2,
                                          const std::string& file = "recorded.wav")
    {
        auto recorder = std::make_unique<Child>(
            std::vector<std::string>{VENTROLLA_EXE, "record", dir_.File(file), "--seconds", seconds, "--device",
                                     "ventrolla_in"},
            env_, dir_.File("record.out"), dir_.File("record.err"));
        for (int i = 0; i < 1000 && LatestElapsed(test::ReadText(dir_.File("record.err"))) <= elapsed &&
                        recorder->Running();
             ++i)
            std::this_thread::sleep_for(20ms);
        EXPECT_GT(LatestElapsed(test::ReadText(dir_.File("record.err"))), elapsed)
            << test::ReadText(dir_.File("record.err"));
        return recorder;
    }

    // The hidden temporary files of recordings left in the test's folder.
    std::vector<std::string> Temporaries() const
    {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
            if (e.path().filename().string().rfind(".vrec-", 0) == 0)
                names.push_back(e.path().string());
        return names;
    }

    TempDir dir_;
    std::string daemon_, player_;
    std::vector<std::string> env_;
    std::unique_ptr<Child> server_;
};

TEST_F(RecordFromSoundServer, TheRecordedFileHasThePulsesPlayedIntoTheSink)
{
    // The known recording: 3 s of a run at 44,100 Hz 16-bit mono.
    test::PulseRun run;
    run.seconds = 3.0;
    ASSERT_TRUE(test::WriteSound(dir_.File("source.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, run.Render(44100)));

    std::unique_ptr<Child> recorder = StartRecording("7");
    Child playback({player_, "--device=ventrolla_sink", dir_.File("source.wav")}, env_, dir_.File("play.out"),
                   dir_.File("play.err"));
    ASSERT_EQ(playback.Wait(15s), 0) << test::ReadText(dir_.File("play.err"));
    ASSERT_EQ(recorder->Wait(15s), 0) << test::ReadText(dir_.File("record.err"));
    server_->Stop();

    const MeasurementState source = Pulses(dir_.File("source.wav"));
    const MeasurementState recorded = Pulses(dir_.File("recorded.wav"));
    ASSERT_EQ(source.pulseCount, static_cast<int>(run.PulseTimes().size()));
    EXPECT_EQ(test::ReadText(dir_.File("record.out")), "Pulses: " + std::to_string(recorded.pulseCount) + "\n");
    // The recording starts at some moment before the playback: compare the
    // pulses' spacing, which gives the engine speed.
    ASSERT_EQ(recorded.pulseCount, source.pulseCount) << test::ReadText(dir_.File("record.err"));
    const float offset = recorded.pulsePos[1] - source.pulsePos[1];
    for (int i = 1; i < source.pulseCount; ++i) {
        const auto k = static_cast<size_t>(i);
        ASSERT_NEAR(recorded.pulsePos[k] - offset, source.pulsePos[k], 1.0f) << i;
        if (i >= 2) {
            ASSERT_NEAR(recorded.pulseRpm[k], source.pulseRpm[k], 0.01f * source.pulseRpm[k]) << i;
        }
    }
}

// The capture reads the sound server's buffers on the thread that owns it
// (the window's). Its thread stalling for half a second in the middle of a
// recording (a long redraw, a slow disk) must cost no sound: the server keeps
// what comes meanwhile, and the recording holds every sample played, in order,
// none lost and none twice.
TEST_F(RecordFromSoundServer, AStallOfTheCapturesThreadLosesNoSample)
{
    // Qt Multimedia keeps the sound server it met first for the whole process:
    // run again in the same process (--gtest_repeat), this test's new server
    // is not the one Qt talks to.
    static int runs = 0;
    if (++runs > 1)
        GTEST_SKIP() << "Qt Multimedia keeps its first sound server for the whole process";
    // Noise that no stretch of repeats: a lost or doubled sample shifts all after it.
    const size_t played = 4 * 44100;
    std::vector<float> noise = test::Noise(played, 0.2f, 17);
    ASSERT_TRUE(test::WriteSound(dir_.File("noise.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 1, noise));
    const LoadedRecording source = LoadRecording(dir_.File("noise.wav"));
    ASSERT_EQ(source.status, LoadStatus::Loaded) << source.message;

    for (const std::string& e : env_)
        ::setenv(e.substr(0, e.find('=')).c_str(), e.substr(e.find('=') + 1).c_str(), 1);
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "batch_audio_tests";
        static char* argv[] = {name, nullptr};
        new QCoreApplication(argc, argv);
    }
    const std::optional<QAudioDevice> device = FindInputDevice("ventrolla_in");
    ASSERT_TRUE(device.has_value()) << "the test's sound server offers its source";
    Capture capture(std::make_unique<QtAudioInput>(*device, 1));
    CaptureSettings settings;
    settings.path = dir_.File("stalled.wav");
    settings.maxSeconds = 60;
    Message error;
    ASSERT_TRUE(capture.Start(settings, error)) << error;
    ASSERT_EQ(capture.Format().rate, 44100);

    const auto runUntil = [&](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            if (done())
                return true;
            if (clock.elapsed() > 20000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    };
    Child playback({player_, "--device=ventrolla_sink", dir_.File("noise.wav")}, env_, dir_.File("play.out"),
                   dir_.File("play.err"));
    // The sound has reached the capture: then the thread stalls.
    ASSERT_TRUE(runUntil([&] { return capture.TakeLevel().peak > 0.05f; }));
    const uint64_t beforeStall = capture.SamplesWritten();
    std::this_thread::sleep_for(500ms);  // the stall itself: the thread does nothing else
    ASSERT_EQ(capture.SamplesWritten(), beforeStall) << "nothing was read during the stall";
    ASSERT_TRUE(runUntil([&] { return !playback.Running(); }));
    // The tail of the sound has passed the server once another half second is recorded.
    const uint64_t afterPlayback = capture.SamplesWritten();
    ASSERT_TRUE(runUntil([&] { return capture.SamplesWritten() > afterPlayback + 44100 / 2; }));
    ASSERT_TRUE(capture.Stop(error)) << error;
    EXPECT_EQ(playback.Wait(1s), 0) << test::ReadText(dir_.File("play.err"));

    const LoadedRecording recorded = LoadRecording(settings.path);
    ASSERT_EQ(recorded.status, LoadStatus::Loaded) << recorded.message;
    // The 16-bit samples of both, after their headers.
    const auto samples = [](const std::string& path) {
        const std::vector<uint8_t> bytes = test::ReadBytes(path);
        std::vector<int16_t> out((bytes.size() - kHeaderSize) / 2);
        std::memcpy(out.data(), bytes.data() + kHeaderSize, out.size() * 2);
        return out;
    };
    const std::vector<int16_t> want = samples(dir_.File("noise.wav"));
    const std::vector<int16_t> got = samples(settings.path);
    ASSERT_EQ(want.size(), played);
    // The server passes the sound on from the moment the playback reaches
    // the sink (the very first milliseconds may come before the source has
    // started): where the recording's sound begins, in the played sound.
    const auto firstSound = std::find_if(got.begin(), got.end(), [](int16_t v) { return v != 0; });
    ASSERT_GE(got.end() - firstSound, 64) << "no sound recorded";
    const auto from = std::search(want.begin(), want.end(), firstSound, firstSound + 64);
    ASSERT_NE(from, want.end()) << "the recorded sound is not the played one";
    const size_t skipped = static_cast<size_t>(from - want.begin());
    EXPECT_LT(skipped, played / 4) << "the stall lies inside the stretch compared";
    // From there on every played sample, in order, none lost and none twice.
    const size_t compared = played - skipped;
    ASSERT_GE(static_cast<size_t>(got.end() - firstSound), compared) << "the recording ends before the sound";
    size_t differing = 0;
    for (size_t i = 0; i < compared; ++i)
        differing += firstSound[static_cast<std::ptrdiff_t>(i)] != from[static_cast<std::ptrdiff_t>(i)];
    EXPECT_EQ(differing, 0u) << "of " << compared << " samples";
}

TEST_F(RecordFromSoundServer, ALostServerStopsTheRecordingAndKeepsIt)
{
    std::unique_ptr<Child> recorder = StartRecording("20");
    server_->Stop();
    EXPECT_EQ(recorder->Wait(15s), 1) << test::ReadText(dir_.File("record.err"));
    const std::string err = test::ReadText(dir_.File("record.err"));
    EXPECT_NE(err.find(std::string(kDeviceLost)), std::string::npos) << err;
    EXPECT_NE(err.find(std::string(kRecordingKept)), std::string::npos) << err;
    const LoadedRecording kept = LoadRecording(dir_.File("recorded.wav"));
    ASSERT_EQ(kept.status, LoadStatus::Loaded) << kept.message;
    EXPECT_EQ(kept.format.bits, 16);
    EXPECT_GE(kept.sampleStore.size(), kHeaderSize + 44100 / 5);
    EXPECT_EQ(test::ReadBytes(dir_.File("recorded.wav")).size(), kHeaderSize + 2 * (kept.sampleStore.size() - kHeaderSize));
}

// Every signal that would end the program ends the recording as Ctrl+C does:
// the file is kept under its name, a valid WAV, and no temporary file stays.
TEST_F(RecordFromSoundServer, EverySignalThatCanBeCaughtKeepsTheRecording)
{
    const std::pair<int, const char*> caught[] = {
        {SIGINT, "INT"}, {SIGTERM, "TERM"}, {SIGHUP, "HUP"}, {SIGPIPE, "PIPE"},
        {SIGQUIT, "QUIT"}, {SIGUSR1, "USR1"}, {SIGUSR2, "USR2"}, {SIGALRM, "ALRM"},
    };
    for (const auto& [signal, name] : caught) {
        SCOPED_TRACE(name);
        const std::string file = std::string(name) + ".wav";
        std::unique_ptr<Child> recorder = StartRecording("30", 0.2, file);
        recorder->Signal(signal);
        int killedBy = -1;
        EXPECT_EQ(recorder->Wait(15s, &killedBy), 0) << test::ReadText(dir_.File("record.err"));
        EXPECT_EQ(killedBy, 0);
        const LoadedRecording kept = LoadRecording(dir_.File(file));
        ASSERT_EQ(kept.status, LoadStatus::Loaded) << kept.message;
        EXPECT_GE(kept.sampleStore.size(), kHeaderSize + 44100 / 5);
        EXPECT_EQ(test::ReadBytes(dir_.File(file)).size(), kHeaderSize + 2 * (kept.sampleStore.size() - kHeaderSize));
        EXPECT_TRUE(Temporaries().empty());
        EXPECT_NE(test::ReadText(dir_.File("record.out")).find("Pulses: "), std::string::npos);
    }
}

// Its output piped into a program that reads one line and ends: the closed
// pipe ends the recording, which is kept; the lost last line makes the status 1.
TEST_F(RecordFromSoundServer, AClosedPipeKeepsTheRecording)
{
    const std::string command = "'" + std::string(VENTROLLA_EXE) + "' record '" + dir_.File("piped.wav") +
                                "' --seconds 30 --device ventrolla_in 2>&1 | head -1; exit ${PIPESTATUS[0]}";
    Child shell({FindProgram("bash"), "-c", command}, env_, dir_.File("shell.out"), dir_.File("shell.err"));
    int killedBy = -1;
    EXPECT_EQ(shell.Wait(20s, &killedBy), 1) << test::ReadText(dir_.File("shell.err"));
    EXPECT_EQ(killedBy, 0);
    const LoadedRecording kept = LoadRecording(dir_.File("piped.wav"));
    ASSERT_EQ(kept.status, LoadStatus::Loaded) << kept.message;
    EXPECT_TRUE(Temporaries().empty());
}

// Killed outright, the program leaves its temporary file: a WAV whose header
// counts the samples of its last update.
TEST_F(RecordFromSoundServer, AKilledRecordingIsReadableUpToTheLastHeaderUpdate)
{
    std::unique_ptr<Child> recorder = StartRecording("30", 1.5);
    recorder->Signal(SIGKILL);
    int killedBy = -1;
    recorder->Wait(15s, &killedBy);
    EXPECT_EQ(killedBy, SIGKILL);
    const std::vector<std::string> left = Temporaries();
    ASSERT_EQ(left.size(), 1u);
    // Other programs go by the header's sizes: they count at least the first
    // second, and no more than the file holds.
    const std::vector<uint8_t> bytes = test::ReadBytes(left[0]);
    ASSERT_GE(bytes.size(), kHeaderSize);
    uint32_t riffBytes = 0, dataBytes = 0;
    std::memcpy(&riffBytes, bytes.data() + 4, 4);
    std::memcpy(&dataBytes, bytes.data() + 40, 4);
    EXPECT_EQ(riffBytes, dataBytes + 36);
    EXPECT_GE(dataBytes, 2u * 44100);
    EXPECT_LE(kHeaderSize + dataBytes, bytes.size());
    const LoadedRecording kept = LoadRecording(left[0]);
    ASSERT_EQ(kept.status, LoadStatus::Loaded) << kept.message;
}

}  // namespace
}  // namespace ventrolla

// Qt Multimedia's PulseAudio connection lives as long as the process, so this
// test program ends as the program does once it has used the sound system:
// after the tests' summary, without the exit teardown that races with
// PulseAudio's thread (SoundSystemExit.h).
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    ventrolla::EndAfterSoundSystem(status);
    return status;
}
