/*
 * Simulates a car's full-throttle runs and turns them into an engine-pulse recording. Simulate
 * integrates road distance and speed with RK4 under a torque that moves through phases: cruise,
 * throttle ramp, full curve, limiter hold and engine braking. It converts distance through the
 * gearing, plus slip and limiter-bounce offsets, into engine revolutions and records a time at
 * each multiple of 1/pulsesPerRev. SimulateDay puts several runs on one clock, with coasting
 * pulses between them. RenderWav draws those times as a noisy mono PCM WAV, and RenderSampleStore
 * passes that through the loader's ReadFormat and ConvertToInternal.
 */
#include "support/sim/VehicleSim.h"

#include "measurement/RecordingLoader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <string_view>

namespace ventrolla::sim {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kG = 9.80665;

// Appends the low `bytes` bytes of v, least significant first; v = 0x1234 with bytes = 2 gives
// 0x34, 0x12.
void PutLe(std::vector<uint8_t>& out, uint32_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((v >> (8 * i)) & 0xFF));
}

}  // namespace

// Needs points sorted by rpm with distinct rpms. Example: 4250 lies between 4000 and 4500, so s =
// 0.5, h00 = h01 = 0.5, h10 = 0.125 and h11 = −0.125. The slopes are 0.00667 and −0.002 Nm per
// rpm, which gives 73 + 0.417 + 74 + 0.125 ≈ 147.5 Nm.
double TorqueCurve::Torque(double rpm) const
{
    const auto& p = points;
    if (rpm <= p.front().first)
        return p.front().second;
    if (rpm >= p.back().first)
        return p.back().second;
    // rpm is below the last point here, so the scan stops with p[i-1].first < rpm <= p[i].first.
    size_t i = 1;
    while (p[i].first < rpm)
        ++i;
    // Segment p[i-1]..p[i], Catmull-Rom slopes from the neighbours.
    const auto slope = [&](size_t k) {
        // At the first and last point the neighbour index is clamped, so the slope there is
        // one-sided.
        const size_t a = k == 0 ? 0 : k - 1, b = std::min(k + 1, p.size() - 1);
        return (p[b].second - p[a].second) / (p[b].first - p[a].first);
    };
    const double x0 = p[i - 1].first, x1 = p[i].first, h = x1 - x0;
    const double s = (rpm - x0) / h;
    const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
    const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
    return h00 * p[i - 1].second + h10 * h * slope(i - 1) + h01 * p[i].second + h11 * h * slope(i);
}

double Vehicle::Radius() const
{
    // Rim diameter plus two sidewalls (width × profile %). For 13" and 165/70: (0.3302 + 2 ×
    // 0.1155) / 2 ≈ 0.2806 m.
    return (rimInches * 0.0254 + 2.0 * tyreWidthMm * tyreProfile / 100.0 / 1000.0) / 2.0;
}

double Vehicle::InertiaFactor() const
{
    const double r = Radius();
    // With the defaults, i = 7.995, so 0.15 × 63.9 × 0.85 + 3.2 ≈ 11.35, and m·r² ≈ 78.7, which
    // gives a factor of about 1.144.
    return 1.0 + (wheelInertia + engineInertia * Ratio() * Ratio() * Efficiency()) / (mass * r * r);
}

double Vehicle::AirDensity() const
{
    const double t = temperatureC + 273.15;
    // Magnus saturation vapour pressure in hPa; the vapour term below is converted to Pa.
    const double sat = 6.1078 * std::pow(10.0, 7.5 * temperatureC / (temperatureC + 237.3));
    const double vapour = humidityPercent / 100.0 * sat * 100.0;
    // Dry-air and vapour partial densities, each p/(R·T) with its own gas constant. At 1018 hPa,
    // 25 °C and 0 % humidity this is about 1.189 kg/m³.
    return (pressureHpa * 100.0 - vapour) / (287.058 * t) + vapour / (461.495 * t);
}

double TruePowerKw(const Vehicle& vehicle, double rpm)
{
    // P = T·ω with ω = rpm·2π/60; 148 Nm at 4500 rpm is about 69.7 kW.
    return vehicle.engine.Torque(rpm) * rpm * 2.0 * kPi / 60.0 / 1000.0;
}

Run Simulate(const Vehicle& car, const RunPlan& plan)
{
    Run run;
    run.vehicle = car;
    const double r = car.Radius(), i = car.Ratio(), eta = car.Efficiency();
    const double inertialMass = car.InertiaFactor() * car.mass;
    const double rho = car.AirDensity();
    const auto rpmOf = [&](double v) { return v * i / (2 * kPi * r) * 60.0; };
    const double gradeForce = car.mass * kG * std::sin(std::atan(car.gradePercent / 100.0));
    const auto resistance = [&](double v) {
        const double air = v + car.windSpeed;
        // Drag uses the air speed relative to the car, squared with its sign, so a tail wind
        // faster than the car pushes it forward.
        return 0.5 * rho * car.dragCoefficient * car.frontalArea * air * std::fabs(air) +
               car.rollingResistance * car.mass * kG + gradeForce;
    };
    // Inverts rpmOf, so the run starts exactly at startRpm.
    double v = plan.startRpm / 60.0 * 2 * kPi * r / i;
    // The torque that balances resistance at the start speed, fixed once, so speed stays constant
    // during the cruise.
    const double cruiseTorque = resistance(v) * r / (i * eta);
    run.fullThrottleAt = plan.cruiseSeconds + plan.throttleSeconds;
    // −1 means "not yet recorded"; the loop fills it at the first step ending at or after
    // fullThrottleAt.
    run.fullThrottleRpm = -1;
    double liftOff = -1;    // the throttle closes
    double redlineAt = -1;  // the redline is reached (the limiter's first cut)
    // The phases are tested in order of priority: lift-off beats the limiter, and the limiter
    // beats the throttle phases.
    const auto torqueAt = [&](double t, double speed) {
        if (liftOff >= 0 && t >= liftOff)
            return plan.engineBrakingNm;
        if (redlineAt >= 0 && t >= redlineAt)
            return resistance(speed) * r / (i * eta);  // on the limiter: the car holds its speed
        const double full = car.torqueScale * car.engine.Torque(rpmOf(speed));
        if (t < plan.cruiseSeconds)
            return cruiseTorque;
        if (t < run.fullThrottleAt) {
            // Linear blend over the ramp; with the defaults, t = 0.45 s gives share 0.5.
            const double share = (t - plan.cruiseSeconds) / plan.throttleSeconds;
            return cruiseTorque + share * (full - cruiseTorque);
        }
        return full;
    };
    const auto accel = [&](double t, double speed) {
        // Wheel force from the engine torque, minus resistance, divided by the mass enlarged by
        // the rotating inertia.
        return (torqueAt(t, speed) * i * eta / r - resistance(speed)) / inertialMass;
    };
    // The slip bump, as extra engine revolutions.
    const auto slipRevs = [&](double t) {
        if (plan.slipRpm <= 0 || t < plan.slipAt)
            return 0.0;
        const double d = plan.slipSeconds;
        // u is capped, so once the bump is over its extra revolutions persist: slipRpm/60 · d/2.
        // For example, 600 rpm over 0.3 s adds 1.5 revolutions.
        const double u = std::min(t - plan.slipAt, d);
        // ∫ sin²(π s / d) ds = s/2 − d/(4π) sin(2π s / d)
        return plan.slipRpm / 60.0 * (u / 2 - d / (4 * kPi) * std::sin(2 * kPi * u / d));
    };
    // The limiter's bounce, as engine revolutions below those of the road
    // speed: the integral of the engine-speed offset since the first cut.
    const auto bounceRevs = [&](double t) {
        // Zero up to and at the first cut, so revolutions stay continuous there; u is capped, so
        // the deficit stays fixed after the limiter stretch.
        if (redlineAt < 0 || t <= redlineAt || plan.limiterSeconds <= 0)
            return 0.0;
        const double u = std::min(t - redlineAt, plan.limiterSeconds);
        const double d = plan.limiterDepthRpm / 60.0, f = plan.limiterHz, period = 1.0 / f;
        if (plan.limiterShape == RunPlan::Bounce::Sine)
            return -d / 2 * (u - std::sin(2 * kPi * f * u) / (2 * kPi * f));
        // Saw-tooth: the offset falls 0 → −d over the first 30 % of each period,
        // then rises back to 0; one whole period holds −d/2 · period.
        const double fall = 0.3 * period, rise = period - fall;
        const double whole = std::floor(u / period), w = u - whole * period;
        // Integral within the current period. At w = period this reaches −d·period/2, the same as
        // a whole period. With the defaults, d = 4.17 rev/s and the period is 0.25 s, so each
        // period loses about 0.52 revolutions.
        double part = w <= fall ? -d * w * w / (2 * fall)
                                : -d * fall / 2 - d * (w - fall) + d * (w - fall) * (w - fall) / (2 * rise);
        return whole * (-d / 2 * period) + part;
    };
    // Revolutions of the engine: the road distance through the gearing, plus any slip.
    double t = 0, x = 0;
    const double revPerMetre = i / (2 * kPi * r);
    const double pulseRevs = 1.0 / car.pulsesPerRev;
    // Pulse n lies at n·pulseRevs revolutions from the start; no pulse is emitted at zero.
    long next = 1;
    const double h = plan.step;
    while (true) {
        // RK4 on (x, v).
        const double k1x = v, k1v = accel(t, v);
        const double k2x = v + h / 2 * k1v, k2v = accel(t + h / 2, v + h / 2 * k1v);
        const double k3x = v + h / 2 * k2v, k3v = accel(t + h / 2, v + h / 2 * k2v);
        const double k4x = v + h * k3v, k4v = accel(t + h, v + h * k3v);
        const double x1 = x + h / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        const double v1 = v + h / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
        // Pulses inside the step: invert the cubic Hermite of x (with the slip) by bisection.
        const auto revsAt = [&](double s) {
            const double u = s / h;
            const double h00 = 2 * u * u * u - 3 * u * u + 1, h10 = u * u * u - 2 * u * u + u;
            const double h01 = -2 * u * u * u + 3 * u * u, h11 = u * u * u - u * u;
            return (h00 * x + h10 * h * v + h01 * x1 + h11 * h * v1) * revPerMetre + slipRevs(t + s) +
                   bounceRevs(t + s);
        };
        // A loop rather than an if, so one step may hold several pulses. revsAt(0) equals the
        // previous step's end value, which stayed below the threshold, so bisection has a bracket.
        while (revsAt(h) >= next * pulseRevs) {
            double lo = 0, hi = h;
            // 50 halvings shrink the bracket to h/2^50, finer than the clock needs.
            for (int it = 0; it < 50; ++it) {
                const double mid = 0.5 * (lo + hi);
                (revsAt(mid) < next * pulseRevs ? lo : hi) = mid;
            }
            run.pulseTimes.push_back(t + 0.5 * (lo + hi));
            ++next;
        }
        t += h;
        x = x1;
        v = v1;
        // Road-speed rpm at the end of that step, without slip or bounce.
        if (run.fullThrottleRpm < 0 && t >= run.fullThrottleAt)
            run.fullThrottleRpm = rpmOf(v);
        // Checked only after full throttle and only on road speed. liftOffAt marks the first cut,
        // and with no limiter stretch the throttle closes at once.
        if (redlineAt < 0 && t > run.fullThrottleAt && rpmOf(v) >= plan.redlineRpm) {
            redlineAt = t;
            run.liftOffAt = t;
            if (plan.limiterSeconds <= 0)
                liftOff = t;
        }
        if (liftOff < 0 && redlineAt >= 0 && t >= redlineAt + plan.limiterSeconds)
            liftOff = t;
        if (liftOff >= 0 && t >= liftOff + plan.liftOffSeconds)
            break;
        // Cap of 120 simulated seconds in case the redline is never reached.
        if (t > 120)
            break;
    }
    run.duration = t;
    return run;
}

Run SimulateDay(const std::vector<Leg>& day, std::vector<Run>* legs)
{
    Run out;
    // An empty day gives a default Run and leaves `legs` untouched.
    if (day.empty())
        return out;
    out.vehicle = day.front().vehicle;
    double clock = 0.0;
    for (size_t k = 0; k < day.size(); ++k) {
        Run run = Simulate(day[k].vehicle, day[k].plan);
        // out receives shifted copies; the run's own times are then shifted the same way for
        // `legs`.
        for (double t : run.pulseTimes)
            out.pulseTimes.push_back(clock + t);
        run.fullThrottleAt += clock;
        run.liftOffAt += clock;
        for (double& t : run.pulseTimes)
            t += clock;
        clock += run.duration;
        if (k + 1 < day.size()) {
            // Coasting: engine speed moves evenly from the run's last to the next start.
            const Vehicle& car = day[k].vehicle;
            const size_t n = run.pulseTimes.size();
            // Final engine speed from the last pulse interval, 60/(pulsesPerRev·Δt); 2 pulses per
            // rev 5 ms apart give 6000 rpm. With fewer than two pulses it falls back to 1000.
            const double endRpm =
                n >= 2 ? 60.0 / (car.pulsesPerRev * (run.pulseTimes[n - 1] - run.pulseTimes[n - 2])) : 1000.0;
            const double startRpm = day[k + 1].plan.startRpm, gap = day[k].gapSeconds;
            const double pulseRevs = 1.0 / car.pulsesPerRev;
            // Carries over the revolutions turned since the last pulse, so the coasting pulses
            // continue in phase.
            double revs = n >= 1 ? (clock - run.pulseTimes[n - 1]) * endRpm / 60.0 : 0.0;
            const double step = 1e-5;
            // Euler steps of 10 µs, so each step emits at most one pulse, its time rounded to the
            // step.
            for (double s = 0; s < gap; s += step) {
                revs += (endRpm + (startRpm - endRpm) * s / gap) / 60.0 * step;
                if (revs >= pulseRevs) {
                    revs -= pulseRevs;
                    out.pulseTimes.push_back(clock + s);
                }
            }
            clock += gap;
        }
        if (legs)
            legs->push_back(std::move(run));
    }
    out.duration = clock;
    // Filled only when `legs` is given; otherwise 0.
    out.fullThrottleAt = legs && !legs->empty() ? legs->front().fullThrottleAt : 0.0;
    out.liftOffAt = legs && !legs->empty() ? legs->back().liftOffAt : 0.0;
    return out;
}

std::vector<uint8_t> RenderWav(const Run& run, const Signal& sig)
{
    // A fixed seed makes the output repeatable, but only while the order of draws stays the same:
    // per pulse, then the extras, then each sample's noise.
    std::mt19937 rng(sig.seed);
    std::normal_distribution<double> gauss(0.0, 1.0);
    std::uniform_real_distribution<double> uni(0.0, 1.0);
    const double rate = sig.rate;
    const double lead = sig.leadSeconds;
    // Room for the lead, the run and a 50 ms tail.
    const size_t n = static_cast<size_t>((run.duration + lead + 0.05) * rate);
    std::vector<double> s(n, 0.0);
    // Damped ring from the first sample at or after `at`, cut after 8 time constants; samples
    // before 0 are skipped.
    const auto addIgnition = [&](double at, double amp, double ringHz, double decay) {
        const long first = static_cast<long>(std::ceil(at * rate));
        const long last = std::min<long>(static_cast<long>(n) - 1, static_cast<long>((at + 8 * decay) * rate));
        for (long j = std::max<long>(first, 0); j <= last; ++j) {
            const double tau = j / rate - at;
            s[static_cast<size_t>(j)] += amp * std::sin(2 * kPi * ringHz * tau) * std::exp(-tau / decay);
        }
    };
    const auto addTtl = [&](double at) {
        // Pulled low from `at` for ttlWidth, with exponential edges; the line idles high.
        const long first = static_cast<long>(std::ceil(at * rate));
        const long last = std::min<long>(static_cast<long>(n) - 1,
                                         static_cast<long>((at + sig.ttlWidth + 10 * sig.ttlEdge) * rate));
        for (long j = std::max<long>(first, 0); j <= last; ++j) {
            const double tau = j / rate - at;
            double depth = 1 - std::exp(-tau / sig.ttlEdge);
            if (tau > sig.ttlWidth)
                depth *= std::exp(-(tau - sig.ttlWidth) / sig.ttlEdge);
            // The line idles at +amplitude, so subtracting 2·amplitude at full depth takes it to
            // −amplitude.
            s[static_cast<size_t>(j)] -= 2 * sig.amplitude * depth;
        }
    };
    for (double p : run.pulseTimes) {
        if (sig.missing > 0 && uni(rng) < sig.missing)
            continue;
        // The jitter draw is taken even when jitterSeconds is 0, which keeps the later draws
        // aligned.
        const double at = lead + p + sig.jitterSeconds * gauss(rng);
        if (sig.waveform == Waveform::Ttl)
            addTtl(at);
        else
            addIgnition(at, sig.amplitude, sig.ringHz, sig.decaySeconds);
    }
    if (sig.extraPerSecond > 0) {
        const double total = n / rate;
        // Spurious events form a Poisson process. Ignition ones ring at 8 kHz for 60 µs, with
        // 60–100 % amplitude and a random sign.
        std::exponential_distribution<double> gap(sig.extraPerSecond);
        for (double at = gap(rng); at < total; at += gap(rng)) {
            if (sig.waveform == Waveform::Ttl)
                addTtl(at);  // a glitch on the line looks like a pulse
            else
                addIgnition(at, sig.amplitude * (0.6 + 0.4 * uni(rng)) * (uni(rng) < 0.5 ? -1 : 1), 8000, 6e-5);
        }
    }
    const double idle = sig.waveform == Waveform::Ttl ? sig.amplitude : 0.0;
    for (size_t j = 0; j < n; ++j) {
        double v = s[j] + idle;
        if (sig.noise > 0)
            v += sig.noise * gauss(rng);
        if (sig.hum > 0)
            v += sig.hum * std::sin(2 * kPi * 50.0 * j / rate);
        // Clamped to full scale before quantising.
        s[j] = std::clamp(v, -1.0, 1.0);
    }

    const int bytesPerSample = sig.bits / 8;
    std::vector<uint8_t> wav;
    wav.reserve(44 + n * bytesPerSample);
    for (char c : std::string_view("RIFF"))
        wav.push_back(static_cast<uint8_t>(c));
    // RIFF size is the 36 header bytes after this field plus the data; one second at 44,100 Hz,
    // 16-bit, gives 88,236.
    PutLe(wav, static_cast<uint32_t>(36 + n * bytesPerSample), 4);
    for (char c : std::string_view("WAVEfmt "))
        wav.push_back(static_cast<uint8_t>(c));
    PutLe(wav, 16, 4);
    // Format 1 (PCM), then 1 channel.
    PutLe(wav, 1, 2);
    PutLe(wav, 1, 2);
    PutLe(wav, static_cast<uint32_t>(sig.rate), 4);
    PutLe(wav, static_cast<uint32_t>(sig.rate * bytesPerSample), 4);
    PutLe(wav, static_cast<uint32_t>(bytesPerSample), 2);
    PutLe(wav, static_cast<uint32_t>(sig.bits), 2);
    for (char c : std::string_view("data"))
        wav.push_back(static_cast<uint8_t>(c));
    PutLe(wav, static_cast<uint32_t>(n * bytesPerSample), 4);
    for (double v : s) {
        // 16-bit is signed little-endian. 8-bit is unsigned around 128, so −1 maps to 1 and +1 to
        // 255.
        if (sig.bits == 16) {
            const auto q = static_cast<int16_t>(std::lround(v * 32767.0));
            PutLe(wav, static_cast<uint16_t>(q), 2);
        } else {
            wav.push_back(static_cast<uint8_t>(std::clamp<long>(std::lround(128.0 + v * 127.0), 0, 255)));
        }
    }
    return wav;
}

std::vector<uint8_t> RenderSampleStore(const Run& run, const Signal& signal)
{
    std::vector<uint8_t> wav = RenderWav(run, signal);
    // Going through the loader's own header parsing and conversion makes the store match what it
    // would make of a real file.
    const RecordingFormat format = ReadFormat(wav.data());
    return ConvertToInternal(std::move(wav), format);
}

}  // namespace ventrolla::sim
