#pragma once

#include "KernelIsa.h"
#include "Tone.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One note rendered through the engine's render call the way the streaming thread renders it: a first
// chunk of rate / 20 frames, then chunks of rate / 50 frames, each from a fresh copy of the tone, on a
// voice of its own without a second thread.
struct EngineNote
{
    std::vector<int16_t> m_samples; // interleaved left, right
    int m_nReleaseTime = 0;         // 0 when no note-off was marked
    int m_nEndTime = 0;

    int16_t Left(int t) const { return m_samples[2 * static_cast<size_t>(t)]; }
    int16_t Right(int t) const { return m_samples[2 * static_cast<size_t>(t) + 1]; }
};

// Sets the sample rate to nRate and renders at least nFrames frames of key nKey. With nReleaseFrame
// >= 0 the note-off is marked before the first chunk that starts at or after it (never before the
// first chunk).
EngineNote RenderWithEngine(const CTone& tone, int nKey, int nRate, int nFrames, int nReleaseFrame = -1);

// The same chunks, each set up as the render call sets it up, but every frame computed by RenderFrame
// on its own.
EngineNote RenderFrameByFrame(const CTone& tone, int nKey, int nRate, int nFrames, int nReleaseFrame = -1);

// Makes the render call use the kernels of one instruction set for as long as it lives, then the
// best ones again.
class UsingKernels
{
public:
    explicit UsingKernels(KernelIsa isa) : m_bAvailable(UseKernelIsa(isa)) {}
    ~UsingKernels() { UseKernelIsa(BestKernelIsa()); }
    UsingKernels(const UsingKernels&) = delete;
    UsingKernels& operator=(const UsingKernels&) = delete;

    bool Available() const { return m_bAvailable; }

private:
    bool m_bAvailable;
};
