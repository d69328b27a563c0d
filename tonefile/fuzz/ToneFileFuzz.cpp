// Feeds arbitrary bytes to the tone file decoder. Whatever it accepts must be a tone the engine can
// use (every index in range, every real finite) and must survive writing and reading back unchanged;
// whatever it refuses must leave the target record untouched.

#include "ToneCodec.h"
#include "ToneFields.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <type_traits>

namespace
{
void Require(bool bCondition)
{
    if (!bCondition)
        std::abort();
}

bool IsUsable(const CTone& tone)
{
    bool bUsable = tone.m_nAlgorithm >= 0 && tone.m_nAlgorithm < kAlgorithmCount;
    for (const ToneOperator& op : tone.m_op)
        bUsable = bUsable && op.m_nWave >= 0 && op.m_nWave < kWaveCount;
    ForEachToneField(tone,
                     [&](const auto& value, int, const char*)
                     {
                         if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, double>)
                             bUsable = bUsable && std::isfinite(value);
                     });
    return bUsable;
}

bool SameBytes(const CTone& a, const CTone& b)
{
    return EncodeTone(a) == EncodeTone(b);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize)
{
    const CTone untouched;
    CTone tone;
    const bool bDecoded = DecodeTone(std::span(pData, nSize), tone);
    if (!bDecoded)
    {
        Require(SameBytes(tone, untouched));
        return 0;
    }
    Require(nSize >= 1 && nSize >= ToneFileLength(pData[0]));
    Require(IsUsable(tone));

    const ToneFileBytes bytes = EncodeTone(tone);
    CTone again;
    Require(DecodeTone(bytes, again));
    Require(SameBytes(tone, again));
    if (pData[0] >= TONE_FILE_VERSION)
        Require(std::memcmp(bytes.data() + 1, pData + 1, kToneFileSize - 1) == 0);
    return 0;
}
