#pragma once

// Little-endian encoding of the tone file's two value types, written byte by byte so the result
// does not depend on the host's byte order or record layout: 32-bit two's complement integers and
// IEEE 754 binary64 reals.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

static_assert(sizeof(int) == 4, "tone record integers are stored as 32 bits");
static_assert(std::numeric_limits<double>::is_iec559 && sizeof(double) == 8,
              "tone record reals are stored as IEEE 754 binary64");

template <class UInt> void PutUnsignedLE(std::uint8_t* p, UInt u)
{
    for (std::size_t i = 0; i < sizeof(UInt); ++i)
        p[i] = static_cast<std::uint8_t>(u >> (8 * i));
}

template <class UInt> UInt GetUnsignedLE(const std::uint8_t* p)
{
    UInt u = 0;
    for (std::size_t i = 0; i < sizeof(UInt); ++i)
        u = static_cast<UInt>(u | static_cast<UInt>(static_cast<UInt>(p[i]) << (8 * i)));
    return u;
}

// Each Put writes sizeof(value) bytes at p; each Get reads them back.
inline void PutLE(std::uint8_t* p, int n)
{
    PutUnsignedLE(p, static_cast<std::uint32_t>(n));
}
inline void PutLE(std::uint8_t* p, double d)
{
    PutUnsignedLE(p, std::bit_cast<std::uint64_t>(d));
}

inline void GetLE(const std::uint8_t* p, int& n)
{
    n = static_cast<int>(GetUnsignedLE<std::uint32_t>(p));
}
inline void GetLE(const std::uint8_t* p, double& d)
{
    d = std::bit_cast<double>(GetUnsignedLE<std::uint64_t>(p));
}
