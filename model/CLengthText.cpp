#include "model/CLengthText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "framework/CNumberText.h"
#include "framework/Numeric.h"

namespace {

constexpr double inchPerUnit = 3.90625e-06;        // 1 / 256000
constexpr double millimetrePerUnit = 9.921875e-05; // 25.4 / 256000
constexpr double milPerUnit = 0.00390625;          // 1 / 256
constexpr double unitsPerInch = 256000.0;
constexpr double unitsPerMillimetre = 10078.740157480315;
constexpr double unitsPerMil = 256.0;

std::string FormatInUnit(int32_t unit, int32_t length, int extraDecimals)
{
    switch (unit) {
    case CLengthText::unitInch:
        return CNumberText::FormatFixed(length * inchPerUnit, 4 + extraDecimals, 2) + " inch";
    case CLengthText::unitMillimetre:
        return CNumberText::FormatFixed(length * millimetrePerUnit, 3 + extraDecimals, 2) + " mm.";
    case CLengthText::unitMil:
        return CNumberText::FormatInt(TruncToInt(length * milPerUnit)) + " mil";
    default:
        return std::string();
    }
}

// A number in the unit as board units, truncated toward zero and clamped to 2^62.
int64_t Wide(int32_t unit, double number)
{
    double length = 0.0;
    switch (unit) {
    case CLengthText::unitInch:
        length = number * unitsPerInch;
        break;
    case CLengthText::unitMillimetre:
        length = number * unitsPerMillimetre;
        break;
    case CLengthText::unitMil:
        length = number * unitsPerMil;
        break;
    default:
        break;
    }
    constexpr double widest = 4611686018427387904.0; // 2^62
    if (std::isnan(length))
        return 0;
    return int64_t(std::trunc(std::clamp(length, -widest, widest)));
}

} // namespace

std::string CLengthText::FormatLength(int32_t unit, int32_t length)
{
    return FormatInUnit(unit, length, 0);
}

std::string CLengthText::FormatLengthFine(int32_t unit, int32_t length)
{
    return FormatInUnit(unit, length, 1);
}

int32_t CLengthText::ParseLength(int32_t unit, std::string_view text)
{
    return SaturateToInt(ParseLengthWide(unit, text));
}

bool CLengthText::ReadsAs(int32_t unit, std::string_view text, int32_t shown)
{
    const std::optional<int64_t> read = ReadLength(unit, text);
    return read && *read == ParseLengthWide(unit, FormatLength(unit, shown));
}

std::string CLengthText::UnitName(int32_t unit)
{
    switch (unit) {
    case unitInch:
        return "inch";
    case unitMillimetre:
        return "mm";
    case unitMil:
        return "mil";
    default:
        return std::string();
    }
}

std::optional<int64_t> CLengthText::ReadLength(int32_t unit, std::string_view text)
{
    double number = 0.0;
    size_t used = 0;
    if (UnitName(unit).empty() || !CNumberText::ParseTypedNumber(text, number, used))
        return std::nullopt;
    std::string rest;
    for (const char c : text.substr(used))
        rest += char(std::tolower(static_cast<unsigned char>(c)));
    const auto trim = [&rest] {
        const size_t first = rest.find_first_not_of(" \t");
        rest = first == std::string::npos
                   ? std::string()
                   : rest.substr(first, rest.find_last_not_of(" \t") - first + 1);
    };
    trim();
    // The unit as the field shows it, the dot after "mm" included.
    const std::string name = UnitName(unit);
    if (rest.rfind(name, 0) == 0) {
        rest.erase(0, name.size());
        if (unit == unitMillimetre && rest.rfind('.', 0) == 0)
            rest.erase(0, 1);
        trim();
    }
    if (!rest.empty())
        return std::nullopt;
    return Wide(unit, number);
}

int32_t CLengthText::Kept(int32_t unit, int32_t typed, int32_t shown)
{
    return typed == ParseLength(unit, FormatLength(unit, shown)) ? shown : typed;
}

int64_t CLengthText::ParseLengthWide(int32_t unit, std::string_view text)
{
    // Mil fields read whole numbers the way they always did; the strict reading takes decimals.
    return Wide(unit, unit == unitMil ? double(CNumberText::ParseInt(text))
                                      : CNumberText::ParseDouble(text));
}
