/*
 * Compares text with only the ASCII letters A to Z folded to lower case. Equality and the suffix
 * test build on the same fold. The ordering breaks case-only ties by raw bytes, so it stays a
 * strict total order that std::sort can use.
 */
#include "NoCase.h"

#include <algorithm>

namespace
{
char FoldCase(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualFolded(char a, char b)
{
    return FoldCase(a) == FoldCase(b);
}

bool LessFolded(char a, char b)
{
    // Compared as unsigned, so UTF-8 bytes sort after all ASCII.
    return static_cast<unsigned char>(FoldCase(a)) < static_cast<unsigned char>(FoldCase(b));
}
} // namespace

bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), EqualFolded);
}

bool EndsWithNoCase(std::string_view str, std::string_view strSuffix)
{
    return str.size() >= strSuffix.size() &&
           EqualsNoCase(str.substr(str.size() - strSuffix.size()), strSuffix);
}

bool LessNoCase(std::string_view a, std::string_view b)
{
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), LessFolded))
        return true;
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), LessFolded))
        return false;
    // Reached only when the folded forms are equal; for example, "Bass" sorts before "bass", since
    // 'B' is 66 and 'b' is 98.
    return a < b;
}
