// Feeds arbitrary bytes to the tone file decoder. Whatever it accepts must be a tone the engine can
// use (every index in range, every real finite) and must survive writing and reading back unchanged;
// whatever it refuses must leave the target record untouched. An accepted tone is also played through
// the engine, held and released, so that the sanitizers see every value a file can bring.

#include "Globals.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"
#include "ToneCodec.h"
#include "ToneFields.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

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

// A short note of the tone: one chunk held, then one after the note-off, on a key the data chooses.
void PlayShortNote(const CTone& tone, int nKey)
{
    constexpr int kFrames = 32;
    SetSampleRate(44100);
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = nKey;
    std::vector<std::int16_t> out(2 * kFrames);
    RenderVoiceChunk(out.data(), &tone, &voice, kFrames);
    voice.m_bReleased = 1;
    voice.m_nReleaseTime = voice.m_nSampleTime;
    RenderVoiceChunk(out.data(), &tone, &voice, kFrames);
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
    PlayShortNote(tone, pData[nSize - 1] % 46);
    return 0;
}
