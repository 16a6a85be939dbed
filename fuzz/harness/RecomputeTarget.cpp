// The road from the pulses to power and torque with the boxes' texts fuzzed:
// the range markers, Expert mode with its number of points and method, the
// vehicle data and the unit; then the record text for the grid and the data
// file made from the results.
//
// Input: options, then the texts: start marker, end marker, points, and the
// twelve vehicle boxes.
//   bits 0-1 the analysed run (three small recordings, analysed once)
//   bit 2  Expert mode        bits 3-4 method        bits 5-6 unit
//   bit 7  also the partial roads (a vehicle change, a fit change)

#include "FuzzInput.h"
#include "Harness.h"

#include "analysis/Analysis.h"
#include "curve/ControlPoints.h"
#include "curve/SpeedCurve.h"
#include "grid/DataTxt.h"
#include "measurement/Numeric.h"
#include "output/DataFile.h"
#include "output/ResultRecordText.h"
#include "power/Recompute.h"
#include "support/Fixtures.h"

#include <array>
#include <cmath>

namespace ventrolla::fuzz {

namespace {

// An 8-bit mono run whose pulses come closer and closer: the engine speeds up.
Bytes RisingRun(int pulses, double firstSpacing, double lastSpacing, int jitterEvery)
{
    Bytes samples(44100 / 10, 128);
    double pos = 50.0;
    for (int k = 0; k < pulses; ++k) {
        const double spacing = firstSpacing + (lastSpacing - firstSpacing) * k / pulses;
        pos += spacing + ((jitterEvery && k % jitterEvery == 0) ? spacing / 3 : 0.0);
        const size_t at = static_cast<size_t>(pos);
        if (samples.size() < at + 80)
            samples.resize(at + 80, 128);
        samples[at] = 240;
        samples[at + 1] = 20;
    }
    return samples;
}

const MeasurementState& AnalysedRun(int which)
{
    static const std::array<MeasurementState, 4> runs = [] {
        std::array<MeasurementState, 4> r;
        const Bytes recordings[4] = {
            RisingRun(160, 441, 147, 0),  // 3000 to 9000 rev/min, clean
            RisingRun(120, 300, 200, 7),  // with a stray pulse now and then
            RisingRun(60, 200, 190, 0),   // barely enough pulses
            RisingRun(100, 150, 450, 0),  // slowing down
        };
        for (int i = 0; i < 4; ++i) {
            r[i].recordingPath = "/runs/run.wav";
            r[i].sampleStore = test::MakeWav({}, recordings[i]);
            AnalysisInputs inputs;
            inputs.signal.samplesText = "3";
            if (AnalyseRecording(r[i], inputs).status != AnalysisStatus::Analysed)
                Fail("the base run does not analyse", __FILE__, __LINE__);
        }
        return r;
    }();
    return runs[static_cast<size_t>(which)];
}

void CheckCurve(const MeasurementState& s, const CurveInputs& curve)
{
    FUZZ_CHECK(curve.pointCount >= 0);
    FUZZ_CHECK(s.controlPoints.size() == static_cast<size_t>(std::max<int>(curve.pointCount, 1)));
    FUZZ_CHECK(s.fittedLast == kFittedSampleLast);
    FUZZ_CHECK(s.fittedCurve.size() == static_cast<size_t>(kFittedSampleLast) + 1);
    FUZZ_CHECK(s.fittedTime.size() == s.fittedCurve.size() && s.fittedRpm.size() == s.fittedCurve.size());
    for (size_t i = 0; i < s.fittedTime.size(); ++i)
        FUZZ_CHECK(std::isfinite(s.fittedTime[i]) && std::isfinite(s.fittedRpm[i]));
}

void CheckPower(const MeasurementState& s, bool finished)
{
    const size_t n = s.powerValues.size();
    FUZZ_CHECK(n >= 1 && s.torqueValues.size() == n && s.resultRpm.size() == n);
    FUZZ_CHECK(n <= static_cast<size_t>(std::max(s.fittedLast - 1, 1)));
    for (size_t k = 0; k < n; ++k)
        FUZZ_CHECK(std::isfinite(s.powerValues[k]) && std::isfinite(s.torqueValues[k]));
    if (finished) {
        FUZZ_CHECK(n == static_cast<size_t>(s.fittedLast) - 1);
        FUZZ_CHECK(std::isfinite(s.powerAxisMax) && std::isfinite(s.torqueAxisMax));
        FUZZ_CHECK(s.powerAxisMax >= 0.0 && s.torqueAxisMax >= 0.0);
    }
}

void CheckOutputs(const MeasurementState& s)
{
    for (std::string_view separator : {".", ","}) {
        const std::string text = ResultRecordText(s, separator);
        DataTxt records;
        records.Source(text);
        FUZZ_CHECK(records.FieldCount() == 4);
        FUZZ_CHECK(records.RecordCount() >= 0 && records.RecordCount() <= s.fittedLast);
        records.MoveFirst();
        for (int r = 0; r < records.RecordCount(); ++r, records.MoveNext())
            FUZZ_CHECK(!records.Column("otacky").empty());
        const std::string file = DataFileText(s, separator);
        FUZZ_CHECK(file.empty() || file.back() == '\n');
    }
}

}  // namespace

void RunRecompute(const uint8_t* data, size_t size)
{
    FuzzReader in(data, size);
    const uint8_t options = in.Byte();
    MeasurementState s = AnalysedRun(options & 3);

    CurveInputs curve;
    // Markers arrive as positions; the batch command reads them from text.
    curve.startMarkerLeft = NumberAtStart(in.Text());
    curve.endMarkerLeft = NumberAtStart(in.Text());
    curve.pointsText = in.Text();
    curve.expert = options & 4;
    curve.method = static_cast<FitMethod>((options >> 3) & 3);
    curve.pointCount = static_cast<int16_t>(in.Byte());  // left over from an earlier run

    VehicleInputs vehicle;
    for (std::string* box : {&vehicle.txtprev1, &vehicle.txtprev2, &vehicle.r1, &vehicle.r2, &vehicle.r3,
                             &vehicle.tvaha, &vehicle.txtteplota, &vehicle.txttlak, &vehicle.txtplocha,
                             &vehicle.txttreni, &vehicle.txtztr, &vehicle.txtvyska})
        *box = in.Text();
    const int unit = (options >> 5) & 3;
    vehicle.unit = static_cast<PowerUnit>(unit == 3 ? 0 : unit);

    const bool finished = RecomputeAll(s, curve, vehicle);
    CheckCurve(s, curve);
    CheckPower(s, finished);
    CheckOutputs(s);

    if (options & 128) {
        // The unit box, then a change of method in Expert mode (fit and power).
        vehicle.unit = PowerUnit::Horsepower;
        CheckPower(s, RecomputeAfterVehicleChange(s, vehicle));
        curve.expert = true;
        curve.method = static_cast<FitMethod>((static_cast<int>(curve.method) + 1) % 4);
        const bool again = RecomputeAfterFitChange(s, curve, vehicle);
        CheckCurve(s, curve);
        CheckPower(s, again);
        // Dragging a point somewhere odd, as Expert mode allows.
        if (curve.pointCount > 0) {
            s.controlPoints[0] = ChartPoint{-1e9, 1e9};
            const bool dragged = RecomputeAfterFitChange(s, curve, vehicle);
            CheckCurve(s, curve);
            CheckPower(s, dragged);
            FUZZ_CHECK(FindControlPoint(s, curve, -1e9, 1e9) == 0);
        }
        CheckOutputs(s);
    }
}

std::vector<Bytes> RecomputeSeeds()
{
    std::vector<Bytes> seeds;
    const std::vector<std::string> defaults = {"3.9", "3.8", "13", "165", "70", "1000",
                                               "25",  "1018", "1715", "0.32", "15", "350"};
    auto seed = [&](uint8_t options, const char* start, const char* end, const char* points,
                    std::vector<std::string> boxes) {
        FuzzWriter w;
        w.Byte(options).Text(start).Text(end).Text(points).Byte(7);
        for (const std::string& b : boxes)
            w.Text(b);
        seeds.push_back(w.Bytes());
    };
    seed(0, "615", "7800", "7", defaults);
    seed(1 | 128, "615", "7800", "7", defaults);
    seed(2 | 4 | (3 << 3), "1000", "5000", "12", defaults);
    seed(3 | 4 | (0 << 3) | 128, "7800", "615", "40", defaults);
    seed(4 | (1 << 3) | (2 << 5), "405", "8025", "6", defaults);
    auto odd = defaults;
    odd[0] = "0";          // no final drive: every speed division fails
    odd[5] = "-1000";      // negative mass
    odd[7] = "abc";        // no pressure
    odd[10] = "100";       // all lost
    seed(0, "615", "7800", "7", odd);
    auto big = defaults;
    big[4] = "1e300";
    big[8] = "1E308";
    seed(1, "-1e308", "1e308", "1e9", big);
    return seeds;
}

}  // namespace ventrolla::fuzz
