#pragma once
// A car on the road doing full-throttle runs, for the tests and the accuracy
// benchmark: it knows the engine's true torque curve, moves the car by the
// engine's torque through the gearing, tyres, rotating inertia, drag (with
// wind), rolling resistance, road grade and transmission losses (RK4), and
// turns the engine's revolutions into the pulse signal of an ignition pickup
// (or a TTL sensor) as a WAV file or as the sample store the loader makes of it.
//
// One run: a short cruise at constant engine speed, the throttle opened over
// a tenth of a second, the pull up to the redline, optionally a stretch on the
// rev limiter, then the throttle closed. A day (SimulateDay) strings several
// runs together with coasting and gear changes in between, as a driver
// records them.

#include <cstdint>
#include <utility>
#include <vector>

namespace ventrolla::sim {

// Full-throttle torque (Nm) against engine speed (rev/min): a smooth
// Catmull-Rom curve through the points, flat beyond the ends.
struct TorqueCurve {
    std::vector<std::pair<double, double>> points = {
        {1000, 95},   {2000, 120},  {3000, 138}, {4000, 146}, {4500, 148},
        {5000, 144},  {5500, 136},  {6000, 124}, {6500, 108}, {7000, 90}};
    double Torque(double rpm) const;
};

struct Vehicle {
    TorqueCurve engine;
    double finalDrive = 3.9;
    double gear = 2.05;
    double rimInches = 13, tyreWidthMm = 165, tyreProfile = 70;
    double mass = 1000;           // kg
    double engineInertia = 0.15;  // kg·m² (crank, flywheel, clutch)
    double wheelInertia = 3.2;    // kg·m², all four wheels with brakes and half shafts
    double dragCoefficient = 0.32;
    double frontalArea = 1.715;   // m²
    double rollingResistance = 0.013;
    double lossesPercent = 15;
    double temperatureC = 25, pressureHpa = 1018, humidityPercent = 0;
    double pulsesPerRev = 2;
    double gradePercent = 0;      // road grade, uphill positive
    double windSpeed = 0;         // m/s against the car (head wind positive)
    double torqueScale = 1;       // this run's engine torque against the curve (pull-to-pull variation)

    double Radius() const;         // m, from rim and tyre
    double Ratio() const { return gear * finalDrive; }
    double Efficiency() const { return 1.0 - lossesPercent / 100.0; }
    // The rotating-mass factor these inertias give: 1 + (J_w + J_e·i²·η) / (m·r²).
    double InertiaFactor() const;
    double AirDensity() const;
};

struct RunPlan {
    double startRpm = 2000;
    double cruiseSeconds = 0.4;
    double throttleSeconds = 0.1;
    double redlineRpm = 6500;
    double liftOffSeconds = 0.4;
    double engineBrakingNm = -25;
    double step = 1e-4;            // s, RK4 step
    // An engine-speed bump (wheelspin, a slipping clutch) laid over the run:
    // +slipRpm · sin²(π (t − slipAt) / slipSeconds) for slipAt <= t <= slipAt + slipSeconds.
    double slipAt = -1, slipSeconds = 0.3, slipRpm = 0;
    // At the redline the rev limiter instead of lifting off: for limiterSeconds
    // the car holds its speed while the engine speed bounces below the redline,
    // limiterDepthRpm deep, limiterHz times a second: a saw-tooth (cut: a quick
    // fall over 30 % of the period, then the rise) or a sine-like bounce.
    enum class Bounce { Sawtooth, Sine };
    double limiterSeconds = 0, limiterDepthRpm = 250, limiterHz = 4;
    Bounce limiterShape = Bounce::Sawtooth;
};

struct Run {
    Vehicle vehicle;
    std::vector<double> pulseTimes;  // s from the start of the signal
    double fullThrottleAt = 0;       // s: the throttle is fully open
    double liftOffAt = 0;            // s: the redline is reached
    double fullThrottleRpm = 0;      // engine speed when the throttle is fully open
    double duration = 0;             // s of signal
};

Run Simulate(const Vehicle& vehicle, const RunPlan& plan = {});

// One pull of a day, and the coasting (and gear change) after it: engine speed
// moves evenly from where the run ended to the next run's start over
// gapSeconds.
struct Leg {
    Vehicle vehicle;
    RunPlan plan;
    double gapSeconds = 3.0;
};

// Several runs strung together, one Run holding all their pulses; `legs`
// receives each run with its times (fullThrottleAt, liftOffAt) moved to the
// day's clock.
Run SimulateDay(const std::vector<Leg>& day, std::vector<Run>* legs = nullptr);

// True engine power in kW at an engine speed.
double TruePowerKw(const Vehicle& vehicle, double rpm);

enum class Waveform { Ignition, Ttl };

struct Signal {
    int rate = 44100;            // 44,100 or 22,050
    int bits = 16;               // 8 or 16
    Waveform waveform = Waveform::Ignition;
    double amplitude = 0.7;      // of full scale
    double ringHz = 3000;        // ignition: the ringing of the pickup
    double decaySeconds = 2.5e-4;
    double ttlWidth = 4e-4;      // TTL: how long the line is held low
    double ttlEdge = 1.5e-5;     // TTL: time constant of the edges
    double noise = 0;            // standard deviation, of full scale
    double hum = 0;              // 50 Hz mains, amplitude of full scale
    double jitterSeconds = 0;    // standard deviation of each pulse's time
    double missing = 0;          // share of pulses lost
    double extraPerSecond = 0;   // spurious spikes per second
    unsigned seed = 1;
    double leadSeconds = 0.05;   // silence before the run
};

// The run as the bytes of a mono PCM WAV file.
std::vector<uint8_t> RenderWav(const Run& run, const Signal& signal);
// The same converted as the loader converts it: 44 header bytes, then 8-bit
// 44,100 Hz samples.
std::vector<uint8_t> RenderSampleStore(const Run& run, const Signal& signal);

}  // namespace ventrolla::sim
