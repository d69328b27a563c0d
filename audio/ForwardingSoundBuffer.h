#pragma once

#include "SoundDevice.h"

#include <memory>
#include <utility>

// A buffer that passes every call on to the buffer it wraps: the base of wrappers that watch what the
// streaming thread does with its buffers (the score player's end detection, the latency measure).
class CForwardingSoundBuffer : public CSoundBuffer
{
public:
    explicit CForwardingSoundBuffer(std::unique_ptr<CSoundBuffer> pInner) : m_pInner(std::move(pInner)) {}

    void GetCurrentPosition(int* pPlay, int* pWrite) override { m_pInner->GetCurrentPosition(pPlay, pWrite); }
    bool Lock(int nOffset, int nBytes, void** ppPart1, int* pBytes1, void** ppPart2, int* pBytes2) override
    {
        return m_pInner->Lock(nOffset, nBytes, ppPart1, pBytes1, ppPart2, pBytes2);
    }
    void Unlock(void* pPart1, int nBytes1, void* pPart2, int nBytes2) override
    {
        m_pInner->Unlock(pPart1, nBytes1, pPart2, nBytes2);
    }
    void SetCurrentPosition(int nOffset) override { m_pInner->SetCurrentPosition(nOffset); }
    void Play() override { m_pInner->Play(); }
    void Stop() override { m_pInner->Stop(); }

private:
    std::unique_ptr<CSoundBuffer> m_pInner;
};
