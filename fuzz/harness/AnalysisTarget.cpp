// The analysis of a loaded recording: the limit check over the typed limit
// texts, the pulse detector (WAV) or the interval decoder (".dig"), the error
// analysis, the speed chart's column map, and the two digital sample files
// that are written from the result.
//
// Input: options, the four limit texts (peak, rest, samples, pulses per
// revolution), a second set for an analysis run again on the same record,
// then the samples.
//   bit 0  the path ends in "dig"         bit 1  TTL      bit 2  inverted
//   bit 3  the samples are a whole file: its header is checked and converted
//          (otherwise they follow the header of an 8-bit mono 44,100 Hz file)
//   bit 4  analyse a second time with the second set of texts
//   bits 5-7 the speed chart's size (0 = the window's)

#include "FuzzInput.h"
#include "Harness.h"

#include "analysis/Analysis.h"
#include "analysis/ColumnMap.h"
#include "measurement/DigitalSampleWriter.h"
#include "measurement/Numeric.h"
#include "measurement/RecordingLoader.h"
#include "support/Fixtures.h"

#include <cmath>

namespace ventrolla::fuzz {

namespace {

struct ChartSize {
    double width;
    double height;
};
constexpr ChartSize kChartSizes[] = {
    {7620, 3780}, {7620, 3780}, {30, 15}, {0, 0}, {15000, 9000}, {7620, 0}, {1, 1}, {600, 3780},
};

SignalSettings ReadSignal(FuzzReader& in, uint8_t options, std::string& ppr)
{
    SignalSettings s;
    s.peakText = in.Text();
    s.restText = in.Text();
    s.samplesText = in.Text();
    ppr = in.Text();
    s.ttl = options & 2;
    s.invert = options & 4;
    return s;
}

// What the store looks like after the open command took the input.
bool BuildStore(const Bytes& samples, bool wholeFile, Bytes& store)
{
    if (!wholeFile) {
        store = test::MakeWav({}, samples);
        return true;
    }
    if (samples.size() < kHeaderSize)
        return false;
    const RecordingFormat format = ReadFormat(samples.data());
    if (!IsAcceptedFormat(format))
        return false;
    store = ConvertToInternal(samples, format);
    return true;
}

void CheckDigitalSamples(const MeasurementState& s)
{
    const MarkerGeometry markers;
    const Bytes dig = BuildDigitalSample(s, markers, DigitalFormat::Dig);
    FUZZ_CHECK(dig.size() >= kHeaderSize);
    FUZZ_CHECK(dig.size() - kHeaderSize <= s.pulseTime.size());

    // The digital WAV can legitimately be large (a long silence per slow
    // pulse); build it only when its bound is small.
    double bound = 0.0;
    for (size_t i = 1; i < s.pulseRpm.size(); ++i) {
        const double rpm = s.pulseRpm[i];
        if (rpm > 0.0 && 30.0 / rpm <= 60.0)
            bound += 44100.0 * 30.0 / rpm + 3.0;
    }
    if (bound > 16e6)
        return;
    const Bytes wav = BuildDigitalSample(s, markers, DigitalFormat::Wav);
    FUZZ_CHECK(wav.size() >= kHeaderSize);
    FUZZ_CHECK(static_cast<double>(wav.size() - kHeaderSize) <= bound);
}

void CheckResult(const MeasurementState& s, const AnalysisResult& r, const SignalSettings& signal,
                 const ChartSize& chart)
{
    FUZZ_CHECK(r.status != AnalysisStatus::NoRecording);
    if (r.status == AnalysisStatus::LimitRejected) {
        FUZZ_CHECK(s.pulsePos.empty());
        FUZZ_CHECK(!r.message.empty());
        return;
    }
    const size_t n = s.pulseTime.size();
    FUZZ_CHECK(s.pulseRpm.size() == n && s.pulseValid.size() == n && s.pulsePos.size() == n);
    FUZZ_CHECK(n == static_cast<size_t>(std::max(s.pulseCount, 1)));
    for (size_t i = 1; i < n; ++i) {
        FUZZ_CHECK(s.pulseTime[i] >= s.pulseTime[i - 1] || i == 1);
        FUZZ_CHECK(s.pulsePos[i] >= s.pulsePos[i - 1]);
        FUZZ_CHECK(std::isfinite(s.pulseRpm[i]) && std::isfinite(s.pulseTime[i]));
        FUZZ_CHECK(s.pulsePos[i] >= static_cast<float>(kHeaderSize) &&
                   s.pulsePos[i] < static_cast<float>(s.sampleStore.size()));
    }
    if (r.status == AnalysisStatus::TooFewPulses) {
        FUZZ_CHECK(s.pulseCount < kMinimumPulses);
        FUZZ_CHECK(s.rpmScaleMax == 0.0f);
        FUZZ_CHECK(s.lastPulse == static_cast<float>(NumberAtStart(signal.samplesText)));
        return;
    }
    FUZZ_CHECK(r.status == AnalysisStatus::Analysed);
    FUZZ_CHECK(s.pulseCount >= kMinimumPulses);
    FUZZ_CHECK(s.lastPulse == static_cast<float>(s.pulseCount - 1));
    FUZZ_CHECK(!s.pulseValid.back());
    FUZZ_CHECK(std::isfinite(s.rpmScaleMax) && s.rpmScaleMax >= 1000.0f &&
               std::fmod(s.rpmScaleMax, 1000.0f) == 0.0f);
    FUZZ_CHECK(s.fittedLast == 0);
    for (int16_t g : s.columnPulse)
        FUZZ_CHECK(g >= 0 && g < s.pulseCount);
    FUZZ_CHECK(s.columnPulse.size() <= static_cast<size_t>(std::max(chart.width, 0.0) / 30.0) + 2);
    const double t = s.pulseTime.back();
    FUZZ_CHECK(r.background.secondLines.size() <= static_cast<size_t>(std::max(t, 0.0)) + 1);
    for (const SpreadLine& line : r.background.spread)
        FUZZ_CHECK(std::isfinite(line.x) && std::isfinite(line.pinkY) && std::isfinite(line.greenY));
    for (double offset : {-45.0, 0.0, 14.9, 15.0, 3000.0, chart.width, 1e300, std::nan("")}) {
        const int g = PulseAtColumn(s, offset);
        FUZZ_CHECK(g >= -1 && g < s.pulseCount);
    }
    CheckDigitalSamples(s);
}

}  // namespace

void RunAnalysis(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    const uint8_t options = in.Byte();
    std::string ppr1;
    std::string ppr2;
    const SignalSettings first = ReadSignal(in, options, ppr1);
    const SignalSettings second = ReadSignal(in, options, ppr2);
    const Bytes samples = in.Rest();

    MeasurementState s;
    s.recordingPath = (options & 1) ? "/runs/run.wav_digi.dig" : "/runs/run.wav";
    if (!BuildStore(samples, options & 8, s.sampleStore))
        return;  // the open command rejects it; nothing is analysed

    const ChartSize& chart = kChartSizes[options >> 5];
    AnalysisInputs inputs;
    inputs.chartWidth = chart.width;
    inputs.chartHeight = chart.height;
    inputs.signal = first;
    inputs.pulsesPerRevText = ppr1;
    double lastShare = -1.0;
    AnalysisProgress progress;
    progress.caption = [&](std::string_view) { lastShare = -1.0; };
    progress.progress = [&](double share) {
        FUZZ_CHECK(share >= lastShare && share <= 1.0);
        lastShare = share;
    };
    CheckResult(s, AnalyseRecording(s, inputs, progress), first, chart);

    if (options & 16) {
        inputs.signal = second;
        inputs.pulsesPerRevText = ppr2;
        CheckResult(s, AnalyseRecording(s, inputs, progress), second, chart);
    }
}

std::vector<Bytes> AnalysisSeeds()
{
    std::vector<Bytes> seeds;
    auto seed = [&](uint8_t options, const Bytes& samples, const char* peak = "40", const char* rest = "20",
                    const char* count = "60", const char* ppr = "2") {
        seeds.push_back(FuzzWriter()
                            .Byte(options)
                            .Text(peak).Text(rest).Text(count).Text(ppr)
                            .Text("3O").Text("10").Text("1").Text("0.5")
                            .Rest(samples)
                            .Bytes());
    };
    // Alternating spikes: enough pulses for the error analysis, and too few.
    seed(0, test::SpikeSignal(60, 200, 90));
    seed(16, test::SpikeSignal(60, 100, 90), "40", "20", "60", "2");
    seed(0, test::SpikeSignal(20, 150, 90));
    // TTL levels, inverted or not.
    Bytes ttl(6000, 250);
    for (size_t i = 0; i < ttl.size(); i += 97)
        ttl[i] = 5;
    seed(2, ttl, "100", "50", "3");
    seed(6, Bytes(ttl.rbegin(), ttl.rend()), "100", "50", "3");
    // A whole 16-bit stereo file, and a 22,050 Hz one.
    seed(8, test::MakeWav({1, 2, 44100, 16}, test::ToPcm16Stereo(test::SpikeSignal(55, 120, 100))));
    seed(8 | 16, test::MakeWav({1, 1, 22050, 8}, test::SpikeSignal(55, 60, 100)));
    // ".dig" intervals, with a zero byte and slow intervals.
    Bytes intervals;
    for (int i = 0; i < 80; ++i)
        intervals.push_back(static_cast<uint8_t>(i % 9 == 0 ? 0 : 60 + i % 40));
    seed(1, intervals);
    seed(1 | 16, Bytes(70, 255), "40", "20", "60", "0");
    // More pulses than the speed chart's 16-bit column map can number.
    Bytes many(40000);
    for (size_t i = 0; i < many.size(); ++i)
        many[i] = static_cast<uint8_t>(70 + i % 25);
    seed(1, many);
    // Limit texts the check refuses.
    seed(0, test::SpikeSignal(60, 200, 90), "129", "20");
    seed(0, test::SpikeSignal(60, 200, 90), "40", "40");
    seed(0, test::SpikeSignal(60, 200, 90), "40", "20", "1e3");
    seed(0x20, test::SpikeSignal(60, 200, 90), " 40.5x", "-0", "1.0D1", "2e-3");
    return seeds;
}

}  // namespace ventrolla::fuzz
