#include "model/CAngleText.h"

#include <algorithm>
#include <cmath>

#include "framework/CNumberText.h"
#include "framework/Numeric.h"

std::string CAngleText::Format(int32_t angle)
{
    return CNumberText::FormatFixed(angle * 0.001, 3, 6);
}

int32_t CAngleText::Parse(std::string_view text)
{
    return RoundToInt(CNumberText::ParseDouble(text) * 1000.0);
}

std::optional<int64_t> CAngleText::Read(std::string_view text)
{
    double degrees = 0.0;
    size_t used = 0;
    if (!CNumberText::ParseTypedNumber(text, degrees, used) ||
        text.find_first_not_of(" \t", used) != std::string_view::npos)
        return std::nullopt;
    constexpr double widest = 4611686018427387904.0; // 2^62
    return int64_t(std::round(std::clamp(degrees * 1000.0, -widest, widest)));
}
