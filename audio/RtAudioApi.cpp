/*
 * Maps the program's interface choices to RtAudio's and asks RtAudio which of them this build has.
 */
#include "RtAudioApi.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace
{
constexpr std::array<std::pair<AudioApi, RtAudio::Api>, 6> kRtApis = {{
    {AudioApi::Default, RtAudio::UNSPECIFIED},
    {AudioApi::Alsa, RtAudio::LINUX_ALSA},
    {AudioApi::Pulse, RtAudio::LINUX_PULSE},
    {AudioApi::Jack, RtAudio::UNIX_JACK},
    {AudioApi::Wasapi, RtAudio::WINDOWS_WASAPI},
    {AudioApi::DirectSound, RtAudio::WINDOWS_DS},
}};
} // namespace

RtAudio::Api ToRtApi(AudioApi api)
{
    const auto* it =
        std::find_if(kRtApis.begin(), kRtApis.end(), [api](const auto& entry) { return entry.first == api; });
    // An interface missing from the table maps to UNSPECIFIED.
    return it == kRtApis.end() ? RtAudio::UNSPECIFIED : it->second;
}

bool IsRtApiCompiled(AudioApi api)
{
    // Default counts as available without asking RtAudio; any other is looked up in RtAudio's list
    // of compiled interfaces.
    if (api == AudioApi::Default)
        return true;
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), ToRtApi(api)) != apis.end();
}
