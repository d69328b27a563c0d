/*
 * Mixes voice buffers without hardware: COfflineOutput holds the mixer pointer of at most one
 * attached device, and every pull goes through its MixPeriod, from the device's clock thread or
 * from Pull. A device attaches its mixer at Open and, on destruction, stops its clock and then
 * detaches, waiting until no pull still uses the mixer.
 */
#include "OfflineDevice.h"

#include <algorithm>

#include "MixBuffer.h"
#include "SoundMixer.h"

COfflineOutput::COfflineOutput(OfflineDeviceOptions options) : m_options(std::move(options)) {}

std::vector<int16_t> COfflineOutput::Pull(int nFrames)
{
    std::vector<int16_t> samples(2 * static_cast<size_t>(std::max(nFrames, 0)));
    // Zero or negative frames, or no device open, give an empty vector rather than silence.
    if (nFrames <= 0 || !MixPeriod(samples.data(), nFrames))
        return {};
    return samples;
}

bool COfflineOutput::WaitUntilOpen(std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!IsOpen())
    {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

bool COfflineOutput::Attach(CSoundMixer* pMixer, int nRate)
{
    CSoundMixer* pNone = nullptr;
    // Only a null pointer is replaced, so while one device is attached, another device's Open
    // fails.
    if (!m_pMixer.compare_exchange_strong(pNone, pMixer))
        return false;
    m_nRate.store(nRate);
    return true;
}

void COfflineOutput::Detach()
{
    m_pMixer.store(nullptr);
    // Same pattern as the mixer's slots: a pull that this load misses has not yet read the pointer.
    while (m_nPulling.load() != 0)
        std::this_thread::yield();
}

bool COfflineOutput::MixPeriod(int16_t* pOut, int nFrames)
{
    // Counted before the pointer is read, so Detach's wait covers every pull that could have
    // loaded it.
    m_nPulling.fetch_add(1);
    CSoundMixer* pMixer = m_pMixer.load();
    if (pMixer != nullptr)
    {
        pMixer->Mix(pOut, nFrames);
        m_nFramesPulled.fetch_add(nFrames);
        if (m_options.sink)
            m_options.sink(pOut, nFrames);
    }
    m_nPulling.fetch_sub(1);
    return pMixer != nullptr;
}

COfflineDevice::COfflineDevice(std::shared_ptr<COfflineOutput> pOutput) : m_pOutput(std::move(pOutput)) {}

COfflineDevice::~COfflineDevice()
{
    // The clock thread is joined before Detach, so no clocked pull is left running; an output
    // never attached because Open failed is not detached.
    m_bClockRunning.store(false);
    if (m_clock.joinable())
        m_clock.join();
    if (m_pMixer)
        m_pOutput->Detach();
}

bool COfflineDevice::Open(int nRate)
{
    const OfflineDeviceOptions& options = m_pOutput->Options();
    if (m_pMixer || options.bFailOpen || nRate <= 0 || options.nPeriodFrames <= 0 || options.nBurstPulls <= 0)
        return false;
    if (options.nFixedRate > 0)
        nRate = options.nFixedRate;
    auto pMixer = std::make_shared<CSoundMixer>();
    // Fails when another device holds the output; the new mixer is then dropped.
    if (!m_pOutput->Attach(pMixer.get(), nRate))
        return false;
    m_pMixer = std::move(pMixer);
    m_nRate = nRate;
    if (options.bClocked)
    {
        m_bClockRunning.store(true);
        m_clock = std::thread(&COfflineDevice::RunClock, this, nRate);
    }
    return true;
}

std::unique_ptr<CSoundBuffer> COfflineDevice::CreateBuffer(int nBytes)
{
    if (!m_pMixer)
        return nullptr;
    return CreateMixBuffer(m_pMixer, nBytes);
}

void COfflineDevice::RunClock(int nRate)
{
    const int nPeriod = m_pOutput->Options().nPeriodFrames;
    const int nBurst = m_pOutput->Options().nBurstPulls;
    std::vector<int16_t> samples(2 * static_cast<size_t>(nPeriod));
    const auto start = std::chrono::steady_clock::now();
    // Deadlines from the start, not from the last wake-up, so late wake-ups do not add up to drift.
    for (int64_t nPulled = 0; m_bClockRunning.load(); nPulled += int64_t{nPeriod} * nBurst)
    {
        // Example at 48000 Hz with 256-frame periods and bursts of 2: each wake mixes 512 frames,
        // and the k-th deadline is k × 512 / 48000 s after the start, about 10.67 ms for the
        // first.
        for (int i = 0; i < nBurst; ++i)
            m_pOutput->MixPeriod(samples.data(), nPeriod);
        const auto elapsed =
            std::chrono::duration<double>(static_cast<double>(nPulled + int64_t{nPeriod} * nBurst) / nRate);
        std::this_thread::sleep_until(start + std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed));
    }
}

SoundDeviceFactory MakeOfflineDeviceFactory(std::shared_ptr<COfflineOutput> pOutput)
{
    // The lambda holds a share of the output, so every device it makes uses the same one, kept
    // alive as long as the factory.
    return [pOutput] { return std::make_unique<COfflineDevice>(pOutput); };
}
