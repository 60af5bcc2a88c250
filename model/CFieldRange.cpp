#include "model/CFieldRange.h"

#include <algorithm>
#include <cmath>

#include "framework/CMessageService.h"
#include "framework/CNumberText.h"
#include "framework/CResString.h"
#include "framework/CServices.h"
#include "model/CAngleText.h"
#include "model/CLengthText.h"
#include "resources/StringIds.h"

namespace {

// The ends of every range lie within the int range that length texts are made from.
int32_t End(int64_t value)
{
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// The end of a range as a length text that reads back within the range: a text rounded past the
// end would name a length the range refuses. `inward` is +1 at the low end, -1 at the high end.
std::string LengthEnd(int32_t unit, int64_t end, int32_t inward)
{
    std::string text;
    // A mil is 256 units, the coarsest step a length text shows.
    for (int64_t value = end, steps = 0; steps <= 512; value += inward, ++steps) {
        text = CLengthText::FormatLengthFine(unit, End(value));
        const int64_t read = CLengthText::ParseLengthWide(unit, text);
        if (inward > 0 ? read >= end : read <= end)
            break;
    }
    return text;
}

std::string Trimmed(std::string_view text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace

std::optional<int32_t> CFieldRange::TakeLength(int32_t unit, std::string_view text,
                                               const std::string& field) const
{
    const std::optional<int64_t> length = CLengthText::ReadLength(unit, text);
    if (!length) {
        Refuse(field, text, "not a length in " + CLengthText::UnitName(unit));
        return std::nullopt;
    }
    return Take(*length, field, Trimmed(text), LengthEnd(unit, m_low, 1),
                LengthEnd(unit, m_high, -1));
}

std::optional<int32_t> CFieldRange::TakeLength(int32_t unit, int64_t length,
                                               const std::string& field) const
{
    return Take(length, field, CLengthText::FormatLengthFine(unit, End(length)),
                LengthEnd(unit, m_low, 1), LengthEnd(unit, m_high, -1));
}

std::optional<int32_t> CFieldRange::TakeLength(int32_t unit, int64_t length, std::string_view typed,
                                               const std::string& field) const
{
    return Take(length, field, Trimmed(typed), LengthEnd(unit, m_low, 1),
                LengthEnd(unit, m_high, -1));
}

std::optional<int32_t> CFieldRange::TakeAngle(std::string_view text, const std::string& field) const
{
    const std::optional<int64_t> angle = CAngleText::Read(text);
    if (!angle) {
        Refuse(field, text, "not an angle in degrees");
        return std::nullopt;
    }
    return Take(*angle, field, Trimmed(text) + " degrees", Trimmed(CAngleText::Format(End(m_low))),
                Trimmed(CAngleText::Format(End(m_high))));
}

std::optional<int32_t> CFieldRange::TakeCount(std::string_view text, const std::string& field) const
{
    // A whole number and nothing more: "2.5" or "3x" is no count.
    const std::string trimmed = Trimmed(text);
    const size_t digits = trimmed.find_first_not_of("+-") == 1 ? 1 : 0;
    if (trimmed.size() <= digits ||
        trimmed.find_first_not_of("0123456789", digits) != std::string::npos) {
        Refuse(field, text, "not a whole number");
        return std::nullopt;
    }
    return TakeCount(CNumberText::ParseInt(trimmed), text, field);
}

std::optional<int32_t> CFieldRange::TakeCount(int64_t count, std::string_view typed,
                                              const std::string& field) const
{
    return Take(count, field, Trimmed(typed), std::to_string(m_low), std::to_string(m_high));
}

std::optional<int32_t> CFieldRange::Take(int64_t value, const std::string& field,
                                         const std::string& typed, const std::string& low,
                                         const std::string& high) const
{
    if (Holds(value))
        return int32_t(value);
    Refuse(field, typed, "outside " + low + " to " + high);
    return std::nullopt;
}

std::optional<CPoint> CFieldRange::TakeCorner(int32_t unit, CPoint at, std::string_view width,
                                              std::string_view height)
{
    const std::optional<int32_t> x =
        FieldRanges::position.Less(at.x).TakeLength(unit, width, "Box width");
    const std::optional<int32_t> y =
        x ? FieldRanges::position.Less(at.y).TakeLength(unit, height, "Box height") : std::nullopt;
    if (!y)
        return std::nullopt;
    return CPoint(at.x + *x, at.y + *y);
}

void CFieldRange::Refuse(const std::string& field, std::string_view typed, const std::string& why)
{
    CServices::Messages().MessageBox(
        CResString::LoadWith(IDS_VALUE_NOT_TAKEN, field + " " + Trimmed(typed) + ", " + why), "",
        MB_OK, MB_ICONEXCLAMATION);
}
