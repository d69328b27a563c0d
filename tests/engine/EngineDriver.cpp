/*
 * Renders one held or released note through a chunk-rendering callable, on a voice built here with
 * its own render context. RenderNote does the chunking, the note-off marking and the collecting of
 * samples. The two public functions differ only in the callable they pass in.
 */
#include "EngineDriver.h"

#include "ChunkSetup.h"
#include "Globals.h"
#include "RenderContext.h"
#include "RenderFrame.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"

namespace
{
// Renders the note chunk by chunk; renderChunk(out, tone, voice, frames) renders one chunk and
// advances the voice's sample time.
template <class RenderChunk>
EngineNote RenderNote(const CTone& tone, int nKey, int nRate, int nFrames, int nReleaseFrame,
                      RenderChunk renderChunk)
{
    // The sample rate is set before the voice and context are built.
    SetSampleRate(nRate);
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = nKey;
    voice.m_bActive = 1;

    EngineNote note;
    // At 44100 Hz the first chunk is 2205 frames and later ones 882. For 22050 frames this gives
    // 2205 + 23 x 882 = 22491 frames, so the output can run past nFrames.
    int nChunk = nRate / 20;
    while (voice.m_nSampleTime < nFrames)
    {
        // Requiring a sample time above 0 keeps the note-off out of the first chunk. As a result a
        // marked release time is always above 0, and 0 can mean no note-off.
        if (nReleaseFrame >= 0 && !voice.m_bReleased && voice.m_nSampleTime > 0 &&
            voice.m_nSampleTime >= nReleaseFrame)
        {
            voice.m_bReleased = 1;
            voice.m_nReleaseTime = voice.m_nSampleTime;
        }
        const CTone copy = tone;
        const size_t nOffset = note.m_samples.size();
        // Two int16 values per frame, left and right.
        note.m_samples.resize(nOffset + 2 * static_cast<size_t>(nChunk));
        renderChunk(note.m_samples.data() + nOffset, &copy, &voice, nChunk);
        nChunk = nRate / 50;
    }
    note.m_nReleaseTime = voice.m_nReleaseTime;
    note.m_nEndTime = voice.m_nEndTime;
    return note;
}
} // namespace

EngineNote RenderWithEngine(const CTone& tone, int nKey, int nRate, int nFrames, int nReleaseFrame)
{
    return RenderNote(tone, nKey, nRate, nFrames, nReleaseFrame, RenderVoiceChunk);
}

EngineNote RenderFrameByFrame(const CTone& tone, int nKey, int nRate, int nFrames, int nReleaseFrame)
{
    return RenderNote(tone, nKey, nRate, nFrames, nReleaseFrame,
                      [](int16_t* out, const CTone* pTone, CSoundChannel* pVoice, int nChunk)
                      {
                          // The setup object stays alive for the whole frame loop, as during a
                          // render call.
                          const ChunkSetup setup(out, pTone, pVoice, nChunk);
                          for (int i = 0; i < nChunk; ++i)
                              RenderFrame(out + 2 * i, out + 2 * i + 1, pVoice->m_pContext, pVoice, i);
                          // RenderFrame gets only the frame index within the chunk, so the voice's
                          // time is advanced here once per chunk.
                          pVoice->m_nSampleTime += nChunk;
                      });
}
