#include "RtAudioDevice.h"

#include "AudioGlobals.h"
#include "DeviceStatus.h"
#include "MixBuffer.h"
#include "RtAudioStream.h"
#include "SoundMixer.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// How often a closed stream is tried again.
constexpr auto kRetryInterval = 2s;
// How often the watch thread looks at the stream and, while there is none, takes the mix.
constexpr auto kWatchInterval = 10ms;
// Frames the watch thread takes at a time at most while no stream plays: a period of a usual host, so
// the buffers' write cursors lead by what they would with one.
constexpr int kStandbyPeriod = 256;

constexpr const char* kTryingAgain = "; trying again every 2 s";

std::string NoSound(const std::string& strWhy)
{
    return "No sound: " + strWhy;
}
} // namespace

struct CRtAudioDevice::Impl
{
    explicit Impl(AudioOptions options) : m_options(std::move(options)) {}

    bool Open(int nRate);
    void Watch();
    // Watch thread: tries to open the stream at the device's rate; reports the outcome.
    bool TryStream();
    // Watch thread: closes a lost stream, says so and takes the mix itself from now on.
    void LoseStream();
    // Watch thread: gives the mixer the frames that real time has asked for since the last call.
    void TakeStandbyMix(Clock::time_point now);
    void StopWatch();

    const AudioOptions m_options;
    std::shared_ptr<CSoundMixer> m_pMixer;
    CRtAudioStream m_stream; // after Open, the watch thread's alone
    int m_nRate = 0;         // set by Open, then fixed
    std::atomic<unsigned int> m_nPeriodFrames{0};
    std::atomic<int> m_nBufferPeriods{0};
    std::atomic<bool> m_bPlaying{false};

    std::thread m_watch;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_bQuit = false; // guarded by m_mutex

    Clock::time_point m_standbyStart;
    int64_t m_nStandbyFrames = 0;
    std::vector<int16_t> m_standbyOut;
};

bool CRtAudioDevice::Impl::Open(int nRate)
{
    if (m_pMixer || nRate <= 0)
        return false;
    m_pMixer = std::make_shared<CSoundMixer>();
    std::string strProblem;
    if (m_stream.Open(m_options, nRate, true, m_pMixer.get(), &strProblem))
    {
        m_nRate = m_stream.Rate();
        m_nPeriodFrames.store(static_cast<unsigned int>(m_stream.PeriodFrames()));
        m_nBufferPeriods.store(m_stream.BufferPeriods());
        m_bPlaying.store(true);
        ReportDeviceProblem(m_stream.Note());
    }
    else
    {
        if (!m_options.m_bKeepTrying)
        {
            ReportDeviceProblem(NoSound(strProblem));
            m_pMixer.reset();
            return false;
        }
        m_nRate = nRate;
        ReportDeviceProblem(NoSound(strProblem + kTryingAgain));
    }
    m_standbyStart = Clock::now();
    m_watch = std::thread(&Impl::Watch, this);
    return true;
}

bool CRtAudioDevice::Impl::TryStream()
{
    std::string strProblem;
    // The engine renders at m_nRate for the whole run; a device that now plays only another rate waits.
    if (!m_stream.Open(m_options, m_nRate, false, m_pMixer.get(), &strProblem))
    {
        ReportDeviceProblem(NoSound(strProblem + kTryingAgain));
        return false;
    }
    m_nPeriodFrames.store(static_cast<unsigned int>(m_stream.PeriodFrames()));
    m_nBufferPeriods.store(m_stream.BufferPeriods());
    m_bPlaying.store(true);
    ReportDeviceProblem(m_stream.Note());
    return true;
}

void CRtAudioDevice::Impl::TakeStandbyMix(Clock::time_point now)
{
    const auto elapsed = std::chrono::duration<double>(now - m_standbyStart).count();
    const auto nDue = static_cast<int64_t>(elapsed * m_nRate);
    while (m_nStandbyFrames < nDue)
    {
        const int nFrames = static_cast<int>(std::min<int64_t>(kStandbyPeriod, nDue - m_nStandbyFrames));
        m_standbyOut.resize(2 * static_cast<size_t>(nFrames));
        m_pMixer->Mix(m_standbyOut.data(), nFrames);
        m_nStandbyFrames += nFrames;
    }
}

void CRtAudioDevice::Impl::LoseStream()
{
    const std::string strApi = AudioApiName(m_stream.Api());
    // Closed before the watch thread mixes: one thread at a time takes the mix.
    m_stream.Close();
    m_bPlaying.store(false);
    m_nPeriodFrames.store(0);
    m_nBufferPeriods.store(0);
    ReportDeviceProblem(NoSound("lost the " + strApi + " stream" + kTryingAgain));
    m_standbyStart = Clock::now();
    m_nStandbyFrames = 0;
}

void CRtAudioDevice::Impl::Watch()
{
    Clock::time_point nextTry = Clock::now() + kRetryInterval;
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, kWatchInterval, [this] { return m_bQuit; }))
    {
        lock.unlock();
        if (m_bPlaying.load() && m_stream.IsLost())
        {
            LoseStream();
            nextTry = Clock::now() + kRetryInterval;
        }
        if (!m_bPlaying.load())
        {
            TakeStandbyMix(Clock::now());
            if (Clock::now() >= nextTry && !TryStream())
                nextTry = Clock::now() + kRetryInterval;
        }
        lock.lock();
    }
}

void CRtAudioDevice::Impl::StopWatch()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bQuit = true;
    }
    m_wake.notify_all();
    if (m_watch.joinable())
        m_watch.join();
}

CRtAudioDevice::CRtAudioDevice(AudioOptions options) : m_pImpl(std::make_unique<Impl>(std::move(options))) {}

CRtAudioDevice::~CRtAudioDevice()
{
    m_pImpl->StopWatch();
    m_pImpl->m_stream.Close();
}

bool CRtAudioDevice::Open(int nRate)
{
    return m_pImpl->Open(nRate);
}

int CRtAudioDevice::Rate() const
{
    return m_pImpl->m_nRate;
}

std::unique_ptr<CSoundBuffer> CRtAudioDevice::CreateBuffer(int nBytes)
{
    if (!m_pImpl->m_pMixer)
        return nullptr;
    return CreateMixBuffer(m_pImpl->m_pMixer, nBytes);
}

unsigned int CRtAudioDevice::PeriodFrames() const
{
    return m_pImpl->m_nPeriodFrames.load();
}

int CRtAudioDevice::BufferPeriods() const
{
    return m_pImpl->m_nBufferPeriods.load();
}

int64_t CRtAudioDevice::FramesMixed() const
{
    return m_pImpl->m_pMixer ? m_pImpl->m_pMixer->FramesMixed() : 0;
}

bool CRtAudioDevice::IsPlaying() const
{
    return m_pImpl->m_bPlaying.load();
}

SoundDeviceFactory MakeRtAudioDeviceFactory(AudioOptions options)
{
    return [options] { return std::make_unique<CRtAudioDevice>(options); };
}

SoundDeviceFactory MakeConfiguredDeviceFactory()
{
    return [] { return std::make_unique<CRtAudioDevice>(g_audioOptions); };
}
