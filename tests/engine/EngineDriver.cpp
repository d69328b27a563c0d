#include "EngineDriver.h"

#include "Globals.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"

EngineNote RenderWithEngine(const CTone& tone, int nKey, int nRate, int nFrames, int nReleaseFrame)
{
    SetSampleRate(nRate);
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = nKey;
    voice.m_bActive = 1;

    EngineNote note;
    int nChunk = nRate / 20;
    while (voice.m_nSampleTime < nFrames)
    {
        if (nReleaseFrame >= 0 && !voice.m_bReleased && voice.m_nSampleTime > 0 &&
            voice.m_nSampleTime >= nReleaseFrame)
        {
            voice.m_bReleased = 1;
            voice.m_nReleaseTime = voice.m_nSampleTime;
        }
        const CTone copy = tone;
        const size_t nOffset = note.m_samples.size();
        note.m_samples.resize(nOffset + 2 * static_cast<size_t>(nChunk));
        RenderVoiceChunk(note.m_samples.data() + nOffset, &copy, &voice, nChunk);
        nChunk = nRate / 50;
    }
    note.m_nReleaseTime = voice.m_nReleaseTime;
    note.m_nEndTime = voice.m_nEndTime;
    return note;
}
