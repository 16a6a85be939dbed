#include "analysis/SignalLimits.h"

#include <gtest/gtest.h>

namespace ventrolla {
namespace {

TEST(CheckLimits, ReportsTheFirstFailingTest)
{
    const struct {
        const char *peak, *rest, *samples;
        bool ttl;
        LimitError error;
    } cases[] = {
        {"40", "20", "60", false, LimitError::None},
        {"129", "20", "60", false, LimitError::PeakOutOfRange},
        {"129", "20", "60", true, LimitError::None},  // TTL accepts 1..255
        {"255", "254", "60", true, LimitError::None},
        {"300", "20", "60", false, LimitError::PeakOutOfRange},  // outside 0..255 reads as 0
        {"300", "20", "60", true, LimitError::PeakOutOfRange},
        {"abc", "20", "60", false, LimitError::PeakOutOfRange},
        {"0.4", "20", "60", false, LimitError::PeakOutOfRange},   // rounds to 0
        {"128.5", "20", "60", false, LimitError::None},           // rounds half to even: 128
        {"40", "0", "60", false, LimitError::RestOutOfRange},
        {"40", "", "60", true, LimitError::RestOutOfRange},
        {"40", "20", "0.5", false, LimitError::SamplesOutOfRange},
        {"40", "20", "101", false, LimitError::SamplesOutOfRange},
        {"40", "20", "100", false, LimitError::None},
        {"40", "20", "1", false, LimitError::None},
        {"40", "40", "60", false, LimitError::PeakNotAboveRest},
        {"20", "40", "60", true, LimitError::PeakNotAboveRest},
        {"0", "0", "0", false, LimitError::PeakOutOfRange},  // only the first failure is reported
        {"40", "200", "500", false, LimitError::RestOutOfRange},
    };
    for (const auto& c : cases) {
        const LimitCheck check = CheckLimits({c.peak, c.rest, c.samples, c.ttl, false});
        EXPECT_EQ(check.error, c.error) << c.peak << " " << c.rest << " " << c.samples << " ttl=" << c.ttl;
    }
}

TEST(CheckLimits, YieldsWholeLimitsAndTheUnroundedSampleCount)
{
    const LimitCheck check = CheckLimits({" 39.5", "20.5abc", "60.7", false, false});
    EXPECT_TRUE(check.ok());
    EXPECT_EQ(check.peak, 40);
    EXPECT_EQ(check.rest, 20);
    EXPECT_FLOAT_EQ(check.restSamples, 60.7f);
}

TEST(CheckLimits, MessagesAreTheProgramsOwn)
{
    EXPECT_EQ(LimitMessage(LimitError::PeakOutOfRange), "Hranice špičky musí být mezi 1-128");
    EXPECT_EQ(LimitMessage(LimitError::RestOutOfRange), "Hranice klidu musí být mezi 1-128");
    EXPECT_EQ(LimitMessage(LimitError::SamplesOutOfRange), "Počet vzorků pro klid musí být mezi 1-100");
    EXPECT_EQ(LimitMessage(LimitError::PeakNotAboveRest), "Hodnota špicky musí být vyšší než hodnota klidu");
    EXPECT_EQ(LimitMessage(LimitError::None), "");
}

TEST(DetectionValue, DependsOnTheSignalOptions)
{
    const struct { uint8_t s; bool ttl, invert; int w, shown; } cases[] = {
        {128, false, false, 0, 128}, {168, false, false, 40, 168}, {88, false, false, 40, 88},
        {0, false, false, 128, 0},   {255, false, true, 127, 0},   {0, true, false, 255, 0},
        {255, true, false, 0, 255},  {0, true, true, 0, 255},      {200, true, true, 200, 55},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DetectionValue(c.s, c.ttl, c.invert), c.w) << int(c.s) << c.ttl << c.invert;
        EXPECT_EQ(DisplayValue(c.s, c.invert), c.shown) << int(c.s) << c.invert;
    }
}

}  // namespace
}  // namespace ventrolla
