/*
 * Turns the values of --api, --output-device and --buffer into fields of an AudioOptions and
 * prints the sound systems with their output devices. Each setter returns false for a value it
 * refuses, and the option parser turns that into a "bad value" message. PrintDeviceList walks the
 * selectable systems in their given order.
 */
#include "DeviceOptions.h"

#include "AudioDeviceList.h"
#include "OptionTable.h"

#include <ostream>
#include <string>

bool SetApiOption(AudioOptions& options, std::string_view strValue)
{
    const std::optional<AudioApi> api = AudioApiFromName(strValue);
    if (!api)
        return false;
    options.m_api = *api;
    return true;
}

bool SetOutputDeviceOption(AudioOptions& options, std::string_view strValue)
{
    // The name is stored even when it is empty, but the false result still makes the parse fail.
    options.m_strDevice = std::string(strValue);
    return !strValue.empty();
}

bool SetBufferOption(AudioOptions& options, std::string_view strValue)
{
    int nFrames = 0;
    // ParseWholeInt refuses signs, spaces or trailing text, and the range test keeps the period
    // within kMinBufferFrames..kMaxBufferFrames, both ends included.
    if (!ParseWholeInt(strValue, nFrames) || nFrames < kMinBufferFrames || nFrames > kMaxBufferFrames)
        return false;
    options.m_nBufferFrames = nFrames;
    return true;
}

void PrintDeviceList(std::ostream& out)
{
    for (AudioApi api : SelectableAudioApis())
    {
        // The automatic choice is not listed as a system: it is resolved to the system it would
        // pick, or to the reason there is none.
        if (api == AudioApi::Default)
        {
            std::string strWhy;
            const AudioApi chosen = ResolveAudioApi(api, &strWhy);
            out << "auto: "
                << (chosen == AudioApi::Default ? "no sound (" + strWhy + ")" : AudioApiName(chosen)) << '\n';
            continue;
        }
        const std::vector<std::string> devices = ListOutputDevices(api);
        // With no devices the reason goes on the system's own line, after the colon.
        out << AudioApiName(api) << ':' << (devices.empty() ? " " + WhyNoDevice(api) : std::string()) << '\n';
        for (const std::string& strName : devices)
            out << "  " << strName << '\n';
    }
}
