/*
 * Checks the data file's text and its writing. DataFileText prints one line per fitted sample from
 * 2 on, in zones of 14 columns ended by CR LF, and stops where the power values run out.
 * DataFilePath adds ".dat" to the recording's name, ExportDataFile replaces an older file whole,
 * and WriteDataFile keeps the old file when the new one cannot be written. OneLine builds the
 * smallest state that gives one line.
 */
#include "output/DataFile.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <sys/resource.h>

namespace ventrolla {
namespace {

// Samples 0 and 1 print nothing, so the only line is sample 2, whose power and torque are result
// 0.
MeasurementState OneLine(float time, float rpm, float power, float torque)
{
    MeasurementState s;
    s.fittedLast = 2;
    s.fittedTime = {0.0f, 0.0f, time};
    s.fittedRpm = {0.0f, 0.0f, rpm};
    s.powerValues = {power};
    s.torqueValues = {torque};
    return s;
}

TEST(DataFile, PrintZonesSignsAndLineEnds)
{
    const struct { MeasurementState state; const char* line; } cases[] = {
        // Zones of 14 start at columns 1, 15, 29 and 43.
        {OneLine(1.1f, 3100.0f, 23.046f, 70.99f),
         " 1.1           3100          23.046        70.99 \r\n"},
        // A minus sign takes the blank's place.
        {OneLine(0.5f, 3000.0f, -0.25f, -12.5f),
         " 0.5           3000         -0.25         -12.5 \r\n"},
        // Exponent forms; a value that fills its zone exactly is followed at once by the next.
        {OneLine(0.00001f, 12345678.0f, -0.00012345678f, 0.0f),
         " 1E-05         1.234568E+07 -0.0001234568  0 \r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataFileText(c.state, "."), c.line);
}

TEST(DataFile, OneLinePerFittedSampleFromTwoOn)
{
    MeasurementState s;
    s.fittedLast = 100;
    for (int i = 0; i <= 100; ++i) {
        s.fittedTime.push_back(static_cast<float>(i));
        s.fittedRpm.push_back(3000.0f);
    }
    s.powerValues.assign(99, 1.0f);
    s.torqueValues.assign(99, 2.0f);
    const std::string text = DataFileText(s, ",");
    size_t lines = 0;
    for (char ch : text)
        lines += ch == '\n';
    EXPECT_EQ(lines, 99u);
    // rfind from 0 matches only at the start: the text begins with sample 2's line.
    EXPECT_EQ(text.rfind(" 2             3000          1             2 \r\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 47), " 100           3000          1             2 \r\n");

    s.powerValues.resize(10);  // a calculation that ended early
    // Ten results give lines for samples 2 to 11, each 47 bytes: three zones of 14, then " 2 ", CR
    // and LF.
    EXPECT_EQ(DataFileText(s, ".").size(), 10 * 47u);
}

TEST(DataFile, NamedAfterTheRecordingAndReplaced)
{
    test::TempDir dir;
    MeasurementState s = OneLine(1.1f, 3100.0f, 23.046f, 70.99f);
    s.recordingPath = dir.File("run.wav");
    EXPECT_EQ(DataFilePath(s.recordingPath), dir.File("run.wav.dat"));

    // The old file is longer than the new text, so the equality below shows it was replaced, with
    // no old tail left.
    test::WriteBytes(dir.File("run.wav.dat"), std::vector<uint8_t>(5000, 'x'));
    Message error;
    ASSERT_TRUE(ExportDataFile(s, error)) << error;
    EXPECT_EQ(test::ReadText(dir.File("run.wav.dat")), DataFileText(s, "."));
}

TEST(DataFile, AFailedWriteKeepsTheEarlierFile)
{
    test::TempDir dir;
    const std::string path = dir.File("run.wav.dat");
    MeasurementState s;
    s.fittedLast = 100;
    s.fittedTime.assign(101, 1.5f);
    s.fittedRpm.assign(101, 3000.0f);
    s.powerValues.assign(99, 20.0f);
    s.torqueValues.assign(99, 40.0f);
    test::WriteBytes(path, std::vector<uint8_t>{'o', 'l', 'd'});

    // Files may grow to 100 bytes only: the new file (about 4 KB) cannot be written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // With SIGXFSZ ignored, passing the limit makes the write fail instead of ending the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Message error;
    const bool written = WriteDataFile(path, s, error);
    // Restored before any expectation, so limit and handler are back even if a check fails.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    EXPECT_NE(error.Text().find(path), std::string::npos) << error;
    EXPECT_EQ(test::ReadText(path), "old");
}

}  // namespace
}  // namespace ventrolla
