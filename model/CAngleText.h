#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Angles in 1/1000 degree as the user reads and types them: degrees with three decimals.
// Texts are locale-free.
class CAngleText {
public:
    // "%6.3f" of the angle in degrees: " 45.000", "-90.500".
    static std::string Format(int32_t angle);
    // The leading number of a text in degrees, to the nearest 1/1000 degree (halves away from
    // zero), so that a text shown by Format reads back as the angle it came from; 0 for a text
    // without a number. Not brought into one turn.
    static int32_t Parse(std::string_view text);
    // An angle typed into a field of degrees: blanks, a decimal number (a decimal comma for its
    // point) and blanks, nothing else; in 1/1000 degree rounded as Parse rounds, magnitudes beyond
    // 2^62 clamped to it. Nothing for any other text, rather than its leading number or a clamp to
    // the int range.
    static std::optional<int64_t> Read(std::string_view text);
};
