#include "LoadAudioSettings.h"

#include "AudioGlobals.h"
#include "AudioOptions.h"
#include "VelmoraSettings.h"

#include <algorithm>

namespace
{
// The stored period, or 0 (the rate's default) with a note in *pstrReplaced when it is stored but is
// not a whole number from kMinBufferFrames to kMaxBufferFrames.
int StoredBufferFrames(const CVelmoraSettings& settings, std::string* pstrReplaced)
{
    const QString strStored = settings.GetProfileString(kSettingBufferFrames, QString());
    if (strStored.isEmpty())
        return 0;
    bool bOk = false;
    const int nFrames = strStored.trimmed().toInt(&bOk);
    if (bOk && nFrames >= kMinBufferFrames && nFrames <= kMaxBufferFrames)
        return nFrames;
    *pstrReplaced += std::string(pstrReplaced->empty() ? "" : ", ") + "BufferFrames \"" +
                     strStored.toStdString() + "\" by the default period";
    return 0;
}

// The stored sound system, or "auto" with a note in *pstrReplaced when the name is unknown or names
// an interface this build cannot play through.
AudioApi StoredAudioApi(const CVelmoraSettings& settings, std::string* pstrReplaced)
{
    const QString strStored = settings.GetProfileString(kSettingAudioApi, QString());
    if (strStored.isEmpty())
        return AudioApi::Default;
    const std::optional<AudioApi> api = AudioApiFromName(strStored.trimmed().toStdString());
    const std::vector<AudioApi> selectable = SelectableAudioApis();
    if (api && std::find(selectable.begin(), selectable.end(), *api) != selectable.end())
        return *api;
    *pstrReplaced += std::string(pstrReplaced->empty() ? "" : ", ") + "AudioApi \"" +
                     strStored.toStdString() + "\" by auto";
    return AudioApi::Default;
}
} // namespace

std::string LoadAudioSettings(const CVelmoraSettings& settings)
{
    std::string strReplaced;
    g_audioOptions = AudioOptions{};
    g_audioOptions.m_api = StoredAudioApi(settings, &strReplaced);
    g_audioOptions.m_strDevice = settings.GetProfileString(kSettingAudioDevice, QString()).toStdString();
    g_audioOptions.m_nBufferFrames = StoredBufferFrames(settings, &strReplaced);
    return strReplaced.empty() ? std::string() : "Settings replaced: " + strReplaced;
}

int PolyphonyInForce(int nStored)
{
    return std::clamp(nStored, 1, kMaxPolyphony);
}
