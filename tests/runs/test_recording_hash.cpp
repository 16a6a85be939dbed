// The recording's hash, read in pieces, and whether a kept run's recording is
// still the one it was kept from.

#include "runs/RecordingHash.h"
#include "runs/RunMessages.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

TEST(RecordingHash, IsTheSha256OfTheFilesBytes)
{
    test::TempDir dir;
    struct Case {
        std::vector<uint8_t> bytes;
        const char* sha256;
    };
    const std::vector<Case> cases = {
        {{'a', 'b', 'c'}, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {{}, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        // More than any single read: the pieces add up to the whole.
        {std::vector<uint8_t>(1 << 20, 0), "30e14955ebf1352266dc2ff8067e68104607e750abb9d3b36582b8af909fcb58"},
    };
    for (const Case& c : cases) {
        // Every case rewrites the same file, so a result left from the case before would fail the
        // comparison.
        test::WriteBytes(dir.File("r.wav"), c.bytes);
        std::string hex;
        Message error;
        // FileSha256 reports success by its return value. It writes the lowercase hex digest into
        // hex and, on failure, a message into error.
        ASSERT_TRUE(FileSha256(dir.File("r.wav"), hex, error)) << error;
        EXPECT_EQ(hex, c.sha256);
    }
    std::string hex;
    Message error;
    // A file that is not there must fail, and the message must name the path it was asked for.
    EXPECT_FALSE(FileSha256(dir.File("missing.wav"), hex, error));
    EXPECT_NE(error.Text().find(dir.File("missing.wav")), std::string::npos) << error;
}

TEST(RecordingHash, AMovedOrChangedRecordingIsToldApart)
{
    test::TempDir dir;
    KeptRun run;
    // The file name has non-ASCII letters, so both the hashing and the check must open such paths.
    run.recordingPath = dir.File("jízda.wav");
    test::WriteBytes(run.recordingPath, {1, 2, 3, 4});
    Message error;
    std::string message;
    // The kept hash is taken from the file as it is now, so the first check sees it unchanged with
    // an empty message.
    ASSERT_TRUE(FileSha256(run.recordingPath, run.recordingSha256, error)) << error;

    EXPECT_EQ(CheckRecording(run, message), RecordingState::Unchanged);
    EXPECT_EQ(message, "");

    // The length stays the same and one byte differs, so only the hash can tell the files apart.
    test::WriteBytes(run.recordingPath, {1, 2, 3, 5});
    EXPECT_EQ(CheckRecording(run, message), RecordingState::Changed);
    EXPECT_EQ(message, RunMessage(kRecordingChanged, run.recordingPath, kDrawnFromStoredCurves));

    // With the file gone the state is Missing, not Changed, and the message still says the curves
    // are drawn from what was stored.
    std::remove(run.recordingPath.c_str());
    EXPECT_EQ(CheckRecording(run, message), RecordingState::Missing);
    EXPECT_EQ(message, RunMessage(kRecordingMissing, run.recordingPath, kDrawnFromStoredCurves));
}

}  // namespace
}  // namespace ventrolla
