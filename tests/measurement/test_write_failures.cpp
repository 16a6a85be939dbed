// Failure without loss for the engine's file writers: the data file (".dat")
// and the two digital sample files ("_digi.dig", "_digi.wav"), each written
// where a folder takes its name, onto a full disk and into a read-only folder.

#include "WriteFailureChecks.h"

#include "measurement/DigitalSampleWriter.h"
#include "output/DataFile.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

// A run with results: pulses at 3000 rev/min and a full set of result samples.
MeasurementState RunWithResults(const std::string& recordingPath)
{
    MeasurementState s;
    s.recordingPath = recordingPath;
    const int pulses = 200;
    s.pulseCount = pulses;
    s.pulseRpm.assign(pulses, 3000.0f);
    s.pulseTime.assign(pulses, 0.0f);
    for (int i = 1; i < pulses; ++i)
        s.pulseTime[static_cast<size_t>(i)] = 0.01f * static_cast<float>(i);
    s.lastPulse = static_cast<float>(pulses - 1);
    s.fittedLast = 100;
    s.fittedTime.assign(101, 1.5f);
    s.fittedRpm.assign(101, 3000.0f);
    s.powerValues.assign(99, 20.0f);
    s.torqueValues.assign(99, 40.0f);
    return s;
}

struct Output {
    const char* name;
    std::string ending;
    std::function<bool(const MeasurementState&, std::string&)> write;
};

const MarkerGeometry kEverything{0.0, 9000.0, 405.0, 7620.0};

std::vector<Output> Outputs()
{
    return {
        {"data file", ".dat", [](const MeasurementState& s, std::string& e) { return ExportDataFile(s, e); }},
        {"digital .dig", "_digi.dig",
         [](const MeasurementState& s, std::string& e) {
             return WriteDigitalSample(s, kEverything, DigitalFormat::Dig, e);
         }},
        {"digital WAV", "_digi.wav",
         [](const MeasurementState& s, std::string& e) {
             return WriteDigitalSample(s, kEverything, DigitalFormat::Wav, e);
         }},
    };
}

TEST(WriteFailures, EveryOutputIsWrittenWhenNothingStandsInTheWay)
{
    for (const Output& o : Outputs()) {
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        std::string error;
        EXPECT_TRUE(o.write(s, error)) << o.name << ": " << error;
        EXPECT_GT(test::ReadBytes(dir.File("run.wav" + o.ending)).size(), 10u) << o.name;
    }
}

TEST(WriteFailures, AFolderInTheWayIsReportedAndLeftAlone)
{
    for (const Output& o : Outputs()) {
        SCOPED_TRACE(o.name);
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        test::ExpectFolderInTheWayIsReported(dir.File("run.wav" + o.ending),
                                             [&](std::string& e) { return o.write(s, e); });
    }
}

TEST(WriteFailures, AFullDiskKeepsTheEarlierFile)
{
    for (const Output& o : Outputs()) {
        SCOPED_TRACE(o.name);
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        test::ExpectFullDiskKeepsTheEarlierFile(dir.File("run.wav" + o.ending),
                                                [&](std::string& e) { return o.write(s, e); });
    }
}

TEST(WriteFailures, AReadOnlyFolderKeepsTheEarlierFile)
{
    for (const Output& o : Outputs()) {
        SCOPED_TRACE(o.name);
        test::TempDir dir;
        const MeasurementState s = RunWithResults(dir.File("run.wav"));
        test::ExpectReadOnlyFolderKeepsTheEarlierFile(dir.File("run.wav" + o.ending),
                                                      [&](std::string& e) { return o.write(s, e); });
    }
}

}  // namespace
}  // namespace ventrolla
