#pragma once

// Text comparisons that ignore the letter case of ASCII letters; other bytes (UTF-8 sequences
// included) must match exactly. The tone file extension is plain ASCII, so this is all its
// comparisons need.

#include <string_view>

bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(std::string_view str, std::string_view strSuffix);

// Order for the Load list, close to a sorted list control's: letters compared as lower case, so
// "bass" < "Lead" < "piano", and '*' (as in "*RESET*"), digits and '_' come before letters. Names
// that differ only in letter case are ordered by their bytes, so the order is total.
bool LessNoCase(std::string_view a, std::string_view b);
