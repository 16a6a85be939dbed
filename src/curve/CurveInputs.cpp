#include "curve/CurveInputs.h"

#include "measurement/Numeric.h"

#include <array>

namespace ventrolla {

namespace {
constexpr std::array<std::string_view, 4> kMethodNames = {"C Spline", "T Spline", "B Spline", "Bezier"};
}

std::string_view FitMethodName(FitMethod method)
{
    const int index = static_cast<int>(method);
    if (index < 0 || index >= static_cast<int>(kMethodNames.size()))
        return {};
    return kMethodNames[static_cast<size_t>(index)];
}

std::optional<FitMethod> FitMethodFromName(std::string_view name)
{
    for (size_t i = 0; i < kMethodNames.size(); ++i)
        if (kMethodNames[i] == name)
            return static_cast<FitMethod>(i);
    return std::nullopt;
}

bool PointsTextStartsRebuild(std::string_view text)
{
    const double n = NumberAtStart(text);
    return n > 5.0 && n < 50.0;
}

}  // namespace ventrolla
