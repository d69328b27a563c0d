/*
 * Compares two paths by file identity, and any error while looking them up counts as different
 * files.
 */
#include "SameFile.h"

#include <system_error>

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code ec;
    // The error code is checked as well, because a failed lookup also returns false and should not
    // be mistaken for a real answer.
    return std::filesystem::equivalent(a, b, ec) && !ec;
}
