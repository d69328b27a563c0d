// MIDI note events in the streaming thread's voices: standard pitch for every note on both tones,
// octave and pitch moving it, velocity scaling, the same-key rule shared with the computer keyboard,
// and all sound off.

#include "FakeSoundDevice.h"

#include "Globals.h"
#include "KeyQ.h"
#include "LiveTones.h"
#include "RenderContext.h"
#include "SoundChannel.h"
#include "VoiceBank.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
constexpr int kRate = 22050;
constexpr int kFirstChunk = kRate / 20;
constexpr double kTwoPi = 6.283185307179586;

// Frame t of the default tone (a plain sine at volume 0.25, no envelope) at dHz, scaled by dGain,
// straight from its description.
int ExpectedSample(double dHz, int t, double dGain)
{
    return static_cast<int16_t>(std::sin(kTwoPi * dHz * t / kRate) * 0.25 * dGain * 32767.0);
}

CKeyQItem MidiItem(int nNote, int nTone, int bOn, int nVelocity = 127)
{
    CKeyQItem item(0, nTone, bOn);
    item.m_nMidiNote = nNote;
    item.m_nVelocity = nVelocity;
    return item;
}

class MidiVoiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSampleRate(kRate);
        SetTone(0, CTone());
        SetTone(1, CTone());
        m_pBank = std::make_unique<CVoiceBank>(MakeFakeBuffers(m_log, 4, kRate * 4), kRate, &m_ctx, 0);
    }

    static void SetTone(int nIndex, const CTone& tone)
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[nIndex] = tone;
    }

    CFakeBuffer& Buffer(int v) { return *m_log.m_buffers[v]; }
    CVoiceBank& Bank() { return *m_pBank; }
    int ActiveVoices()
    {
        int n = 0;
        for (int v = 0; v < Bank().VoiceCount(); ++v)
            n += Bank().Voice(v).m_bActive;
        return n;
    }

    RenderContext m_ctx;
    FakeDeviceLog m_log;
    std::unique_ptr<CVoiceBank> m_pBank;
};

struct PitchCase
{
    const char* m_szName;
    int m_nNote;
    int m_nTone;
    int m_nOctave;   // of the live tone
    double m_dPitch; // cents, of the live tone
    int m_nVelocity;
    double m_dHz; // what the note must sound
};

class MidiPitchTest : public MidiVoiceTest, public ::testing::WithParamInterface<PitchCase>
{
};

TEST_P(MidiPitchTest, FirstChunkIsTheNoteAtItsPitchAndLevel)
{
    const PitchCase& c = GetParam();
    CTone tone;
    tone.m_nOctave = c.m_nOctave;
    tone.m_dPitch = c.m_dPitch;
    SetTone(c.m_nTone, tone);
    Bank().HandleEvent(MidiItem(c.m_nNote, c.m_nTone, 1, c.m_nVelocity));
    const double dGain = (c.m_nVelocity / 127.0) * (c.m_nVelocity / 127.0);
    for (int t = 0; t < kFirstChunk; ++t)
    {
        ASSERT_NEAR(Buffer(0).Sample(t, 0), ExpectedSample(c.m_dHz, t, dGain), 1) << "frame " << t;
        ASSERT_EQ(Buffer(0).Sample(t, 1), Buffer(0).Sample(t, 0)) << "frame " << t;
    }
}

INSTANTIATE_TEST_SUITE_P(Notes, MidiPitchTest,
                         ::testing::Values(PitchCase{"A440", 69, 0, 2, 0.0, 127, 440.0},
                                           PitchCase{"MiddleC", 60, 0, 2, 0.0, 127, 261.6255653005986},
                                           PitchCase{"LowestNote", 0, 0, 2, 0.0, 127, 8.175798915643707},
                                           PitchCase{"HighestNote", 127, 0, 2, 0.0, 127, 12543.853951415975},
                                           PitchCase{"UpperToneSamePitch", 69, 1, 2, 0.0, 127, 440.0},
                                           PitchCase{"UpperToneLowest", 0, 1, 2, 0.0, 127, 8.175798915643707},
                                           PitchCase{"OctaveUp", 69, 0, 3, 0.0, 127, 880.0},
                                           PitchCase{"UpperOctaveDown", 69, 1, 1, 0.0, 127, 220.0},
                                           PitchCase{"PitchPlusSemitone", 69, 0, 2, 100.0, 127,
                                                     466.1637615180899},
                                           PitchCase{"Velocity64", 69, 0, 2, 0.0, 64, 440.0},
                                           PitchCase{"Velocity1", 72, 0, 2, 0.0, 1, 523.2511306011972}),
                         CaseName<PitchCase>);

// Full velocity renders bit for bit what the computer keyboard's key of the same pitch renders.
TEST_F(MidiVoiceTest, FullVelocityIsTheKeyboardNoteSampleForSample)
{
    CTone tone;
    tone.m_nAlgorithm = 1;
    tone.m_op[1].m_dLevel = 2.0;
    tone.m_dVolume = 0.37;
    tone.m_dPan = 0.3;
    for (int nTone : {0, 1})
    {
        SetTone(nTone, tone);
        Bank().HandleEvent(CKeyQItem(14 + 24 * nTone, nTone, 1)); // 440 Hz on either tone
        Bank().HandleEvent(MidiItem(60, nTone, 1));               // a second voice, for its own sake
        Bank().HandleEvent(MidiItem(69, nTone, 1));               // same pitch: restarts voice 0
        EXPECT_EQ(ActiveVoices(), 2);
        EXPECT_EQ(Buffer(0).GetCounts().m_nRestarts, 2 + 2 * nTone);
        // Voice 0 now holds the MIDI note's first chunk; a bank of its own renders the key's.
        FakeDeviceLog keyboardLog;
        CVoiceBank keyboard(MakeFakeBuffers(keyboardLog, 1, kRate * 4), kRate, &m_ctx, 0);
        keyboard.HandleEvent(CKeyQItem(14 + 24 * nTone, nTone, 1));
        for (int t = 0; t < kFirstChunk; ++t)
            for (int nChannel : {0, 1})
                ASSERT_EQ(Buffer(0).Sample(t, nChannel), keyboardLog.m_buffers[0]->Sample(t, nChannel))
                    << "tone " << nTone << " frame " << t;
        Bank().SilenceAll();
    }
}

// A MIDI note and a key of the same pitch share a voice: either one's note-off releases it.
TEST_F(MidiVoiceTest, MidiNoteAndKeyOfTheSamePitchShareAVoice)
{
    Bank().HandleEvent(MidiItem(69, 0, 1, 90));
    Bank().HandleEvent(CKeyQItem(14, 0, 1));
    EXPECT_EQ(ActiveVoices(), 1);
    EXPECT_EQ(Bank().Gain(0), 1.0) << "the key's note plays at full level";
    Bank().HandleEvent(MidiItem(69, 0, 0));
    EXPECT_EQ(Bank().Voice(0).m_bReleased, 1);

    // On the Upper tone MIDI note 69 is the keyboard's key 38 (two octaves made up).
    Bank().HandleEvent(CKeyQItem(38, 1, 1));
    Bank().HandleEvent(MidiItem(69, 1, 1));
    EXPECT_EQ(ActiveVoices(), 2);
    Bank().HandleEvent(CKeyQItem(38, 1, 0));
    EXPECT_EQ(Bank().Voice(1).m_bReleased, 1);
}

TEST_F(MidiVoiceTest, SilenceAllStopsEveryVoiceAtOnce)
{
    Bank().HandleEvent(MidiItem(60, 0, 1));
    Bank().HandleEvent(CKeyQItem(3, 0, 1));
    Bank().HandleEvent(MidiItem(64, 0, 0)); // no such note: nothing
    EXPECT_EQ(ActiveVoices(), 2);
    CKeyQItem silence;
    silence.m_bSilenceAll = 1;
    Bank().HandleEvent(silence);
    EXPECT_EQ(ActiveVoices(), 0);
    for (int v : {0, 1})
        EXPECT_FALSE(Buffer(v).GetCounts().m_bPlaying) << "voice " << v;
    // Freed voices are taken again from voice 0.
    Bank().HandleEvent(MidiItem(60, 0, 1));
    EXPECT_EQ(Bank().Voice(0).m_bActive, 1);
}
} // namespace
