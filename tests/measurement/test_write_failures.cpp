// Failure without loss for the engine's file writers: the data file (".dat")
// and the two digital sample files ("_digi.dig", "_digi.wav"), each written
// where a folder takes its name, onto a full disk and into a read-only folder;
// then what the target of a write may be (a link, a FIFO, a device, the
// opened recording, a long name) and a write cut short by a signal.

#include "WriteFailureChecks.h"

#include "measurement/DigitalSampleWriter.h"
#include "measurement/FileIo.h"
#include "output/DataFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/sysmacros.h>
#include <thread>

namespace ventrolla {
namespace {

// A run with results: pulses at 3000 rev/min and a full set of result samples.
MeasurementState RunWithResults(const std::string& recordingPath)
{
    // The recording path is the only name the writers get; each output adds its ending, so run.wav
    // gives run.wav.dat, run.wav_digi.dig and run.wav_digi.wav.
    MeasurementState s;
    s.recordingPath = recordingPath;
    const int pulses = 200;
    s.pulseCount = pulses;
    s.pulseRpm.assign(pulses, 3000.0f);
    s.pulseTime.assign(pulses, 0.0f);
    // Index 0 keeps the 0.0 from assign, so the 200 pulse times run 0.00, 0.01, … 1.99 s.
    for (int i = 1; i < pulses; ++i)
        s.pulseTime[static_cast<size_t>(i)] = 0.01f * static_cast<float>(i);
    s.lastPulse = static_cast<float>(pulses - 1);
    // Fitted samples are indexed 0 to fittedLast, hence 101; the 99 results are one per fitted
    // sample from 2 to 100, as for a full fit.
    s.fittedLast = 100;
    s.fittedTime.assign(101, 1.5f);
    s.fittedRpm.assign(101, 3000.0f);
    s.powerValues.assign(99, 20.0f);
    s.torqueValues.assign(99, 40.0f);
    return s;
}

// One writer under test: name labels its failures, ending is added to the recording path to give
// its file, and write returns false with a filled Message when it fails.
struct Output {
    const char* name;
    std::string ending;
    std::function<bool(const MeasurementState&, Message&)> write;
};

// The same geometry goes to both digital writers, so their two outputs differ only in format.
const MarkerGeometry kEverything{0.0, 9000.0, 405.0, 7620.0};

std::vector<Output> Outputs()
{
    // Every test below loops over all three entries, so an output added here meets each failure
    // case.
    return {
        {"data file", ".dat", [](const MeasurementState& s, Message& e) { return ExportDataFile(s, e); }},
        {"digital .dig", "_digi.dig",
         [](const MeasurementState& s, Message& e) {
             return WriteDigitalSample(s, kEverything, DigitalFormat::Dig, e);
         }},
        {"digital WAV", "_digi.wav",
         [](const MeasurementState& s, Message& e) {
             return WriteDigitalSample(s, kEverything, DigitalFormat::Wav, e);
         }},
    };
}

TEST(WriteFailures, EveryOutputIsWrittenWhenNothingStandsInTheWay)
{
    for (const Output& o : Outputs()) {
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        Message error;
        EXPECT_TRUE(o.write(s, error)) << o.name << ": " << error;
        // Checks only that more than 10 bytes reached the expected name, not what each format
        // holds.
        EXPECT_GT(test::ReadBytes(dir.File("run.wav" + o.ending)).size(), 10u) << o.name;
    }
}

TEST(WriteFailures, AFolderInTheWayIsReportedAndLeftAlone)
{
    for (const Output& o : Outputs()) {
        // The shared checks cannot tell which writer they run, so the trace adds its name to every
        // failure they raise.
        SCOPED_TRACE(o.name);
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        // The check gets the exact target path and a callable that reruns the writer, so one check
        // serves all three outputs.
        test::ExpectFolderInTheWayIsReported(dir.File("run.wav" + o.ending),
                                             [&](Message& e) { return o.write(s, e); });
    }
}

TEST(WriteFailures, AFullDiskKeepsTheEarlierFile)
{
    for (const Output& o : Outputs()) {
        SCOPED_TRACE(o.name);
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        test::ExpectFullDiskKeepsTheEarlierFile(dir.File("run.wav" + o.ending),
                                                [&](Message& e) { return o.write(s, e); });
    }
}

TEST(WriteFailures, AReadOnlyFolderKeepsTheEarlierFile)
{
    for (const Output& o : Outputs()) {
        SCOPED_TRACE(o.name);
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        test::ExpectReadOnlyFolderKeepsTheEarlierFile(dir.File("run.wav" + o.ending),
                                                      [&](Message& e) { return o.write(s, e); });
    }
}

}  // namespace
}  // namespace ventrolla

// --- What the target is: the writes of every output share WriteFileSafely ---

namespace ventrolla {
namespace {

bool WriteText(const std::string& path, const std::string& text, Message& error)
{
    // Copies the text's bytes, so every target test goes through WriteFileSafely, the write all
    // outputs share.
    return WriteFileSafely(path, std::vector<uint8_t>(text.begin(), text.end()), error);
}

bool IsCharDevice(const std::string& path)
{
    struct stat st {};
    // lstat describes the entry itself, so a link to a device gives false, as does a missing path.
    return lstat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

TEST(WriteTargets, ASymbolicLinkIsFollowedAndItsTargetReplaced)
{
    test::TempDir dir;
    std::filesystem::create_directory(dir.File("real"));
    test::WriteBytes(dir.File("real/out.csv"), {'o', 'l', 'd'});
    // A relative target resolves against the link's folder, not the working folder.
    std::filesystem::create_symlink("real/out.csv", dir.File("link.csv"));      // relative
    std::filesystem::create_symlink(dir.File("link.csv"), dir.File("chain.csv"));  // a link to the link
    // Dangling: real/new.csv does not exist yet, so the write must create the file the link names.
    std::filesystem::create_symlink("real/new.csv", dir.File("dangling.csv"));

    struct Case { const char* link; const char* text; const char* target; } cases[] = {
        {"link.csv", "first", "real/out.csv"},
        {"chain.csv", "second", "real/out.csv"},
        {"dangling.csv", "third", "real/new.csv"},
    };
    for (const Case& c : cases) {
        Message error;
        ASSERT_TRUE(WriteText(dir.File(c.link), c.text, error)) << c.link << ": " << error;
        // The name written to must still be a link; had it been replaced by a regular file, the
        // target would keep its old text.
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File(c.link))) << c.link << " was replaced";
        EXPECT_EQ(test::ReadText(dir.File(c.target)), c.text) << c.link;
    }
    // Only out.csv and new.csv are in real afterwards.
    EXPECT_EQ(test::EntriesIn(dir.File("real")), 2u) << "a temporary file was left behind";
}

TEST(WriteTargets, AFifoIsWrittenInPlace)
{
    test::TempDir dir;
    const std::string fifo = dir.File("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    // Opening a FIFO blocks until both a reader and a writer have it open, so the reader runs on
    // its own thread or the write would hang.
    std::thread reader([&] {
        std::ifstream in(fifo, std::ios::binary);
        received.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    });
    Message error;
    const bool written = WriteText(fifo, "through the pipe", error);
    // Joined first, so received holds all that was read until the writer closed its end.
    reader.join();
    EXPECT_TRUE(written) << error;
    EXPECT_EQ(received, "through the pipe");
    struct stat st {};
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO was replaced";
    EXPECT_EQ(test::EntriesIn(dir.path()), 1u);
}

// Under root the test writes to a null device node of its own, so a fault
// never replaces the system's /dev/null; otherwise to /dev/null itself.
TEST(WriteTargets, ADeviceIsWrittenInPlaceAndStaysADevice)
{
    test::TempDir dir;
    std::string device = "/dev/null";
    // Making a device node needs root; other runs write to the real null device.
    if (geteuid() == 0) {
        device = dir.File("null");
        ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
    }
    ASSERT_TRUE(IsCharDevice(device));
    // Writing through a link must reach the device and turn neither the link nor the device into a
    // regular file.
    std::filesystem::create_symlink(device, dir.File("to-device"));
    for (const std::string& path : {device, dir.File("to-device")}) {
        Message error;
        EXPECT_TRUE(WriteText(path, "nothing", error)) << path << ": " << error;
        EXPECT_TRUE(IsCharDevice(device)) << path << " replaced the device";
    }
    EXPECT_TRUE(IsCharDevice("/dev/null"));
    // The link, plus the made node under root: 2 entries then, 1 otherwise.
    EXPECT_EQ(test::EntriesIn(dir.path()), geteuid() == 0 ? 2u : 1u) << "a temporary file was left behind";
}

TEST(WriteTargets, TheOpenedRecordingIsNeverReplacedWhateverItsName)
{
    test::TempDir dir;
    const std::vector<uint8_t> recording = {'R', 'I', 'F', 'F'};
    test::WriteBytes(dir.File("run.wav"), recording);
    std::filesystem::create_symlink("run.wav", dir.File("link.wav"));
    std::filesystem::create_hard_link(dir.File("run.wav"), dir.File("hard.wav"));
    std::filesystem::create_directory(dir.File("sub"));
    // From here on, any write that reaches run.wav's file is refused.
    TakeRecordingPath(dir.File("run.wav"));

    // Four names for one file: itself, a symbolic link, a hard link, and a path down into sub and
    // back up.
    for (const std::string& name : {dir.File("run.wav"), dir.File("link.wav"), dir.File("hard.wav"),
                                    dir.File("sub/../run.wav")}) {
        Message error;
        EXPECT_FALSE(WriteText(name, "index,time\n", error)) << name;
        // The message uses the name as given, not the file it reaches.
        EXPECT_EQ(error.Text(), FileMessage(kCannotWriteFile, name, kWouldReplaceRecording).Text());
        EXPECT_EQ(test::ReadBytes(dir.File("run.wav")), recording) << name;
    }
    Message error;
    EXPECT_TRUE(WriteText(dir.File("run.wav.csv"), "index,time\n", error)) << error;
    TakeRecordingPath(dir.File("run.wav.csv"));  // another recording opened: the first is free again
    // Only the latest taken path is protected, so the first recording may now be replaced.
    EXPECT_TRUE(WriteText(dir.File("run.wav"), "replaced", error)) << error;
    TakeRecordingPath("");
}

// Every output name and the report's "Soubor:" line come from the recording's
// path, so it is made absolute as the recording opens, links kept as named.
TEST(RecordingPath, IsMadeAbsoluteAgainstTheWorkingFolder)
{
    test::TempDir dir;
    const std::filesystem::path before = std::filesystem::current_path();
    // Relative names resolve against the working folder, so the test works inside its own folder
    // and switches back at the end, keeping later tests unaffected.
    std::filesystem::current_path(dir.path());
    // Single dots go, but ".." stays: were link a symbolic link, removing "link/.." as text could
    // name another file than the system reaches.
    const struct { std::string given, taken; } cases[] = {
        {"run.wav", dir.File("run.wav")},
        {"./run.wav", dir.File("run.wav")},
        {"sub/./x.dig", dir.File("sub/x.dig")},
        {"link/../run.wav", dir.File("link/../run.wav")},  // ".." after a link is left to the system
        {"/abs/run.wav", "/abs/run.wav"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TakeRecordingPath(c.given), c.taken) << c.given;
    std::filesystem::current_path(before);
    TakeRecordingPath("");
}

TEST(WriteTargets, NamesOfTheLongestAllowedLengthAreWritten)
{
    test::TempDir dir;
    // The last part of each name is exactly length bytes, e.g. 255 is 251 letters plus ".dat"; 255
    // is the usual longest name on Linux file systems.
    for (const size_t length : {249u, 250u, 255u}) {
        const std::string name = dir.File(std::string(length - 4, 'n') + ".dat");
        Message error;
        EXPECT_TRUE(WriteText(name, "data", error)) << length << ": " << error;
        EXPECT_EQ(test::ReadText(name), "data") << length;
    }
    EXPECT_EQ(test::EntriesIn(dir.path()), 3u);
}

// A program stopped by SIGINT or SIGTERM in the middle of a write leaves no
// temporary file, and still ends by the signal.
TEST(WriteTargets, AStopSignalMidWriteRemovesTheTemporaryFile)
{
    // A child per signal, so the signal ends the child and not the test runner.
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        test::TempDir dir;
        const std::string output = dir.File("run.wav.dat");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            InstallWriteSignalHandling();
            Message error;
            // This form hands the callback a ByteSink; the signal comes after ten bytes and before
            // the rest.
            WriteFileSafely(output, [&](const ByteSink& sink) {
                sink("half of it", 10);
                raise(signal);
                return sink("the rest", 8);
            }, error);
            // Reached only if the signal did not end the child; _exit skips the framework's exit
            // handlers, and the status check then fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // The child must end by the raised signal itself, not by returning from the write.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        EXPECT_EQ(test::EntriesIn(dir.path()), 0u) << "a temporary file was left behind";
    }
}

TEST(WriteTargets, TheFileSizeLimitFailsTheWriteInsteadOfEndingTheProgram)
{
    test::TempDir dir;
    const std::string output = dir.File("big.dat");
    const int outcome = test::WriteInChild(
        output, [&](Message& e) { return WriteText(output, std::string(4096, 'x'), e); },
        [] {
            // The second callable sets up the child: signal handling first, then a lowered limit;
            // its result says whether setrlimit succeeded.
            InstallWriteSignalHandling();
            rlimit small{};
            // Read first, so the hard limit stays and only the soft limit drops to 10 bytes, far
            // below the 4096 written.
            getrlimit(RLIMIT_FSIZE, &small);
            small.rlim_cur = 10;
            return setrlimit(RLIMIT_FSIZE, &small) == 0;
        });
    EXPECT_EQ(outcome, test::kFailedNamingTheFile);
    // Neither the output nor a temporary file remains.
    EXPECT_EQ(test::EntriesIn(dir.path()), 0u) << "a temporary file was left behind";
}

}  // namespace
}  // namespace ventrolla
