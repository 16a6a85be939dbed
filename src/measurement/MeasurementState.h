#pragma once
// The program-wide record of one measurement: the opened recording, the pulse
// series found in it, the fitted engine-speed curve and the power and torque
// results. It lives for the whole run, apart from any window; a language switch
// rebuilds the main window and leaves it alone.
//
// Each value has one writer and is read directly by the others. Lists are
// indexed from 0; measured and computed values are kept in single precision and
// computed on in double precision.

#include <cstdint>
#include <string>
#include <vector>

namespace ventrolla {

// A point of the speed chart in its pixels: x grows with time, y grows downwards.
struct ChartPoint {
    double x = 0.0;
    double y = 0.0;
};

// Binomial coefficients C(degree, j), j = 0..degree, last built by the Bezier fit.
struct BezierCache {
    int32_t degree = 0;
    std::vector<double> coefficients;
};

struct MeasurementState {
    // --- Recording (the recording loader) ---
    std::string recordingPath;          // full path of the opened recording or ".dig" file
    std::vector<uint8_t> sampleStore;   // 44 header bytes, then 8-bit mono 44,100 Hz samples

    // --- Pulse series (the analysis) ---
    int pulseCount = 0;                 // entries of the pulse lists; entry 0 is a placeholder
    std::vector<float> pulseTime;       // seconds
    std::vector<float> pulseRpm;        // rev/min of the interval ending at the pulse
    std::vector<bool> pulseValid;       // passed the error analysis
    std::vector<float> pulsePos;        // index in sampleStore where the pulse was found
    std::vector<int16_t> columnPulse;   // first pulse drawn in each 2-pixel column of the speed chart
    // While an analysis runs: the rest-sample count N; after a successful one:
    // pulseCount - 1, the index of the last pulse.
    float lastPulse = 0.0f;
    float rpmScaleMax = 0.0f;           // rev/min at the top of the speed chart and pulse view
    std::vector<float> workValues;      // working list of TrimmedMean

    // --- Speed curve ---
    std::vector<ChartPoint> controlPoints;
    std::vector<ChartPoint> fittedCurve;    // 101 samples after a fit
    std::vector<float> fittedTime;
    std::vector<float> fittedRpm;
    int fittedLast = 0;
    BezierCache bezierCache;

    // --- Results ---
    std::vector<float> powerValues;     // in the chosen unit; sample k belongs to fitted sample k + 2
    std::vector<float> torqueValues;    // Nm
    std::vector<float> resultRpm;
    int16_t maxPower = 0;
    int16_t maxPowerRpm = 0;
    int16_t maxTorque = 0;
    int16_t maxTorqueRpm = 0;
    double powerAxisMax = 0.0;
    double torqueAxisMax = 0.0;
    int16_t powerChartRpmMax = 0;

    // --- Physical model (physics/PhysicsRecord.h; empty with the classic calculation) ---
    // Its results go into the lists above; these hold what only it has.
    bool physicalModel = false;         // the results above are the physical model's
    std::vector<float> wheelPowerValues;  // power at the wheels, in the chosen unit
    std::vector<float> powerLow, powerHigh;    // the band of powerValues
    std::vector<float> torqueLow, torqueHigh;  // the band of torqueValues
    std::string correctionName;         // the standard's name (Czech), as CorrectionName gives it
    double correctionFactor = 1.0;
    double pullStart = 0.0, pullEnd = 0.0;    // the times the result curve covers, seconds of recording time
    // The maxima with one decimal (one rounding, half to even); the int16
    // maxima above are the same peaks rounded once to whole numbers.
    double physicalMaxPower = 0.0, physicalMaxPowerRpm = 0.0;
    double physicalMaxTorque = 0.0, physicalMaxTorqueRpm = 0.0;
    std::vector<float> speedJumpTime;   // where an implausible jump of engine speed starts, s
    std::vector<float> speedJumpRpm;    // and the engine speed there

    // --- Application shell ---
    bool mainReady = false;
    std::string languageFileText;
    std::string languageSetting;
};

}  // namespace ventrolla
