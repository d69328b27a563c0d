/*
 * Maps each interface to its setting name and back, lists the choices this build offers, and works
 * out buffer periods. One name table serves both lookups and sets the order in which the choices
 * are listed.
 */
#include "AudioOptions.h"

#include "RtAudioApi.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace
{
struct ApiName
{
    AudioApi m_api;
    const char* m_pszName;
};

// In the order of the automatic choice.
constexpr std::array<ApiName, 6> kApiNames = {{
    {AudioApi::Default, "auto"},
    {AudioApi::Jack, "jack"},
    {AudioApi::Pulse, "pulse"},
    {AudioApi::Alsa, "alsa"},
    {AudioApi::Wasapi, "wasapi"},
    {AudioApi::DirectSound, "directsound"},
}};

// Letter case is ignored; the cast to unsigned char keeps tolower defined for bytes above 127.
bool SameName(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}
} // namespace

const char* AudioApiName(AudioApi api)
{
    for (const ApiName& entry : kApiNames)
        if (entry.m_api == api)
            return entry.m_pszName;
    // A value missing from the table is named "auto".
    return "auto";
}

std::optional<AudioApi> AudioApiFromName(std::string_view strName)
{
    for (const ApiName& entry : kApiNames)
        if (SameName(strName, entry.m_pszName))
            return entry.m_api;
    return std::nullopt;
}

std::vector<AudioApi> SelectableAudioApis()
{
    std::vector<AudioApi> apis;
    for (const ApiName& entry : kApiNames)
        if (IsRtApiCompiled(entry.m_api))
            apis.push_back(entry.m_api);
    return apis;
}

int DefaultPeriodFrames(int nRate)
{
    constexpr int kLongestDefault = 128;
    // The product is taken in long long so that a large rate cannot overflow; at 44100 Hz this
    // limit is 441 frames.
    const int nMostFrames = static_cast<int>(static_cast<long long>(nRate) * kDefaultLatencyMs / 1000);
    int nFrames = kLongestDefault;
    // At 22050 Hz the limit is 220: 128 × 3 = 384 is too long, 64 × 3 = 192 fits, so the result is
    // 64. The halving stops at 16 frames even if that is still too long.
    while (nFrames > kMinBufferFrames && nFrames * kBufferPeriods > nMostFrames)
        nFrames /= 2;
    return nFrames;
}

std::vector<int> SelectableBufferFrames()
{
    std::vector<int> frames;
    // Doubling from 16 gives 16, 32, … 4096, nine entries in all.
    for (int n = kMinBufferFrames; n <= kMaxBufferFrames; n *= 2)
        frames.push_back(n);
    return frames;
}
