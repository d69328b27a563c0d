#include "EditText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace
{
// "%f" of the largest double has 309 integer digits; with sign, point and six decimals it fits.
constexpr std::size_t kFormatBufferSize = 330;

bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool IsDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::size_t SkipBlanks(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return i;
}

// "0x" followed by the start of a hexadecimal significand; otherwise the text reads as the "0" alone.
bool StartsHexNumber(std::string_view text)
{
    if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X'))
        return false;
    return IsHexDigit(text[2]) || (text[2] == '.' && text.size() > 3 && IsHexDigit(text[3]));
}

// For an unsigned number text that from_chars found out of range: true when the number is at least 1
// (it overflowed), false when it is below 1 (it underflowed). The text has already been validated, so
// it is digits with an optional point, then optionally the exponent letter, a sign and digits.
// Out-of-range numbers lie hundreds of decades from 1, so positions only need to be roughly right.
bool IsAtLeastOne(std::string_view number, bool bHex)
{
    const char chExponent = bHex ? 'p' : 'e';
    const long long nUnitsPerDigit = bHex ? 4 : 1; // hexadecimal exponents count bits
    constexpr long long kSaturation = 1'000'000'000'000LL;

    // Exponent units of the first nonzero digit: digits before the point count up from 0,
    // digits after it count down from -1.
    long long nLead = 0;
    bool bFoundLead = false;
    bool bFraction = false;
    std::size_t i = 0;
    for (; i < number.size() && (number[i] | 0x20) != chExponent; ++i)
    {
        const char c = number[i];
        if (c == '.')
        {
            bFraction = true;
            continue;
        }
        if (bFraction)
        {
            if (!bFoundLead)
                nLead -= nUnitsPerDigit;
            bFoundLead = bFoundLead || c != '0';
        }
        else if (bFoundLead || c != '0')
        {
            if (bFoundLead)
                nLead = std::min(nLead + nUnitsPerDigit, kSaturation);
            bFoundLead = true;
        }
    }

    long long nExponent = 0;
    bool bNegativeExponent = false;
    if (i < number.size())
        ++i;
    if (i < number.size() && (number[i] == '+' || number[i] == '-'))
        bNegativeExponent = number[i++] == '-';
    for (; i < number.size() && IsDecimalDigit(number[i]); ++i)
        nExponent = std::min(nExponent * 10 + (number[i] - '0'), kSaturation);
    return nLead + (bNegativeExponent ? -nExponent : nExponent) >= 0;
}
} // namespace

std::string FormatEditDouble(double d)
{
    std::array<char, kFormatBufferSize> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), d, std::chars_format::fixed, 6);
    return std::string(buffer.data(), result.ptr);
}

std::string FormatEditInt(int n)
{
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), n);
    return std::string(buffer.data(), result.ptr);
}

double ParseEditDouble(std::string_view text)
{
    text.remove_prefix(SkipBlanks(text));
    bool bNegative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    {
        bNegative = text[0] == '-';
        text.remove_prefix(1);
    }
    // from_chars takes a minus sign of its own; a second sign is no number.
    if (text.empty() || text[0] == '+' || text[0] == '-')
        return 0.0;

    const bool bHex = StartsHexNumber(text);
    const std::string_view number = bHex ? text.substr(2) : text;
    double dValue = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), dValue,
                                        bHex ? std::chars_format::hex : std::chars_format::general);
    if (result.ec == std::errc::invalid_argument)
        return 0.0;
    if (result.ec == std::errc::result_out_of_range)
    {
        const std::string_view consumed(number.data(), static_cast<std::size_t>(result.ptr - number.data()));
        dValue = IsAtLeastOne(consumed, bHex) ? HUGE_VAL : 0.0;
    }
    if (std::isnan(dValue))
        return 0.0;
    return bNegative ? -dValue : dValue;
}

int ParseEditInt(std::string_view text)
{
    text.remove_prefix(SkipBlanks(text));
    bool bNegative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
    {
        bNegative = text[0] == '-';
        text.remove_prefix(1);
    }
    // Magnitude held just past INT_MAX + 1 (the magnitude of INT_MIN) so it cannot overflow.
    constexpr long long kLimit = static_cast<long long>(INT_MAX) + 1;
    long long nMagnitude = 0;
    for (std::size_t i = 0; i < text.size() && IsDecimalDigit(text[i]); ++i)
        nMagnitude = std::min(nMagnitude * 10 + (text[i] - '0'), kLimit);
    if (bNegative)
        return static_cast<int>(-nMagnitude);
    return static_cast<int>(std::min(nMagnitude, static_cast<long long>(INT_MAX)));
}
