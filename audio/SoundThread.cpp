#include "SoundThread.h"

#include "EngineThreadParams.h"
#include "Globals.h"
#include "KeyQ.h"
#include "ThreadPriority.h"
#include "VoiceBank.h"

#include <memory>
#include <vector>

namespace
{
constexpr int kBytesPerFrame = 4;

// How the streaming thread looks at the queue before a refill pass.
enum class QueueWait
{
    kForever, // no voice sounds: sleep until an event or the quit request
    kBriefly, // voices sound but none needed a chunk: sleep at most m_idleRefillWait
    kNone,    // a voice just needed a chunk, or events are being drained: only look
};

// One looping buffer of one second per voice on the open device. Every buffer is tried even after one
// fails; empty when there is no device or any buffer failed.
std::vector<std::unique_ptr<CSoundBuffer>> OpenBuffers(CSoundDevice* pDevice, int nVoices, int nRate)
{
    std::vector<std::unique_ptr<CSoundBuffer>> buffers(static_cast<size_t>(nVoices));
    if (!pDevice)
        return {};
    bool bFailed = false;
    for (std::unique_ptr<CSoundBuffer>& pBuffer : buffers)
    {
        pBuffer = pDevice->CreateBuffer(nRate * kBytesPerFrame);
        if (!pBuffer)
            bFailed = true;
    }
    if (bFailed)
        return {};
    return buffers;
}

// Takes the next event from the queue as `wait` says. The run event is clear for as long as the
// thread may sleep here, so that the second oscillator thread sleeps too.
CKeyQItem* NextEvent(EngineThreadParams& params, QueueWait wait)
{
    if (wait == QueueWait::kNone)
        return g_keyQ.Get(false, *params.m_hQuitEvent);
    params.m_hRunEvent->Reset();
    CKeyQItem* item = wait == QueueWait::kForever
                          ? g_keyQ.Get(true, *params.m_hQuitEvent)
                          : g_keyQ.Get(true, *params.m_hQuitEvent, params.m_idleRefillWait);
    params.m_hRunEvent->Set();
    return item;
}

// Acts on every queued event; the first look waits as `wait` says, the following ones do not.
void DrainQueue(EngineThreadParams& params, CVoiceBank& bank, QueueWait wait)
{
    while (CKeyQItem* item = NextEvent(params, wait))
    {
        bank.HandleEvent(*item);
        delete item;
        wait = QueueWait::kNone;
    }
}

void RunVoices(EngineThreadParams& params, CVoiceBank& bank)
{
    QueueWait wait = QueueWait::kForever;
    while (!params.m_bStop.load(std::memory_order_acquire))
    {
        DrainQueue(params, bank, wait);
        const CVoiceBank::PassResult pass = bank.RefillPass();
        if (!pass.m_bAnyActive)
            wait = QueueWait::kForever;
        else if (!pass.m_bAnyWritten)
            wait = QueueWait::kBriefly;
        else
            wait = QueueWait::kNone;
    }
}
} // namespace

unsigned SoundThreadProc(EngineThreadParams* params)
{
    unsigned nExitCode = 1;
    {
        RaiseThreadPriority();
        const std::unique_ptr<CSoundDevice> pDevice = std::move(params->m_pDevice);
        std::vector<std::unique_ptr<CSoundBuffer>> buffers =
            OpenBuffers(pDevice.get(), g_nPolyphony, g_nSampleRate);
        if (!buffers.empty())
        {
            CVoiceBank bank(std::move(buffers), g_nSampleRate, params->m_pContext, g_nThreads > 1 ? 1 : 0);
            RunVoices(*params, bank);
            nExitCode = 0;
        }
    }
    // The working state and the device are gone; this is the thread's last act.
    params->m_hExitSemaphore->Release(1);
    return nExitCode;
}
