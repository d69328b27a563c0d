/*
 * Asks RtAudio afresh for an interface's output devices, says in words why one has none, and picks
 * the interface that "auto" plays through. ResolveAudioApi tries each built-in interface in a
 * fixed order and takes the first one whose ListOutputDevices is not empty. ListOutputDevices
 * resolves its own argument first, so "auto" lists the devices of whichever interface that choice
 * finds.
 */
#include "AudioDeviceList.h"

#include "RtAudioApi.h"

#include <RtAudio.h>

#include <memory>

namespace
{
// What each interface's missing output is called when none is found.
struct ApiAbsence
{
    AudioApi m_api;
    const char* m_pszWhy;
};

constexpr ApiAbsence kAbsences[] = {
    {AudioApi::Jack, "no JACK server"},
    {AudioApi::Pulse, "PulseAudio refused the connection"},
    {AudioApi::Alsa, "ALSA has no output device"},
    {AudioApi::Wasapi, "WASAPI has no output device"},
    {AudioApi::DirectSound, "DirectSound has no output device"},
};

// The interfaces the automatic choice tries, in order.
constexpr AudioApi kAutomaticOrder[] = {AudioApi::Jack, AudioApi::Pulse, AudioApi::Alsa, AudioApi::Wasapi,
                                        AudioApi::DirectSound};
} // namespace

std::vector<std::string> ListOutputDevices(AudioApi api)
{
    // A concrete interface passes through unchanged, so the calls ResolveAudioApi makes with each
    // candidate do not resolve again.
    api = ResolveAudioApi(api);
    std::vector<std::string> names;
    // When "auto" found nothing, or the interface is not compiled in, the list stays empty.
    if (api == AudioApi::Default || !IsRtApiCompiled(api))
        return names;
    try
    {
        RtAudio rtAudio(ToRtApi(api));
        rtAudio.showWarnings(false);
        const unsigned int nDevices = rtAudio.getDeviceCount();
        for (unsigned int i = 0; i < nDevices; ++i)
        {
            const RtAudio::DeviceInfo info = rtAudio.getDeviceInfo(i);
            // Input-only devices and devices that could not be probed are left out.
            if (!info.probed || info.outputChannels == 0)
                continue;
            // The default output goes to the front: devices B and then A (the default) come back
            // as A, B.
            if (info.isDefaultOutput)
                names.insert(names.begin(), info.name);
            else
                names.push_back(info.name);
        }
    }
    catch (const RtAudioError&)
    {
        // Any RtAudio error drops the names gathered so far, so the caller sees no devices at all.
        names.clear();
    }
    return names;
}

std::string WhyNoDevice(AudioApi api)
{
    for (const ApiAbsence& absence : kAbsences)
        if (absence.m_api == api)
            return IsRtApiCompiled(api) ? absence.m_pszWhy
                                        : std::string(AudioApiName(api)) + " is not built in";
    // Reached for "auto" and for any interface the table does not list.
    return "no output device";
}

AudioApi ResolveAudioApi(AudioApi api, std::string* pstrWhy)
{
    if (api != AudioApi::Default)
        return api;
    std::string strWhy;
    for (AudioApi candidate : kAutomaticOrder)
    {
        if (!IsRtApiCompiled(candidate))
            continue;
        if (!ListOutputDevices(candidate).empty())
            return candidate;
        // Reasons are joined with ", ", one for each built-in interface that was tried.
        strWhy += (strWhy.empty() ? "" : ", ") + WhyNoDevice(candidate);
    }
    if (pstrWhy != nullptr)
        *pstrWhy = strWhy.empty() ? "no sound system is built in" : strWhy;
    return AudioApi::Default;
}
