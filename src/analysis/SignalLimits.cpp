#include "analysis/SignalLimits.h"

#include "measurement/Numeric.h"

namespace ventrolla {

namespace {

// A limit box read as a whole number; no number, or one outside 0..255, is 0.
int ReadLimit(const std::string& text)
{
    const double r = RoundHalfEven(NumberAtStart(text));
    return (r >= 0.0 && r <= 255.0) ? static_cast<int>(r) : 0;
}

}  // namespace

std::string_view LimitMessage(LimitError error)
{
    switch (error) {
    case LimitError::PeakOutOfRange:
        return "Hranice špičky musí být mezi 1-128";
    case LimitError::RestOutOfRange:
        return "Hranice klidu musí být mezi 1-128";
    case LimitError::SamplesOutOfRange:
        return "Počet vzorků pro klid musí být mezi 1-100";
    case LimitError::PeakNotAboveRest:
        return "Hodnota špicky musí být vyšší než hodnota klidu";
    case LimitError::None:
        break;
    }
    return {};
}

LimitCheck CheckLimits(const SignalSettings& settings)
{
    LimitCheck c;
    c.peak = ReadLimit(settings.peakText);
    c.rest = ReadLimit(settings.restText);
    const double n = NumberAtStart(settings.samplesText);
    c.restSamples = static_cast<float>(n);

    // In TTL mode the accepted range is 1..255, although the messages say 1-128.
    const int top = settings.ttl ? 255 : 128;
    if (c.peak < 1 || c.peak > top)
        c.error = LimitError::PeakOutOfRange;
    else if (c.rest < 1 || c.rest > top)
        c.error = LimitError::RestOutOfRange;
    else if (!(n >= 1.0 && n <= 100.0))
        c.error = LimitError::SamplesOutOfRange;
    else if (c.peak <= c.rest)
        c.error = LimitError::PeakNotAboveRest;
    return c;
}

}  // namespace ventrolla
