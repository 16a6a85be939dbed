// The batch command's import, `analyse --import`, record and devices, run as
// the real program: what they write, their messages and exit statuses.

#include "SoundFixtures.h"

#include "audio/AudioTexts.h"
#include "audio/SampleFormat.h"
#include "support/Fixtures.h"
#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace ventrolla {
namespace {

using test::TempDir;

using Outcome = test::ProgramOutcome;

// The program with the arguments, no sound server reachable unless `env` names one.
Outcome RunProgram(const TempDir& dir, const std::vector<std::string>& args, const std::string& env = "PULSE_SERVER=unix:/nonexistent")
{
    test::ProgramCall call;
    call.environment = env;
    return test::RunProgram(VENTROLLA_EXE, dir, args, call);
}

TEST(BatchAudio, ImportWritesTheRecordingThatAnalyseImportAnalyses)
{
    TempDir dir;
    test::PulseRun run;
    run.seconds = 3.0;
    const std::vector<float> pulses = run.Render(48000);
    ASSERT_TRUE(test::WriteSound(dir.File("run.flac"), SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 2,
                                 test::Interleave({test::Noise(pulses.size(), 0.02f, 1), pulses})));
    ASSERT_EQ(RunProgram(dir, {"import", dir.File("run.flac"), dir.File("run.wav")}).status, 0);
    const Outcome direct = RunProgram(dir, {"analyse", dir.File("run.wav"), "--json"});
    ASSERT_EQ(direct.status, 0) << direct.err;
    const Outcome imported = RunProgram(dir, {"analyse", dir.File("run.flac"), "--import", "--json"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_EQ(imported.out, direct.out);
    EXPECT_NE(direct.out.find("\"pulseCount\":" + std::to_string(run.PulseTimes().size())), std::string::npos);
    // The left channel holds only noise: too few pulses there.
    const Outcome left = RunProgram(dir, {"analyse", dir.File("run.flac"), "--import", "--channel", "1"});
    EXPECT_EQ(left.status, 2) << left.err;
    // The exports are named after the imported file.
    ASSERT_EQ(RunProgram(dir, {"analyse", dir.File("run.flac"), "--import", "--export", "dat"}).status, 0);
    EXPECT_FALSE(test::ReadText(dir.File("run.flac.dat")).empty());
}

TEST(BatchAudio, RefusalsNameTheFileAndExitWithTheirStatus)
{
    TempDir dir;
    test::WriteBytes(dir.File("notes.txt"), std::vector<uint8_t>(500, 'x'));
    ASSERT_TRUE(test::WriteSound(dir.File("a.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, std::vector<float>(4800)));
    const std::string cannot(kCannotImportFile);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    const Case cases[] = {
        {{"import", dir.File("missing.ogg"), dir.File("o.wav")}, 1, cannot + " \"" + dir.File("missing.ogg") + "\""},
        {{"import", dir.File("notes.txt"), dir.File("o.wav")}, 2, cannot + " \"" + dir.File("notes.txt") + "\": Format not recognised"},
        {{"analyse", dir.File("notes.txt"), "--import"}, 2, "Format not recognised"},
        {{"import", dir.File("a.wav"), dir.File("a.wav")}, 1, "výstup by přepsal otevřený záznam"},
        {{"import", dir.File("a.wav"), dir.File("o.wav"), "--channel", "2"}, 2, std::string(kNoSuchChannel)},
        {{"import", dir.File("a.wav")}, 64, "import needs"},
        {{"analyse", dir.File("a.wav"), "--channel", "1"}, 64, "--channel needs --import"},
        {{"import", dir.File("a.wav"), dir.File("o.wav"), "--channel", "0"}, 64, "--channel"},
        {{"record", dir.File("r.wav")}, 64, "--seconds"},
        {{"record", dir.File("r.wav"), "--seconds", "1", "--peak", "300"}, 2, "Hranice špičky musí být mezi 1-128"},
        {{"record", dir.File("r.wav"), "--seconds", "1", "--device", "no such input"}, 2, std::string(kDeviceNotFound)},
        {{"devices", "extra"}, 64, "devices takes no arguments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        const Outcome o = RunProgram(dir, c.args);
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    EXPECT_EQ(test::ReadBytes(dir.File("a.wav")).size(), 44u + 9600u);  // never replaced
    EXPECT_FALSE(std::ifstream(dir.File("r.wav")).good());

    const Outcome help = RunProgram(dir, {"--help"});
    for (const char* command : {"ventrolla import IN OUT.wav", "--import", "ventrolla record OUT.wav --seconds N",
                                "ventrolla devices", "analyse RECORDING [options]"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
}

// Files that promise more than they hold, or hold nothing: an empty or
// almost empty result is refused (2), a file cut short is imported with a
// warning, and a file of unknown length is not taken for an hour-long one.
TEST(BatchAudio, ImportSaysWhatHappenedToAFileCutShortOrEmpty)
{
    TempDir dir;
    test::PulseRun run;
    run.seconds = 7.0;
    const std::vector<float> pulses = run.Render(44100);
    for (const auto& [name, format] : {std::pair{"cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
                                       std::pair{"cut.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS}}) {
        ASSERT_TRUE(test::WriteSound(dir.File(name), format, 44100, 1, pulses)) << name;
        std::filesystem::resize_file(dir.File(name), std::filesystem::file_size(dir.File(name)) / 2);
    }
    std::vector<uint8_t> empty = Wav16MonoHeader(0);
    test::WriteBytes(dir.File("empty.wav"), empty);
    // A header of 2,147,483,647 Hz over a second of samples.
    std::vector<uint8_t> fast = Wav16MonoHeader(2 * 44100);
    const uint32_t rate = 2147483647u, byteRate = 2 * rate;
    std::memcpy(fast.data() + 24, &rate, 4);
    std::memcpy(fast.data() + 28, &byteRate, 4);
    fast.resize(fast.size() + 2 * 44100, 0x10);
    test::WriteBytes(dir.File("fast.wav"), fast);
    ASSERT_TRUE(test::WriteSound(dir.File("one.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 48000, 1, {0.5f}));

    struct Case {
        std::string file;
        int status;
        std::string message;  // on stderr
    };
    const Case cases[] = {
        {"empty.wav", 2, std::string(kImportEmpty)},
        {"fast.wav", 2, std::string(kRateTooHigh)},
        {"one.wav", 2, std::string(kImportEmpty)},
        {"cut.flac", 0, std::string(kImportedPartly) + " \"" + dir.File("cut.flac") + "\": "},
        {"cut.ogg", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::filesystem::remove(dir.File("out.wav"));
        const Outcome o = RunProgram(dir, {"import", dir.File(c.file), dir.File("out.wav")});
        EXPECT_EQ(o.status, c.status) << o.err;
        EXPECT_EQ(o.err.find(std::string(kImportTooLong)), std::string::npos) << o.err;
        if (c.message.empty()) {
            EXPECT_TRUE(o.err.empty()) << o.err;
        } else {
            EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
        }
        EXPECT_EQ(std::filesystem::exists(dir.File("out.wav")), c.status == 0);
        if (c.status == 0) {  // about half of the seven seconds
            EXPECT_GT(std::filesystem::file_size(dir.File("out.wav")), 44u + 2 * 44100 * 2);
        }
        const Outcome analysed = RunProgram(dir, {"analyse", dir.File(c.file), "--import", "--pulses", dir.File("p.csv")});
        EXPECT_EQ(analysed.status, c.status) << analysed.err;
        if (!c.message.empty()) {
            EXPECT_NE(analysed.err.find(c.message), std::string::npos) << analysed.err;
        }
    }
    // The warning says how much was read of how much promised.
    const Outcome cut = RunProgram(dir, {"import", dir.File("cut.flac"), dir.File("out.wav")});
    EXPECT_NE(cut.err.find(" / 7.0 s"), std::string::npos) << cut.err;
}

}  // namespace
}  // namespace ventrolla
