#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "SoundDevice.h"

class CSoundMixer;

// Receives each period the offline device mixes: nFrames frames of left and right samples.
using OfflineSink = std::function<void(const int16_t* pSamples, int nFrames)>;

struct OfflineDeviceOptions
{
    int nPeriodFrames = 256; // frames the steady clock pulls at a time
    bool bClocked = true;    // pull one period every period's duration; false: only Pull pulls
    bool bFailOpen = false;  // Open fails, as a device that cannot be opened does
    int nFixedRate = 0;      // nonzero: the device runs at this rate whatever it is asked for
    int nBurstPulls = 1;     // the steady clock pulls this many periods back to back each time
    OfflineSink sink;        // called on the pulling thread; may be empty
};

// The output side of an offline device, shared by the device and whoever drives or records it (a
// test, the renderer). It outlives the device, so it can be set up before the streaming thread
// makes the device and read after the thread has ended.
class COfflineOutput
{
public:
    explicit COfflineOutput(OfflineDeviceOptions options = {});
    COfflineOutput(const COfflineOutput&) = delete;
    COfflineOutput& operator=(const COfflineOutput&) = delete;

    // Mixes one period of nFrames now, on the caller's thread, hands it to the sink and returns its
    // samples (left, right per frame); empty when no device is open. Use with bClocked false: one
    // thread pulls at a time.
    std::vector<int16_t> Pull(int nFrames);

    bool IsOpen() const { return m_pMixer.load() != nullptr; }
    // Frames per second of the device last opened; 0 before.
    int Rate() const { return m_nRate.load(); }
    // Frames mixed since construction.
    int64_t FramesPulled() const { return m_nFramesPulled.load(); }
    // Waits until a device is open; false if none is within the timeout.
    bool WaitUntilOpen(std::chrono::milliseconds timeout) const;

    const OfflineDeviceOptions& Options() const { return m_options; }

private:
    friend class COfflineDevice;

    bool Attach(CSoundMixer* pMixer, int nRate);
    // Returns once no pull still uses the mixer.
    void Detach();
    // Mixes into pOut if a device is open; false if none is.
    bool MixPeriod(int16_t* pOut, int nFrames);

    const OfflineDeviceOptions m_options;
    std::atomic<CSoundMixer*> m_pMixer{nullptr};
    std::atomic<int> m_nPulling{0};
    std::atomic<int> m_nRate{0};
    std::atomic<int64_t> m_nFramesPulled{0};
};

// A sound device with no hardware behind it: it mixes the voice buffers like the real one, driven
// by a steady clock of its own or by COfflineOutput::Pull.
class COfflineDevice : public CSoundDevice
{
public:
    explicit COfflineDevice(std::shared_ptr<COfflineOutput> pOutput);
    ~COfflineDevice() override;
    COfflineDevice(const COfflineDevice&) = delete;
    COfflineDevice& operator=(const COfflineDevice&) = delete;

    bool Open(int nRate) override;
    // The rate asked for, or OfflineDeviceOptions::nFixedRate when set; 0 before Open.
    int Rate() const override { return m_nRate; }
    // Null before Open.
    std::unique_ptr<CSoundBuffer> CreateBuffer(int nBytes) override;

private:
    void RunClock(int nRate);

    std::shared_ptr<COfflineOutput> m_pOutput;
    std::shared_ptr<CSoundMixer> m_pMixer;
    std::atomic<bool> m_bClockRunning{false};
    std::thread m_clock;
    int m_nRate = 0;
};

// Makes offline devices on the given output.
SoundDeviceFactory MakeOfflineDeviceFactory(std::shared_ptr<COfflineOutput> pOutput);
