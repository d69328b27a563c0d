#include "RtAudioStream.h"

#include "AudioDeviceList.h"
#include "RtAudioApi.h"
#include "SoundMixer.h"
#include "Underruns.h"

#include <RtAudio.h>

#include <algorithm>
#include <atomic>

namespace
{
// Severe errors RtAudio has reported from any stream. Its error callback carries no pointer of ours, so
// each stream remembers the count when it opens and sees a loss as a later count.
std::atomic<int> g_nStreamErrors{0};
// Warnings, which RtAudio also reports for every failed write to a server that has gone: a stream
// whose warnings come this many at a time between two looks is taken as lost. A host that recovers
// from an underrun warns once.
std::atomic<int> g_nStreamWarnings{0};
constexpr int kWarningsOfALostStream = 20;

// Priority RtAudio gives the callback thread when real-time scheduling is allowed.
constexpr int kCallbackPriority = 70;

int MixCallback(void* pOutput, void*, unsigned int nFrames, double, RtAudioStreamStatus status,
                void* pUserData)
{
    // The host's own underruns count with the streaming thread's.
    if ((status & RTAUDIO_OUTPUT_UNDERFLOW) != 0)
        g_nUnderruns.fetch_add(1, std::memory_order_relaxed);
    static_cast<CSoundMixer*>(pUserData)->Mix(static_cast<int16_t*>(pOutput), static_cast<int>(nFrames));
    return 0;
}

// Errors while the stream runs arrive here instead of being thrown on the audio thread. Warnings are
// passing troubles (an underrun the host recovered from); anything else ends the stream.
void NoteStreamError(RtAudioError::Type type, const std::string&)
{
    if (type != RtAudioError::WARNING && type != RtAudioError::DEBUG_WARNING)
        g_nStreamErrors.fetch_add(1);
    else
        g_nStreamWarnings.fetch_add(1, std::memory_order_relaxed);
}

// The rate to open the device at: nRate when it plays it (or its rates are not known), else with
// bAnyRate the device's preferred rate, else its nearest.
unsigned int ChooseRate(const RtAudio::DeviceInfo& info, int nRate, bool bAnyRate)
{
    const auto nAsked = static_cast<unsigned int>(nRate);
    const std::vector<unsigned int>& rates = info.sampleRates;
    if (!bAnyRate || rates.empty() || std::find(rates.begin(), rates.end(), nAsked) != rates.end())
        return nAsked;
    if (info.preferredSampleRate != 0)
        return info.preferredSampleRate;
    return *std::min_element(
        rates.begin(), rates.end(),
        [nAsked](unsigned int a, unsigned int b)
        { return (a > nAsked ? a - nAsked : nAsked - a) < (b > nAsked ? b - nAsked : nAsked - b); });
}

std::string RateRefused(AudioApi api, int nRate, const RtAudio::DeviceInfo& info)
{
    std::string strLine = std::string(AudioApiName(api)) + " does not play " + std::to_string(nRate) + " Hz";
    if (!info.sampleRates.empty())
        strLine += " (it plays " + std::to_string(info.sampleRates.front()) + " Hz)";
    return strLine;
}
} // namespace

CRtAudioStream::CRtAudioStream() = default;

CRtAudioStream::~CRtAudioStream()
{
    Close();
}

int CRtAudioStream::FindDevice(const std::string& strName)
{
    const unsigned int nDevices = m_pRtAudio->getDeviceCount();
    if (nDevices == 0)
        return -1;
    if (!strName.empty())
    {
        for (unsigned int i = 0; i < nDevices; ++i)
        {
            const RtAudio::DeviceInfo info = m_pRtAudio->getDeviceInfo(i);
            if (info.probed && info.outputChannels > 0 && info.name == strName)
                return static_cast<int>(i);
        }
        m_strNote = "AudioDevice \"" + strName + "\" not found; playing on the default device";
    }
    const unsigned int nDefault = m_pRtAudio->getDefaultOutputDevice();
    return nDefault < nDevices ? static_cast<int>(nDefault) : -1;
}

bool CRtAudioStream::Open(const AudioOptions& options, int nRate, bool bAnyRate, CSoundMixer* pMixer,
                          std::string* pstrProblem)
{
    Close();
    std::string strWhy;
    m_api = ResolveAudioApi(options.m_api, &strWhy);
    if (m_api == AudioApi::Default || !IsRtApiCompiled(m_api))
    {
        *pstrProblem = m_api == AudioApi::Default ? strWhy : WhyNoDevice(m_api);
        return false;
    }
    m_strNote.clear();
    try
    {
        m_pRtAudio = std::make_unique<RtAudio>(ToRtApi(m_api));
        m_pRtAudio->showWarnings(false);
        const int nDevice = FindDevice(options.m_strDevice);
        if (nDevice < 0)
        {
            *pstrProblem = WhyNoDevice(m_api);
            Close();
            return false;
        }
        const RtAudio::DeviceInfo info = m_pRtAudio->getDeviceInfo(static_cast<unsigned int>(nDevice));
        const unsigned int nOpenRate = ChooseRate(info, nRate, bAnyRate);
        if (!info.sampleRates.empty() &&
            std::find(info.sampleRates.begin(), info.sampleRates.end(), nOpenRate) == info.sampleRates.end())
        {
            *pstrProblem = RateRefused(m_api, nRate, info);
            Close();
            return false;
        }

        RtAudio::StreamParameters output;
        output.deviceId = static_cast<unsigned int>(nDevice);
        output.nChannels = 2;
        RtAudio::StreamOptions streamOptions;
        streamOptions.numberOfBuffers = kBufferPeriods;
        streamOptions.flags = RTAUDIO_SCHEDULE_REALTIME;
        streamOptions.priority = kCallbackPriority;
        // With ALSA and no device named, the "default" device of the user's configuration, which
        // converts the rate when the card does not play it, rather than the bare card.
        if (options.m_strDevice.empty())
            streamOptions.flags |= RTAUDIO_ALSA_USE_DEFAULT;
        streamOptions.streamName = "Velmora";
        unsigned int nFrames = static_cast<unsigned int>(
            options.m_nBufferFrames > 0 ? options.m_nBufferFrames
                                        : DefaultPeriodFrames(static_cast<int>(nOpenRate)));
        m_nErrorsAtOpen = g_nStreamErrors.load();
        m_nWarningsSeen = g_nStreamWarnings.load();
        m_pRtAudio->openStream(&output, nullptr, RTAUDIO_SINT16, nOpenRate, &nFrames, &MixCallback, pMixer,
                               &streamOptions, &NoteStreamError);
        // What the host granted, which is what the callback will see.
        m_nRate = static_cast<int>(m_pRtAudio->getStreamSampleRate());
        m_nPeriodFrames = static_cast<int>(nFrames);
        m_nBufferPeriods = static_cast<int>(streamOptions.numberOfBuffers);
        m_pRtAudio->startStream();
        if (!m_pRtAudio->isStreamRunning() || m_nRate <= 0)
        {
            *pstrProblem = std::string(AudioApiName(m_api)) + " did not start the stream";
            Close();
            return false;
        }
    }
    catch (const RtAudioError& error)
    {
        *pstrProblem = std::string(AudioApiName(m_api)) + " refused the stream: " + error.getMessage();
        Close();
        return false;
    }
    return true;
}

void CRtAudioStream::Close() noexcept
{
    if (!m_pRtAudio)
        return;
    try
    {
        if (m_pRtAudio->isStreamRunning())
            m_pRtAudio->abortStream();
        if (m_pRtAudio->isStreamOpen())
            m_pRtAudio->closeStream();
    }
    catch (const RtAudioError&)
    {
        // The stream is gone either way; nothing else can be done with it.
    }
    m_pRtAudio.reset();
    m_nRate = 0;
    m_nPeriodFrames = 0;
    m_nBufferPeriods = 0;
}

bool CRtAudioStream::IsOpen() const
{
    return m_pRtAudio != nullptr;
}

bool CRtAudioStream::IsLost()
{
    if (!m_pRtAudio)
        return false;
    const int nWarnings = g_nStreamWarnings.load(std::memory_order_relaxed);
    const bool bWarningStorm = nWarnings - m_nWarningsSeen >= kWarningsOfALostStream;
    m_nWarningsSeen = nWarnings;
    return bWarningStorm || g_nStreamErrors.load() != m_nErrorsAtOpen || !m_pRtAudio->isStreamRunning();
}
