/*
 * Turns a tone record into the fixed version-3 bytes and back by walking its fields through
 * ForEachToneField, so writing, length counting and reading share one field order. Decoding fills
 * a scratch record and copies it out only when every needed field is present, every real is finite
 * and every index is in range. A refused file therefore leaves the caller's tone as it was.
 */
#include "ToneCodec.h"

#include "ByteOrder.h"
#include "ToneFields.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace
{
int LayoutVersion(int nVersion)
{
    // A higher version byte is read with the current layout; for example, a version byte of 200
    // gives layout 3.
    return std::min(nVersion, static_cast<int>(TONE_FILE_VERSION));
}

// Empty when the engine can use every index of tone; otherwise what is wrong.
std::string CheckIndexes(const CTone& tone)
{
    if (tone.m_nAlgorithm < 0 || tone.m_nAlgorithm >= kAlgorithmCount)
        return "m_nAlgorithm is " + std::to_string(tone.m_nAlgorithm) + ", outside 0.." +
               std::to_string(kAlgorithmCount - 1);
    for (int k = 0; k < kOperatorCount; ++k)
    {
        const int nWave = tone.m_op[k].m_nWave;
        if (nWave < 0 || nWave >= kWaveCount)
            return "operator " + std::to_string(k) + " has m_nWave " + std::to_string(nWave) +
                   ", outside 0.." + std::to_string(kWaveCount - 1);
    }
    return {};
}
} // namespace

ToneFileBytes EncodeTone(const CTone& tone)
{
    ToneFileBytes bytes{};
    // Every field is written whatever its since-version, so the output is always the full current
    // layout, even for a tone read from an older file.
    bytes[0] = TONE_FILE_VERSION;
    std::size_t nPos = 1;
    ForEachToneField(tone,
                     [&](const auto& value, int, const char*)
                     {
                         PutLE(bytes.data() + nPos, value);
                         nPos += sizeof(value);
                     });
    return bytes;
}

std::size_t ToneFileLength(int nVersion)
{
    const int nLayout = LayoutVersion(nVersion);
    std::size_t nLength = 1; // the version byte
    // The default record only supplies field types for sizeof; its values are never read.
    const CTone tone;
    ForEachToneField(tone,
                     [&](const auto& value, int nSince, const char*)
                     {
                         if (nLayout >= nSince)
                             nLength += sizeof(value);
                     });
    return nLength;
}

bool DecodeTone(std::span<const std::uint8_t> bytes, CTone& tone, std::string* pstrProblem)
{
    std::string strProblem;
    CTone scratch;
    if (bytes.empty())
        strProblem = "the file is empty, so it has no version byte";
    else
    {
        const int nVersion = bytes[0];
        const int nLayout = LayoutVersion(nVersion);
        std::size_t nPos = 1;
        ForEachToneField(scratch,
                         [&](auto& value, int nSince, const char* szName)
                         {
                             // After the first problem, the remaining fields are skipped, so the
                             // message names the earliest fault.
                             if (!strProblem.empty())
                                 return;
                             if (nLayout < nSince)
                             {
                                 value = 0; // absent from this older layout
                                 return;
                             }
                             // The subtraction cannot wrap, because nPos starts at 1 on a
                             // non-empty span and grows only after a field fitted. For example, a
                             // 10-byte version-3 file fails at the first field that would pass
                             // byte 10.
                             if (bytes.size() - nPos < sizeof(value))
                             {
                                 strProblem = "the file has " + std::to_string(bytes.size()) +
                                              " bytes, but version " + std::to_string(nVersion) + " needs " +
                                              std::to_string(ToneFileLength(nVersion));
                                 return;
                             }
                             GetLE(bytes.data() + nPos, value);
                             if constexpr (std::is_same_v<std::remove_cvref_t<decltype(value)>, double>)
                             {
                                 if (!std::isfinite(value))
                                     strProblem = std::string(szName) + " at byte " + std::to_string(nPos) +
                                                  " is not a finite number";
                             }
                             nPos += sizeof(value);
                         });
        if (strProblem.empty())
            strProblem = CheckIndexes(scratch);
    }
    if (!strProblem.empty())
    {
        if (pstrProblem)
            *pstrProblem = std::move(strProblem);
        return false;
    }
    // Reached only when no problem was found, so tone changes all at once or not at all.
    tone = scratch;
    return true;
}
