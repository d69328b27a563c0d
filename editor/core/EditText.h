#pragma once

#include <string>
#include <string_view>

// Texts of the tone editor's edit boxes. Formatting and parsing never depend on the process locale:
// the decimal mark is always the full stop, also where the user's locale writes a comma.
// Texts are UTF-8 (QString::toStdString / QString::fromStdString).

// printf's "%f": six digits after the decimal point, e.g. 0.0625 -> "0.062500".
std::string FormatEditDouble(double d);

// printf's "%d", for the Pitch box.
std::string FormatEditInt(int n);

// The value of typed text, as the C library's wide-character conversion to double reads it in the
// C locale: leading blanks (space, \t \n \v \f \r) skipped, an optional sign, then the longest prefix
// that is a decimal number (with optional exponent), a hexadecimal "0x" number, "inf", "infinity" or
// "nan"; 0 when there is none. Overflow gives an infinity of the number's sign, underflow 0.
// Only ASCII characters take part: any other character ends the number.
// A NaN reads as 0, like any other text that is not a number, so no NaN reaches a tone field.
double ParseEditDouble(std::string_view text);

// The value of typed text as the C library's conversion to int reads it (base 10): leading blanks
// skipped, an optional sign, the longest run of decimal digits; 0 when there is none. "1e3" reads 1,
// "3.9" reads 3. Values beyond the range of int are held to INT_MIN..INT_MAX.
int ParseEditInt(std::string_view text);
