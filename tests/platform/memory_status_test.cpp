/*
 * Table-driven tests of platform::ParseMemInfo, which reads meminfo text into an optional status
 * holding TotalPhys and AvailPhys in bytes and dwMemoryLoad as the percentage in use. Figures are
 * in kB and multiplied by 1024. MemAvailable is preferred, with MemFree used only when it is
 * absent. Text that is rejected gives an empty optional. GlobalMemoryStatus is also tested on a
 * fixture file, on a missing file and on a folder, and once without a path on the machine running
 * the tests.
 */
#include "platform/memory_status.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <string>

namespace {

// One case: the text, whether it must parse, and the figures expected when it does.
struct MemInfoCase {
    const char *name;
    const char *text;
    bool parsed;
    std::uint32_t load;
    std::uint64_t totalBytes;
    std::uint64_t availBytes;
};

constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();

// Worked examples: 100 kB total with 63 kB available gives 102400 and 64512 bytes and (100-63)/100
// = 37%. 3 kB total with 1 kB available gives 2/3 in use, about 66.7, rounded down to 66. Typical
// has exactly half available, giving 50.
const MemInfoCase kCases[] = {
    {"Typical",
     "MemTotal:       16318412 kB\n"
     "MemFree:          803288 kB\n"
     "MemAvailable:    8159206 kB\n"
     "Buffers:          211508 kB\n",
     true, 50, 16318412ull * 1024, 8159206ull * 1024},
    // 37 % in use: the about box then reads 63%.
    {"ThirtySevenPercent", "MemTotal: 100 kB\nMemAvailable: 63 kB\n", true, 37, 102400, 64512},
    // The load is rounded down: 2/3 in use is 66.
    {"LoadRoundsDown", "MemTotal: 3 kB\nMemAvailable: 1 kB\n", true, 66, 3072, 1024},
    {"AvailableBeforeTotal", "MemAvailable: 1024 kB\nMemTotal: 4096 kB\n", true, 75, 4194304, 1048576},
    // Kernels before MemAvailable: the free figure stands in.
    {"FreeWhenNoAvailable", "MemTotal: 1000 kB\nMemFree: 250 kB\n", true, 75, 1024000, 256000},
    {"CrLfLines", "MemTotal: 2048 kB\r\nMemAvailable: 2048 kB\r\n", true, 0, 2097152, 2097152},
    {"NoFinalNewline", "MemTotal: 2048 kB\nMemAvailable: 0 kB", true, 100, 2097152, 0},
    // The first line of a name counts.
    {"FirstLineWins", "MemTotal: 200 kB\nMemAvailable: 100 kB\nMemTotal: 999 kB\n", true, 50, 204800, 102400},
    // More available than total is nonsense: nothing in use, not a wrapped load.
    {"AvailableAboveTotal", "MemTotal: 100 kB\nMemAvailable: 500 kB\n", true, 0, 102400, 102400},
    // Figures past 64 bits of bytes saturate instead of wrapping.
    {"HugeFigures", "MemTotal: 99999999999999999999999 kB\nMemAvailable: 99999999999999999999999 kB\n",
     true, 0, (kMax / 1024) * 1024, (kMax / 1024) * 1024},
    {"HugeTotalSmallAvail", "MemTotal: 18446744073709551615 kB\nMemAvailable: 0 kB\n", true, 100,
     (kMax / 1024) * 1024, 0},

    {"Empty", "", false, 0, 0, 0},
    {"NoTotal", "MemFree: 10 kB\nMemAvailable: 10 kB\n", false, 0, 0, 0},
    {"ZeroTotal", "MemTotal: 0 kB\nMemAvailable: 0 kB\n", false, 0, 0, 0},
    {"NoAvailableNorFree", "MemTotal: 10 kB\n", false, 0, 0, 0},
    {"TotalNotANumber", "MemTotal: lots kB\nMemAvailable: 1 kB\n", false, 0, 0, 0},
    {"NegativeTotal", "MemTotal: -5 kB\nMemAvailable: 1 kB\n", false, 0, 0, 0},
    {"TotalInAnotherUnit", "MemTotal: 10 MB\nMemAvailable: 1 kB\n", false, 0, 0, 0},
    {"TotalWithoutUnit", "MemTotal: 10\nMemAvailable: 1 kB\n", false, 0, 0, 0},
    {"NameMustMatchExactly", "MemTotalX: 10 kB\nMemAvailable: 1 kB\n", false, 0, 0, 0},
};

class ParseMemInfoTest : public testing::TestWithParam<MemInfoCase> {};

TEST_P(ParseMemInfoTest, Figures)
{
    const MemInfoCase &c = GetParam();
    const auto status = platform::ParseMemInfo(c.text);
    // The figures are checked only for cases that must parse; for the others the expected figures
    // are zeros and unused.
    ASSERT_EQ(status.has_value(), c.parsed);
    if (!status)
        return;
    EXPECT_EQ(status->dwMemoryLoad, c.load);
    EXPECT_EQ(status->TotalPhys, c.totalBytes);
    EXPECT_EQ(status->AvailPhys, c.availBytes);
}

INSTANTIATE_TEST_SUITE_P(MemInfo, ParseMemInfoTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<MemInfoCase> &info) { return std::string(info.param.name); });

TEST(GlobalMemoryStatus, ReadsAFileAndFailsQuietlyOtherwise)
{
    const std::string path = testing::TempDir() + "meminfo_fixture";
    {
        std::ofstream out(path, std::ios::binary);
        // 1048576 kB is 1073741824 bytes, and with 262144 kB available (1048576-262144)/1048576 =
        // 75%. MemFree is ignored because MemAvailable is present.
        out << "MemTotal:        1048576 kB\nMemFree: 1 kB\nMemAvailable:     262144 kB\n";
    }
    const auto status = platform::GlobalMemoryStatus(path);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->TotalPhys, 1073741824u);
    EXPECT_EQ(status->dwMemoryLoad, 75u);
    std::remove(path.c_str());

    // The fixture is removed by now, so the missing file must fail; a folder must fail too.
    EXPECT_FALSE(platform::GlobalMemoryStatus(path).has_value());
    EXPECT_FALSE(platform::GlobalMemoryStatus(testing::TempDir()).has_value());
}

TEST(GlobalMemoryStatus, ThisMachine)
{
    // Figures differ per machine, so only their bounds are checked.
    const auto status = platform::GlobalMemoryStatus();
    ASSERT_TRUE(status.has_value());
    EXPECT_GT(status->TotalPhys, 0u);
    EXPECT_LE(status->AvailPhys, status->TotalPhys);
    EXPECT_LE(status->dwMemoryLoad, 100u);
}

} // namespace
