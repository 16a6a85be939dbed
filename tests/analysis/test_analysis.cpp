/*
 * Tests AnalyseRecording on synthetic recordings made by the test fixtures. They cover the least
 * pulse count, what a rejected limit leaves in place, a missing recording, the choice of decoder
 * by path, a pulses-per-revolution box that is no number, and the progress captions. Loaded builds
 * each test's state from a WAV of the given samples, under a path that decides how those bytes are
 * read.
 */
#include "analysis/Analysis.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

// The default path ends in .wav, so the bytes are read as samples unless a test passes another
// name.
MeasurementState Loaded(const std::vector<uint8_t>& samples, const std::string& path = "/runs/run.wav")
{
    MeasurementState s;
    s.recordingPath = path;
    s.sampleStore = test::MakeWav({}, samples);
    return s;
}

TEST(AnalyseRecording, FiftyPulsesAreTheLeastThatCanBeProcessed)
{
    // Each case gives the pulse count, the expected status and whether the error analysis ran: 49
    // is one short of fifty, and the error analysis shows only from 52 pulses.
    const struct { int pulses; AnalysisStatus status; bool errorsAnalysed; } cases[] = {
        {49, AnalysisStatus::TooFewPulses, false},
        {50, AnalysisStatus::Analysed, false},
        {51, AnalysisStatus::Analysed, false},
        {52, AnalysisStatus::Analysed, true},
    };
    for (const auto& c : cases) {
        auto s = Loaded(test::SpikeSignal(c.pulses, 441));
        const auto r = AnalyseRecording(s, AnalysisInputs{});
        EXPECT_EQ(r.status, c.status) << c.pulses;
        EXPECT_EQ(s.pulseCount, c.pulses);
        if (c.status == AnalysisStatus::TooFewPulses) {
            EXPECT_EQ(r.message, kTooFewPulsesMessage);
            EXPECT_EQ(s.rpmScaleMax, 0.0f);
            EXPECT_EQ(s.lastPulse, 60.0f);  // still the rest-sample count
            continue;
        }
        // lastPulse holds the index of the last pulse, pulses − 1, so 49 for 50 pulses.
        EXPECT_EQ(s.lastPulse, static_cast<float>(c.pulses - 1));
        int valid = 0;
        for (bool v : s.pulseValid)
            valid += v;
        // 3000 rev/min everywhere: every tested pulse but the placeholder is valid.
        EXPECT_EQ(valid, c.errorsAnalysed ? c.pulses - 2 : 0) << c.pulses;
        // The speed scale reaches 4000 only when the error analysis ran; with 52 pulses, 50 are
        // valid and the last one never is.
        EXPECT_EQ(s.rpmScaleMax, c.errorsAnalysed ? 4000.0f : 1000.0f);
        EXPECT_FALSE(s.pulseValid.back());
        EXPECT_FALSE(s.columnPulse.empty());
    }
}

TEST(AnalyseRecording, RejectedLimitsOnlyEmptyThePulsePositions)
{
    auto s = Loaded(test::SpikeSignal(60, 441));
    ASSERT_EQ(AnalyseRecording(s, AnalysisInputs{}).status, AnalysisStatus::Analysed);
    // The first analysis is kept to show that the rejected one leaves the speeds and lastPulse
    // unchanged.
    const auto rpm = s.pulseRpm;
    const float last = s.lastPulse;

    AnalysisInputs bad;
    // 500 rest samples is beyond the 1-100 range named in the message.
    bad.signal.samplesText = "500";
    const auto r = AnalyseRecording(s, bad);
    EXPECT_EQ(r.status, AnalysisStatus::LimitRejected);
    EXPECT_EQ(r.message, "Počet vzorků pro klid musí být mezi 1-100");
    EXPECT_TRUE(s.pulsePos.empty());
    EXPECT_EQ(s.pulseRpm, rpm);
    EXPECT_EQ(s.lastPulse, last);  // the earlier run stays whole for the sample-file writers
}

TEST(AnalyseRecording, NothingHappensWithoutARecording)
{
    MeasurementState s;
    // A pulse placed beforehand shows the state is left untouched when no recording path is set.
    s.pulsePos = {1.0f};
    EXPECT_EQ(AnalyseRecording(s, AnalysisInputs{}).status, AnalysisStatus::NoRecording);
    EXPECT_EQ(s.pulsePos.size(), 1u);
}

TEST(AnalyseRecording, PathEndingInDigSelectsTheDecoder)
{
    std::vector<uint8_t> intervals(80, 82);
    auto dig = Loaded(intervals, "/runs/run.wav_digi.dig");
    ASSERT_EQ(AnalyseRecording(dig, AnalysisInputs{}).status, AnalysisStatus::Analysed);
    EXPECT_EQ(dig.pulseCount, 80);
    // The bytes of a .dig file are intervals: each 82 gives 245760 / 82, about 2997 rev/min.
    EXPECT_FLOAT_EQ(dig.pulseRpm[5], 245760.0f / 82.0f);
    EXPECT_EQ(dig.rpmScaleMax, 4000.0f);

    // The same bytes under another name are samples: no pulse reaches the peak.
    auto wav = Loaded(intervals, "/runs/run.DIG");
    // The upper-case .DIG ending does not select the decoder, so the flat run of 82s is read as
    // samples.
    EXPECT_EQ(AnalyseRecording(wav, AnalysisInputs{}).status, AnalysisStatus::TooFewPulses);
}

TEST(AnalyseRecording, APulsesPerRevolutionBoxWithoutANumberGivesZeroSpeeds)
{
    auto s = Loaded(test::SpikeSignal(60, 441));
    AnalysisInputs inputs;
    // Text that is no number gives zero speeds rather than an error, and the scale stays at 1000.
    inputs.pulsesPerRevText = "two";
    ASSERT_EQ(AnalyseRecording(s, inputs).status, AnalysisStatus::Analysed);
    for (float rpm : s.pulseRpm)
        EXPECT_EQ(rpm, 0.0f);
    EXPECT_EQ(s.rpmScaleMax, 1000.0f);
}

TEST(AnalyseRecording, AnnouncesItsStages)
{
    auto s = Loaded(test::SpikeSignal(60, 441));
    std::vector<std::string> captions;
    AnalysisProgress progress;
    progress.caption = [&](std::string_view c) { captions.emplace_back(c); };
    // Every reported share must stay at or below 1.
    progress.progress = [](double share) { EXPECT_LE(share, 1.0); };
    AnalyseRecording(s, AnalysisInputs{}, progress);
    // A 60-pulse run announces two stages: the analysis, then the error analysis.
    EXPECT_EQ(captions, (std::vector<std::string>{"[ Analyzuji... ]", "[ Analýza chyb... ]"}));
}

}  // namespace
}  // namespace ventrolla
