#include "ScopePreview.h"

#include "AudioGlobals.h"
#include "Globals.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"

namespace
{
constexpr int kPreviewKey = 1;
constexpr EnvParams kFlatEnvelope{0.0, 0.0, 1.0, 0.0}; // full level from the first sample
} // namespace

CTone NeutralisedPreviewTone(const CTone& tone, int nSampleRate)
{
    CTone t = tone;
    t.m_dVolume = 0.25;
    t.m_dPan = 0.0;
    t.m_dPitch = 0.0;
    t.m_nOctave = nSampleRate == 44100 ? 3 : 2;
    t.m_ampEnv = kFlatEnvelope;
    t.m_modEnv = kFlatEnvelope;
    t.m_dMod1Lv = 0.0;
    t.m_dMod2Lv = 0.0;
    if (t.m_nAlgorithm == 3 || t.m_nAlgorithm == 4)
        t.m_op[3].m_dLevel = 0.0;
    return t;
}

void RenderScopePreview(const CTone& tone, int16_t* out)
{
    // The picture follows the stored rate setting even while the device plays at its own rate.
    const CTone t =
        NeutralisedPreviewTone(tone, g_nRequestedSampleRate > 0 ? g_nRequestedSampleRate : g_nSampleRate);
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_bActive = 1;
    voice.m_nKey = kPreviewKey;
    RenderVoiceChunk(out, &t, &voice, PREVIEW_FRAMES);
}
