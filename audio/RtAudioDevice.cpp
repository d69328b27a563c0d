#include "RtAudioDevice.h"

#include <RtAudio.h>
#include <algorithm>
#include <array>
#include <utility>
#include <vector>

#include "MixBuffer.h"
#include "SoundMixer.h"

namespace
{
constexpr std::array<std::pair<AudioApi, RtAudio::Api>, 6> kApis = {{
    {AudioApi::Default, RtAudio::UNSPECIFIED},
    {AudioApi::Alsa, RtAudio::LINUX_ALSA},
    {AudioApi::Pulse, RtAudio::LINUX_PULSE},
    {AudioApi::Jack, RtAudio::UNIX_JACK},
    {AudioApi::Wasapi, RtAudio::WINDOWS_WASAPI},
    {AudioApi::DirectSound, RtAudio::WINDOWS_DS},
}};

// Periods queued in the host's buffer. Keeps PulseAudio from asking for seconds of sound ahead,
// which would run the device's cursors far ahead of the streaming thread.
constexpr unsigned int kBufferPeriods = 4;

RtAudio::Api ToRtApi(AudioApi api)
{
    const auto* it =
        std::find_if(kApis.begin(), kApis.end(), [api](const auto& entry) { return entry.first == api; });
    return it->second;
}

bool IsCompiled(RtAudio::Api api)
{
    if (api == RtAudio::UNSPECIFIED)
        return true;
    std::vector<RtAudio::Api> apis;
    RtAudio::getCompiledApi(apis);
    return std::find(apis.begin(), apis.end(), api) != apis.end();
}

int MixCallback(void* pOutput, void*, unsigned int nFrames, double, RtAudioStreamStatus, void* pUserData)
{
    static_cast<CSoundMixer*>(pUserData)->Mix(static_cast<int16_t*>(pOutput), static_cast<int>(nFrames));
    return 0;
}

// Errors while the stream runs (lost server, xruns) arrive here instead of being thrown on the
// audio thread; the streaming thread carries on and the voices simply go unheard.
void IgnoreStreamError(RtAudioError::Type, const std::string&) {}
} // namespace

struct CRtAudioDevice::Impl
{
    RtAudio::Api api;
    unsigned int nPeriodFrames;
    std::unique_ptr<RtAudio> pRtAudio;
    std::shared_ptr<CSoundMixer> pMixer;

    bool Open(int nRate);
    void Close() noexcept;
};

bool CRtAudioDevice::Impl::Open(int nRate)
{
    if (pMixer || nRate <= 0 || !IsCompiled(api))
        return false;
    auto pNewMixer = std::make_shared<CSoundMixer>();
    try
    {
        pRtAudio = std::make_unique<RtAudio>(api);
        pRtAudio->showWarnings(false);
        if (pRtAudio->getDeviceCount() == 0)
        {
            pRtAudio.reset();
            return false;
        }
        RtAudio::StreamParameters output;
        output.deviceId = pRtAudio->getDefaultOutputDevice();
        output.nChannels = 2;
        RtAudio::StreamOptions options;
        options.numberOfBuffers = kBufferPeriods;
        // With ALSA, the "default" device of the user's configuration, which converts the rate when
        // the card does not run at 22050 Hz, rather than the bare card.
        options.flags = RTAUDIO_ALSA_USE_DEFAULT;
        options.streamName = "Velmora";
        unsigned int nFrames = nPeriodFrames;
        pRtAudio->openStream(&output, nullptr, RTAUDIO_SINT16, static_cast<unsigned int>(nRate), &nFrames,
                             &MixCallback, pNewMixer.get(), &options, &IgnoreStreamError);
        pRtAudio->startStream();
        if (!pRtAudio->isStreamRunning())
        {
            Close();
            return false;
        }
        nPeriodFrames = nFrames;
    }
    catch (const RtAudioError&)
    {
        Close();
        return false;
    }
    pMixer = std::move(pNewMixer);
    return true;
}

void CRtAudioDevice::Impl::Close() noexcept
{
    if (!pRtAudio)
        return;
    try
    {
        if (pRtAudio->isStreamRunning())
            pRtAudio->abortStream();
        if (pRtAudio->isStreamOpen())
            pRtAudio->closeStream();
    }
    catch (const RtAudioError&)
    {
        // The stream is gone either way; nothing else can be done with it.
    }
    pRtAudio.reset();
}

CRtAudioDevice::CRtAudioDevice(AudioApi api, unsigned int nPeriodFrames)
    : m_pImpl(std::make_unique<Impl>(Impl{ToRtApi(api), nPeriodFrames, nullptr, nullptr}))
{
}

CRtAudioDevice::~CRtAudioDevice()
{
    m_pImpl->Close();
}

bool CRtAudioDevice::Open(int nRate)
{
    return m_pImpl->Open(nRate);
}

std::unique_ptr<CSoundBuffer> CRtAudioDevice::CreateBuffer(int nBytes)
{
    if (!m_pImpl->pMixer)
        return nullptr;
    return CreateMixBuffer(m_pImpl->pMixer, nBytes);
}

unsigned int CRtAudioDevice::PeriodFrames() const
{
    return m_pImpl->pMixer ? m_pImpl->nPeriodFrames : 0;
}

int64_t CRtAudioDevice::FramesMixed() const
{
    return m_pImpl->pMixer ? m_pImpl->pMixer->FramesMixed() : 0;
}

SoundDeviceFactory MakeRtAudioDeviceFactory(AudioApi api, unsigned int nPeriodFrames)
{
    return [api, nPeriodFrames] { return std::make_unique<CRtAudioDevice>(api, nPeriodFrames); };
}
