#include "VoiceBank.h"

#include "KeyQ.h"
#include "LiveTones.h"
#include "RenderVoiceChunk.h"
#include "Underruns.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int kBytesPerFrame = 4;   // left and right 16-bit samples
constexpr int kUpperToneIndex = 1;  // live tone index of the Upper tone
constexpr int kUpperOctaveDrop = 2; // the Upper tone sounds this many octaves below its setting
constexpr int kSemitonesPerOctave = 12;
// Key 14 at octave 2 and pitch 0 sounds 440 Hz, as MIDI note 69 does: key = note - 55.
constexpr int kMidiNoteOfKey0 = 55;
// Frames the finished release and the silence behind it are given to reach the loudspeaker, in chunks,
// on top of what the device has already taken but not yet played.
constexpr int kStopMarginChunks = 3;

// One voice allocation rule: the voices it considers and the value it prefers (greatest wins, ties go
// to the lowest index).
struct AllocationRule
{
    bool (*m_pConsiders)(const CSoundChannel& voice, int nKey);
    int (*m_pValue)(const CSoundChannel& voice);
};

// Tried in order; the first rule that considers any voice decides.
constexpr AllocationRule kAllocationRules[] = {
    // The same key restarts its own voice.
    {[](const CSoundChannel& voice, int nKey) { return voice.m_bActive && voice.m_nKey == nKey; },
     [](const CSoundChannel&) { return 0; }},
    // A free voice.
    {[](const CSoundChannel& voice, int) { return !voice.m_bActive; },
     [](const CSoundChannel&) { return 0; }},
    // The voice furthest into its release.
    {[](const CSoundChannel& voice, int) { return voice.m_bActive && voice.m_bReleased; },
     [](const CSoundChannel& voice) { return voice.m_nSampleTime - voice.m_nReleaseTime; }},
    // The voice that has sounded longest.
    {[](const CSoundChannel& voice, int) { return voice.m_bActive != 0; },
     [](const CSoundChannel& voice) { return voice.m_nSampleTime; }},
};
} // namespace

int MidiNoteKey(int nNote, int nTone)
{
    const int nKey = nNote - kMidiNoteOfKey0;
    return nTone == kUpperToneIndex ? nKey + kUpperOctaveDrop * kSemitonesPerOctave : nKey;
}

double VelocityGain(int nVelocity)
{
    const double dLevel = static_cast<double>(nVelocity) / kFullVelocity;
    return dLevel * dLevel;
}

CVoiceBank::CVoiceBank(std::vector<std::unique_ptr<CSoundBuffer>> buffers, int nRate, RenderContext* pContext,
                       int bDualThread)
    : m_buffers(std::move(buffers)), m_nWritePos(m_buffers.size(), 0), m_nToneIndex(m_buffers.size(), 0),
      m_dGain(m_buffers.size(), 1.0), m_nRate(nRate), m_nFirstChunk(nRate / 20), m_nChunk(nRate / 50)
{
    m_mix.assign(static_cast<size_t>(m_nFirstChunk + m_nChunk) * 2, 0);
    m_voices.reserve(m_buffers.size());
    for (size_t v = 0; v < m_buffers.size(); ++v)
        m_voices.push_back(std::make_unique<CSoundChannel>(pContext, bDualThread));
}

void CVoiceBank::HandleEvent(const CKeyQItem& item)
{
    if (item.m_bSilenceAll)
    {
        SilenceAll();
        return;
    }
    const bool bMidi = item.m_nMidiNote != kNoMidiNote;
    const int nKey = bMidi ? MidiNoteKey(item.m_nMidiNote, item.m_nTone) : item.m_nKey;
    if (item.m_bOn)
        NoteOn(nKey, item.m_nTone, bMidi ? VelocityGain(item.m_nVelocity) : 1.0);
    else
        NoteOff(nKey);
}

int CVoiceBank::ChooseVoice(int nKey) const
{
    for (const AllocationRule& rule : kAllocationRules)
    {
        int nChoice = -1;
        int nBest = 0;
        for (int v = 0; v < VoiceCount(); ++v)
        {
            if (!rule.m_pConsiders(*m_voices[v], nKey))
                continue;
            const int nValue = rule.m_pValue(*m_voices[v]);
            if (nChoice < 0 || nValue > nBest)
            {
                nChoice = v;
                nBest = nValue;
            }
        }
        if (nChoice >= 0)
            return nChoice;
    }
    return 0; // unreachable with at least one voice: rule 2 or rule 4 always considers one
}

void CVoiceBank::CopyTone(int v, int nTone)
{
    m_tone = CopyLiveTone(nTone);
    if (nTone == kUpperToneIndex)
        m_tone.m_nOctave -= kUpperOctaveDrop;
    // A gain of 1 leaves the volume bit for bit as it is, so full-velocity notes render as keys do.
    m_tone.m_dVolume *= m_dGain[v];
}

void CVoiceBank::RenderIntoMix(int v, int nFrames)
{
    RenderVoiceChunk(m_mix.data(), &m_tone, m_voices[v].get(), nFrames);
    std::fill_n(m_mix.begin() + 2 * nFrames, 2 * m_nChunk, int16_t{0});
}

bool CVoiceBank::WriteMix(int v, int nOffset, int nBytes)
{
    void* pPart1 = nullptr;
    void* pPart2 = nullptr;
    int nBytes1 = 0;
    int nBytes2 = 0;
    if (!m_buffers[v]->Lock(nOffset, nBytes, &pPart1, &nBytes1, &pPart2, &nBytes2))
        return false;
    const auto* pMix = reinterpret_cast<const unsigned char*>(m_mix.data());
    std::memcpy(pPart1, pMix, static_cast<size_t>(nBytes1));
    if (pPart2)
        std::memcpy(pPart2, pMix + nBytes1, static_cast<size_t>(nBytes2));
    m_buffers[v]->Unlock(pPart1, nBytes1, pPart2, nBytes2);
    return true;
}

void CVoiceBank::NoteOn(int nKey, int nTone, double dGain)
{
    const int v = ChooseVoice(nKey);
    CSoundChannel& voice = *m_voices[v];
    CSoundBuffer& buffer = *m_buffers[v];
    if (voice.m_bActive)
        buffer.Stop();

    m_dGain[v] = dGain;
    CopyTone(v, nTone);
    m_nToneIndex[v] = nTone;
    voice.m_nKey = nKey;
    voice.m_nSampleTime = 0;
    voice.m_nEndTime = 0;
    voice.m_nReleaseTime = 0;
    voice.m_bReleased = 0;
    voice.m_bActive = 1;

    // The first chunk and a chunk of silence behind it, from the start of the buffer (never wraps).
    RenderIntoMix(v, m_nFirstChunk);
    buffer.SetCurrentPosition(0);
    if (WriteMix(v, 0, (m_nFirstChunk + m_nChunk) * kBytesPerFrame))
        buffer.Play();
    m_nWritePos[v] = m_nFirstChunk;
}

void CVoiceBank::WriteChunk(int v)
{
    // One chunk of sound and one of silence; the write position moves on by one chunk only, so the
    // next write replaces the silence.
    CopyTone(v, m_nToneIndex[v]);
    RenderIntoMix(v, m_nChunk);
    if (!WriteMix(v, m_nWritePos[v] * kBytesPerFrame, 2 * m_nChunk * kBytesPerFrame))
        g_nUnderruns.fetch_add(1, std::memory_order_relaxed);
    m_nWritePos[v] += m_nChunk;
    if (m_nWritePos[v] >= m_nRate)
        m_nWritePos[v] -= m_nRate;
}

void CVoiceBank::NoteOff(int nKey)
{
    for (const std::unique_ptr<CSoundChannel>& pVoice : m_voices)
    {
        if (pVoice->m_bActive && pVoice->m_nKey == nKey)
        {
            pVoice->m_bReleased = 1;
            pVoice->m_nReleaseTime = pVoice->m_nSampleTime;
            return;
        }
    }
}

void CVoiceBank::SilenceAll()
{
    for (int v = 0; v < VoiceCount(); ++v)
    {
        if (!m_voices[v]->m_bActive)
            continue;
        m_voices[v]->m_bActive = 0;
        m_buffers[v]->Stop();
    }
}

int CVoiceBank::FramesFrom(int nFrom, int nTo) const
{
    const int nFrames = nTo - nFrom;
    return nFrames < 0 ? nFrames + m_nRate : nFrames;
}

bool CVoiceBank::RefillVoice(int v)
{
    CSoundChannel& voice = *m_voices[v];
    CSoundBuffer& buffer = *m_buffers[v];
    const int nBufferBytes = m_nRate * kBytesPerFrame;

    int nPlay = 0;
    int nWrite = 0;
    buffer.GetCurrentPosition(&nPlay, &nWrite);
    // How far the device may take at once beyond its play cursor (the write cursor's lead); the
    // forward distance even when the write cursor has wrapped and the play cursor has not.
    const int nLagFrames = (((nWrite - nPlay) % nBufferBytes + nBufferBytes) % nBufferBytes) / kBytesPerFrame;
    // A device that takes a long period or a burst of periods at once moves its write cursor on by as
    // much. When it has passed the write position while the play cursor has not, the sound is still
    // there but the next pull would run past it: the chunks up to the write cursor are written now.
    const int nPlayFrame = nPlay / kBytesPerFrame;
    for (int nChunks = 0; nChunks < m_nRate / m_nChunk && FramesFrom(nPlayFrame, m_nWritePos[v]) < nLagFrames;
         ++nChunks)
        WriteChunk(v);
    // Fresh frames between the device's write cursor and the voice's write position. More than half
    // the buffer means the cursor has already passed the write position: the data ran out.
    const int nAhead = FramesFrom(nWrite / kBytesPerFrame, m_nWritePos[v]);
    if (nAhead > m_nRate / 2)
        g_nUnderruns.fetch_add(1, std::memory_order_relaxed);
    if (nAhead >= m_nChunk)
        return false;

    WriteChunk(v);

    if (voice.m_nEndTime != 0 &&
        voice.m_nSampleTime >= voice.m_nEndTime + nLagFrames + kStopMarginChunks * m_nChunk)
    {
        voice.m_bActive = 0;
        buffer.Stop();
    }
    return true;
}

CVoiceBank::PassResult CVoiceBank::RefillPass()
{
    PassResult result{false, false};
    for (int v = 0; v < VoiceCount(); ++v)
    {
        if (!m_voices[v]->m_bActive)
            continue;
        if (RefillVoice(v))
            result.m_bAnyWritten = true;
        if (m_voices[v]->m_bActive)
            result.m_bAnyActive = true;
    }
    return result;
}
