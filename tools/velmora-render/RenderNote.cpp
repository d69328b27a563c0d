/*
 * Renders one note in chunks, the way the voice streaming thread does. The note's voice runs
 * either on a context of its own or on a shared one whose second oscillator thread joins each
 * call. The loop ends only when the voice's sample time reaches nFrames, and it marks the release
 * between calls.
 */
#include "RenderNote.h"

#include "Globals.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"

#include <algorithm>

namespace
{
// Render call sizes of the streaming thread: 50 ms at the note-on, 20 ms for every refill.
constexpr int kFirstChunkDivisor = 20;
// At 44100 Hz the first call covers 2205 frames and each later call covers 882.
constexpr int kRefillChunkDivisor = 50;
} // namespace

std::vector<int16_t> RenderNote(const CTone& tone, int nKey, int nFrames, int nReleaseFrame,
                                RenderContext* pSharedContext)
{
    RenderContext ownContext;
    // The second argument flags the voice for dual-thread rendering only when a shared context is
    // given.
    CSoundChannel voice(pSharedContext ? pSharedContext : &ownContext, pSharedContext ? 1 : 0);
    voice.m_nKey = nKey;
    voice.m_bActive = 1;

    std::vector<int16_t> samples(2 * static_cast<size_t>(nFrames));
    int nChunk = g_nSampleRate / kFirstChunkDivisor;
    while (voice.m_nSampleTime < nFrames)
    {
        const int nStart = voice.m_nSampleTime;
        // The nStart > 0 test keeps the release off the first call, even for a release frame of 0.
        if (nReleaseFrame >= 0 && nStart > 0 && nStart >= nReleaseFrame && !voice.m_bReleased)
        {
            voice.m_bReleased = 1;
            voice.m_nReleaseTime = nStart;
        }
        const CTone copy = tone;
        RenderVoiceChunk(samples.data() + 2 * static_cast<size_t>(nStart), &copy, &voice,
                         std::min(nChunk, nFrames - nStart));
        nChunk = g_nSampleRate / kRefillChunkDivisor;
    }
    return samples;
}
