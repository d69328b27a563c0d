/*
 * Tests the edit-box number conversions. FormatEditDouble and FormatEditInt must write what printf
 * writes with "%f" and "%d". ParseEditDouble and ParseEditInt read the longest numeric prefix and
 * give zero when there is none. They follow the C library for hexadecimal, infinity, overflow and
 * underflow, but read NaN as zero and hold integers to the int range. On Unix a fixture selects a
 * locale with a decimal comma, compiling one when none is installed, and checks that both
 * directions still use a full stop.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "EditText.h"

#if defined(__unix__)
#include <unistd.h>
#endif

namespace
{
struct FormatCase
{
    double dValue;
    const char* szText;
};

TEST(EditTextFormat, SixDecimalsLikePrintf)
{
    const FormatCase cases[] = {
        {16.0, "16.000000"},
        {1.0, "1.000000"},
        {1.0 / 16.0, "0.062500"},
        {25.0, "25.000000"},
        {1.0 / 3.0, "0.333333"},
        {2.0 / 3.0, "0.666667"},
        {-0.5, "-0.500000"},
        {360.0, "360.000000"},
        {1e-7, "0.000000"},
        {0.0000015, "0.000002"},
        {1e20, "100000000000000000000.000000"},
    };
    // Each case is checked against its literal and again against this platform's own snprintf, so
    // a wrong literal or a printf that disagrees both show up.
    for (const FormatCase& c : cases)
    {
        EXPECT_EQ(FormatEditDouble(c.dValue), c.szText) << c.dValue;
        char printed[64];
        std::snprintf(printed, sizeof printed, "%f", c.dValue);
        EXPECT_EQ(FormatEditDouble(c.dValue), printed) << c.dValue;
    }
}

TEST(EditTextFormat, LargestDoubleFitsWhole)
{
    // Printed with "%f", -DBL_MAX has a sign, 309 integer digits, a point and six decimals, 317
    // characters in all, so 400 leaves room.
    char expected[400];
    std::snprintf(expected, sizeof expected, "%f", -DBL_MAX);
    EXPECT_EQ(FormatEditDouble(-DBL_MAX), expected);
}

TEST(EditTextFormat, IntegersLikePrintf)
{
    EXPECT_EQ(FormatEditInt(0), "0");
    EXPECT_EQ(FormatEditInt(600), "600");
    EXPECT_EQ(FormatEditInt(-600), "-600");
    // INT_MIN is the one int whose magnitude no positive int can hold.
    EXPECT_EQ(FormatEditInt(INT_MIN), "-2147483648");
}

struct ParseCase
{
    const char* szText;
    double dValue;
};

TEST(EditTextParse, LongestNumericPrefixOrZero)
{
    // Each expected value is what reading stops at, for example "1.5E-1x" stops before the x and
    // gives 0.15, and "+-5" has no digit after its sign so gives 0.0.
    const ParseCase cases[] = {
        {"  3.5abc", 3.5},
        {"abc", 0.0},
        {"", 0.0},
        {"   ", 0.0},
        {"\t\n\v\f\r 7", 7.0},
        {"20", 20.0},
        {"3.3", 3.3},
        {"-90", -90.0},
        {"+450", 450.0},
        {".5", 0.5},
        {"5.", 5.0},
        {".", 0.0},
        {"-", 0.0},
        {"+-5", 0.0},
        {"--5", 0.0},
        {"- 5", 0.0},
        {"1e3", 1000.0},
        {"1.5E-1x", 0.15},
        {"2e", 2.0}, // an exponent without digits is not part of the number
        {"2e+", 2.0},
        {"0x10", 16.0},
        {"0X1p4", 16.0},
        {"0x.8", 0.5},
        {"-0x1.8p1", -3.0},
        {"0x", 0.0}, // reads the "0" only
        {"0xg", 0.0},
        {"0x-1", 0.0},
        {"1,5", 1.0}, // the decimal mark is the full stop, whatever the locale
        {"\xE3\x80\x80"
         "5",
         0.0},                 // an ideographic space is no blank
        {"\xEF\xBC\x95", 0.0}, // nor is a full-width digit a digit
        {"12\xE2\x80\xAF"
         "3",
         12.0},
    };
    for (const ParseCase& c : cases)
        EXPECT_EQ(ParseEditDouble(c.szText), c.dValue) << '"' << c.szText << '"';
}

TEST(EditTextParse, OverflowAndUnderflowLikeTheCLibrary)
{
    EXPECT_EQ(ParseEditDouble("1e999"), HUGE_VAL);
    EXPECT_EQ(ParseEditDouble("-1e999"), -HUGE_VAL);
    EXPECT_EQ(ParseEditDouble("123456789e400"), HUGE_VAL);
    EXPECT_EQ(ParseEditDouble("0.000001e330"), HUGE_VAL);
    EXPECT_EQ(ParseEditDouble("0x1p2000"), HUGE_VAL);
    EXPECT_EQ(ParseEditDouble("1e-999"), 0.0);
    EXPECT_EQ(ParseEditDouble("1000000e-340"), 0.0);
    EXPECT_EQ(ParseEditDouble("0x1p-2000"), 0.0);
    EXPECT_EQ(ParseEditDouble("1e99999999999999999999999"), HUGE_VAL);
    EXPECT_EQ(ParseEditDouble("1e-99999999999999999999999"), 0.0);
    const std::string manyDigits = "1" + std::string(400, '0');
    EXPECT_EQ(ParseEditDouble(manyDigits), HUGE_VAL);
    EXPECT_EQ(ParseEditDouble("0." + std::string(400, '0') + "1"), 0.0);
    // The 401 digits alone would overflow, but e-395 brings the value back to 1e5, so the exponent
    // must be applied to the digits before any overflow is decided.
    EXPECT_EQ(ParseEditDouble(manyDigits + "e-395"), 1e5);
    // A subnormal result is kept, as the C library keeps it.
    EXPECT_EQ(ParseEditDouble("1e-310"), 1e-310);
}

TEST(EditTextParse, InfinityReadsAndNanReadsAsZero)
{
    EXPECT_EQ(ParseEditDouble("inf"), HUGE_VAL);
    EXPECT_EQ(ParseEditDouble(" -Infinity"), -HUGE_VAL);
    // Unlike strtod, which returns NaN here, the boxes read zero.
    EXPECT_EQ(ParseEditDouble("nan"), 0.0);
    EXPECT_EQ(ParseEditDouble("-NAN(123)"), 0.0);
}

struct IntCase
{
    const char* szText;
    int nValue;
};

TEST(EditTextParse, IntegerPrefixHeldToIntRange)
{
    // Only decimal digits count: "1e3" stops at the e, "3.9" truncates toward zero, and "0x10"
    // reads just the "0".
    const IntCase cases[] = {
        {"1000", 1000},
        {"  -50", -50},
        {"+7", 7},
        {"1e3", 1},
        {"3.9", 3},
        {"-3.9", -3},
        {"0x10", 0},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {"+-1", 0},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-2147483649", INT_MIN},
        {"99999999999999999999999999", INT_MAX},
        {"-99999999999999999999999999", INT_MIN},
    };
    for (const IntCase& c : cases)
        EXPECT_EQ(ParseEditInt(c.szText), c.nValue) << '"' << c.szText << '"';
}

#if defined(__unix__)
// The process locale may write numbers with a decimal comma (Qt applications take the user's
// locale); the boxes must still write and read a full stop.
class EditTextInCommaLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // setlocale returns null when the locale is not installed, and only then is a private one
        // compiled.
        if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !BuildLocale())
            GTEST_SKIP() << "no German locale could be made";
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%f", 0.5);
        // Without this check, a locale that still wrote a full stop would let the test pass
        // without testing anything.
        ASSERT_STREQ(buffer, "0,500000") << "the locale writes a comma, so the check below means something";
    }

    void TearDown() override
    {
        // Later tests in the same process print with "%f" and expect the "C" locale's full stop.
        std::setlocale(LC_NUMERIC, "C");
        if (!m_folder.empty())
        {
            ::unsetenv("LOCPATH");
            std::filesystem::remove_all(m_folder);
        }
    }

private:
    // Compiles a German locale into a private folder, points the C library at it and selects it.
    // (Latin-1 compiles in a second where UTF-8 takes several; only the numbers matter here.)
    bool BuildLocale()
    {
        // The process id in the name keeps test runs going at the same time from sharing one
        // folder.
        m_folder =
            std::filesystem::temp_directory_path() / ("editor_core_locale_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder);
        const std::string command = "localedef -i de_DE -f ISO-8859-1 '" +
                                    (m_folder / "de_DE.ISO-8859-1").string() + "' >/dev/null 2>&1";
        // A missing localedef also gives a nonzero status, and SetUp then skips.
        if (std::system(command.c_str()) != 0)
            return false;
        ::setenv("LOCPATH", m_folder.c_str(), 1);
        // LOCPATH has to be set before this call, since that is where the C library looks for the
        // compiled locale.
        return std::setlocale(LC_NUMERIC, "de_DE.ISO-8859-1") != nullptr;
    }

    std::filesystem::path m_folder;
};

TEST_F(EditTextInCommaLocale, FullStopBothWays)
{
    EXPECT_EQ(FormatEditDouble(0.5), "0.500000");
    EXPECT_EQ(FormatEditDouble(1234567.25), "1234567.250000");
    EXPECT_EQ(ParseEditDouble("3.5"), 3.5);
    // The comma ends the number here too, so only the 3 is read.
    EXPECT_EQ(ParseEditDouble("3,5"), 3.0);
    EXPECT_EQ(ParseEditDouble(FormatEditDouble(0.0625)), 0.0625);
}
#endif
} // namespace
