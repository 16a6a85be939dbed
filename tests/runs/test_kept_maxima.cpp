// The physical model's maxima are rounded once: the record's whole numbers
// and the kept run's one decimal both come from the curve's own peak, so the
// window and the batch command keep the same value.
#include "physics/PhysicsRecord.h"
#include "runs/KeptRun.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

PhysicsResult ResultWithPeak(float peak)
{
    PhysicsResult r;
    for (int k = 0; k < 5; ++k) {
        r.resultRpm.push_back(3000.0f + 500.0f * k);
        r.resultTime.push_back(1.0 + 0.2 * k);
        r.powerValues.push_back(k == 3 ? peak : peak - 10.0f);
        r.torqueValues.push_back(k == 1 ? 150.46f : 140.0f);
    }
    r.maxPower = 99.5;  // the peak 99.46 with one decimal
    r.maxPowerRpm = 4500.0;
    r.maxTorque = 150.5;
    r.maxTorqueRpm = 3500.0;
    return r;
}

TEST(KeptMaxima, AreRoundedOnceAndKeptAlikeByTheWindowAndTheBatch)
{
    MeasurementState state;
    const PhysicsResult r = ResultWithPeak(99.46f);
    WritePhysicalResults(state, r);
    // Whole numbers from the peak itself: 99.46 is 99, not 99.5 rounded again to 100.
    EXPECT_EQ(state.maxPower, 99);
    EXPECT_EQ(state.maxTorque, 150);
    EXPECT_EQ(state.maxPowerRpm, 4500);
    // The kept run (the window's road) holds the one-decimal value the batch keeps.
    KeptRun run;
    TakeMeasurement(state, run);
    EXPECT_DOUBLE_EQ(run.maxPower, r.maxPower);
    EXPECT_DOUBLE_EQ(run.maxTorque, r.maxTorque);
    EXPECT_DOUBLE_EQ(run.maxPowerRpm, 4500.0);
}

}  // namespace
}  // namespace ventrolla
