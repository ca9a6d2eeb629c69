// Numbers typed by the user: the numeric prefix, locale-independent, and
// narrowing that saturates.

#include "platform/numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace {

// The text and the value its numeric prefix must give.
struct PrefixCase {
    const char *text;
    double value;
};

class NumericPrefix : public testing::TestWithParam<PrefixCase> {};

TEST_P(NumericPrefix, ReadsThePrefix)
{
    EXPECT_EQ(platform::numericPrefix(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// Leading blanks and tabs are skipped and a '+' is accepted. There is no exponent ("1e5" gives 1),
// and a comma ends the number ("3,5" gives 3). Text with no digits gives 0.
INSTANTIATE_TEST_SUITE_P(
    Table, NumericPrefix,
    testing::Values(PrefixCase{"31", 31}, PrefixCase{"  7x", 7}, PrefixCase{"30.5", 30.5}, PrefixCase{"-1", -1},
                    PrefixCase{"+2.25px", 2.25}, PrefixCase{".5", 0.5}, PrefixCase{"5.", 5}, PrefixCase{"abc", 0},
                    PrefixCase{"", 0}, PrefixCase{"-", 0}, PrefixCase{" .", 0}, PrefixCase{"1e5", 1},
                    PrefixCase{"3,5", 3}, PrefixCase{"\t12", 12}));

TEST(NumericPrefixLimits, HugeAndTinyPrefixes)
{
    // 400 nines overflow to infinity rather than failing; a tiny value underflows to 0.
    const QString huge = QString(400, u'9');
    EXPECT_EQ(platform::numericPrefix(huge), std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::numericPrefix("-" + huge), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(platform::numericPrefix("0." + QString(400, u'0') + "1"), 0.0);
}

TEST(NumericPrefixLimits, SameUnderAFrenchLocale)
{
    // The numeric locale is saved so it can be restored after the check.
    const char *previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    if (!std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no fr_FR.UTF-8 locale";
    // A French numeric locale uses a comma as its decimal separator, yet the point must still be
    // read.
    EXPECT_EQ(platform::numericPrefix(QStringLiteral("30.5")), 30.5);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

struct RoundCase {
    double value;
    std::int32_t as32;
    std::int16_t as16;
};

class RoundSaturated : public testing::TestWithParam<RoundCase> {};

// Halves round to the even neighbour (30.5 and 29.5 both give 30, and -0.5 gives 0). Values out of
// range clamp to the type's limits, and NaN gives 0.
TEST_P(RoundSaturated, TiesToEvenAndSaturates)
{
    EXPECT_EQ(platform::roundToInt32(GetParam().value), GetParam().as32);
    EXPECT_EQ(platform::roundToInt16(GetParam().value), GetParam().as16);
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoundSaturated,
    testing::Values(RoundCase{30.5, 30, 30}, RoundCase{29.5, 30, 30}, RoundCase{-0.5, 0, 0}, RoundCase{3.5, 4, 4},
                    RoundCase{99999999999.0, 2147483647, 32767}, RoundCase{-1e300, -2147483647 - 1, -32768},
                    RoundCase{std::numeric_limits<double>::infinity(), 2147483647, 32767},
                    RoundCase{std::nan(""), 0, 0}));

} // namespace
