#pragma once

#include "SoundChannel.h"
#include "SoundDevice.h"
#include "Tone.h"

#include <cstdint>
#include <memory>
#include <vector>

class CKeyQItem;
struct RenderContext;

// The key number that sounds MIDI note nNote (0..127) at its standard pitch (note 69 = 440 Hz) when
// live tone nTone has octave 2 and pitch 0, the tone's octave and pitch moving it as they move the
// keyboard's keys. For the Upper tone it makes up the two octaves the streaming thread drops.
int MidiNoteKey(int nNote, int nTone);

// The factor on a tone's volume for a note of MIDI velocity nVelocity (1..127): (velocity / 127)^2,
// exactly 1 at 127.
double VelocityGain(int nVelocity);

// The working state of the voice streaming thread: one voice, one looping device buffer, one write
// position and one tone index per polyphony slot, the mix buffer every render call writes into, and
// the private tone copy. Its operations are the thread's note-on, note-off and refill; the thread
// itself (SoundThread.h) only loops over them. Nothing here allocates after construction.
//
// Units: positions and chunk sizes in frames (4 bytes: a left and a right 16-bit sample); device
// cursors and lock ranges in bytes.
class CVoiceBank
{
public:
    // What one refill pass over every voice found.
    struct PassResult
    {
        bool m_bAnyActive;  // some voice is still sounding after the pass
        bool m_bAnyWritten; // some voice needed a chunk (written, or lost to a failed lock)
    };

    // One voice per buffer, rendering through pContext; bDualThread marks the voices whose chunks the
    // second oscillator thread shares. nRate is the sampling rate in frames per second, and each
    // buffer holds one second.
    CVoiceBank(std::vector<std::unique_ptr<CSoundBuffer>> buffers, int nRate, RenderContext* pContext,
               int bDualThread);
    CVoiceBank(const CVoiceBank&) = delete;
    CVoiceBank& operator=(const CVoiceBank&) = delete;

    // Acts on one note event. A MIDI event plays its note at the key number MidiNoteKey gives, at the
    // gain its velocity gives.
    void HandleEvent(const CKeyQItem& item);
    // Starts key nKey with live tone nTone (0 or 1) on the voice the allocation rules choose, at
    // dGain times the tone's volume (1: the tone as it is).
    void NoteOn(int nKey, int nTone, double dGain = 1.0);
    // Releases the first active voice playing nKey; nothing when there is none.
    void NoteOff(int nKey);
    // Stops every voice at once, without a release.
    void SilenceAll();
    // Tops up active voice v by one chunk when the device is less than a chunk from its write
    // position (first by every chunk up to the device's write cursor when a long period or a burst
    // has moved that cursor past the write position before the play cursor got there), and frees it
    // once its release has been played out. Returns true when the voice
    // needed a chunk (written or lost).
    bool RefillVoice(int v);
    // RefillVoice for every active voice, voice 0 first.
    PassResult RefillPass();

    int VoiceCount() const { return static_cast<int>(m_voices.size()); }
    const CSoundChannel& Voice(int v) const { return *m_voices[v]; }
    int WritePos(int v) const { return m_nWritePos[v]; }
    int ToneIndex(int v) const { return m_nToneIndex[v]; }
    double Gain(int v) const { return m_dGain[v]; }
    int FirstChunk() const { return m_nFirstChunk; }
    int Chunk() const { return m_nChunk; }

private:
    // The voice a note-on of nKey takes.
    int ChooseVoice(int nKey) const;
    // Takes a fresh copy of live tone nTone into m_tone for voice v; the Upper tone sounds two octaves
    // lower, and the volume is scaled by the voice's gain.
    void CopyTone(int v, int nTone);
    // Renders nFrames of voice v into the start of the mix buffer and silences the next chunk.
    void RenderIntoMix(int v, int nFrames);
    // Forward distance in frames from frame nFrom to frame nTo of a buffer, 0 <= distance < rate.
    int FramesFrom(int nFrom, int nTo) const;
    // Renders one chunk of voice v at its write position, a chunk of silence behind it, and moves the
    // write position on by one chunk; a failed lock counts as an underrun.
    void WriteChunk(int v);
    // Copies nBytes of the mix buffer into buffer v from byte nOffset; false when the lock failed.
    bool WriteMix(int v, int nOffset, int nBytes);

    std::vector<std::unique_ptr<CSoundBuffer>> m_buffers;
    std::vector<std::unique_ptr<CSoundChannel>> m_voices;
    std::vector<int> m_nWritePos;  // frame in the voice's buffer where the next chunk goes
    std::vector<int> m_nToneIndex; // live tone of the note the voice was last given
    std::vector<double> m_dGain;   // factor on the tone's volume for the voice's note (velocity)
    std::vector<int16_t> m_mix;    // FIRST_CHUNK + CHUNK interleaved stereo frames
    CTone m_tone;
    const int m_nRate;       // frames per second = frames in each device buffer
    const int m_nFirstChunk; // frames rendered at a note-on: 50 ms
    const int m_nChunk;      // frames rendered per refill: 20 ms
};
