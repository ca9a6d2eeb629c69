/*
 * Reads the leading decimal number of text a user typed, with no locale rules, and narrows doubles
 * to 32- or 16-bit integers by rounding and saturating. numericPrefix scans the text by hand to
 * find where the sign, digits and fraction end, then gives only the unsigned span to from_chars
 * and applies the sign itself. The QString overload converts to a std::string and reuses it, and
 * both rounding functions share one template.
 */
#include "platform/numbers.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace platform {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

template <typename Int>
Int roundSaturated(double value)
{
    if (std::isnan(value))
        return 0;
    // nearbyint rounds in the current rounding mode, which by default sends ties to even: 2.5
    // gives 2 and -2.5 gives -2.
    const double v = std::nearbyint(value);
    // NaN is gone by now, so these comparisons order every value left; an infinity lands on a
    // bound.
    if (v >= double(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (v <= double(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return Int(v);
}

} // namespace

double numericPrefix(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    // The span handed to from_chars starts after the sign, which is applied at the end.
    const std::size_t start = i;
    std::size_t digits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone sign or a lone '.' counts no digits: "-." gives 0.
    if (digits == 0)
        return 0.0;
    double value = 0.0;
    // from_chars reads a plain decimal the same under every locale (strtod
    // would read "30.5" as 30 under a French one).
    const auto result = std::from_chars(s.data() + start, s.data() + i, value, std::chars_format::fixed);
    if (result.ec == std::errc::result_out_of_range) {
        // Too many digits for a double: either huge or vanishingly small.
        const std::string_view number = s.substr(start, i - start);
        // Tiny when no nonzero digit comes before the '.': "0.000…0001" with hundreds of zeros
        // gives 0, while a long integer part gives infinity.
        const bool tiny = number.find_first_of("123456789") >= number.find('.');
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}

double numericPrefix(const QString &text)
{
    const std::string s = text.toStdString();
    return numericPrefix(std::string_view(s));
}

std::int32_t roundToInt32(double value)
{
    return roundSaturated<std::int32_t>(value);
}

std::int16_t roundToInt16(double value)
{
    return roundSaturated<std::int16_t>(value);
}

} // namespace platform
