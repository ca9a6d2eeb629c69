#pragma once
// Numbers the user types into boxes: the numeric prefix of the text, read
// the same under every locale, and narrowing that saturates.

#include <QString>

#include <cstdint>
#include <string_view>

namespace platform {

// Leading blanks skipped, an optional sign, digits, an optional '.' and
// digits; no exponent. No digits give 0; a prefix too long for a double
// gives +-infinity (or 0 when it is vanishingly small).
double numericPrefix(std::string_view text);
double numericPrefix(const QString &text);

// Rounded to the nearest integer, ties to even, and saturated to the range.
std::int32_t roundToInt32(double value);
std::int16_t roundToInt16(double value);

} // namespace platform
