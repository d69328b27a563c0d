// The streaming thread's note-on, note-off and refill, driven directly against fake device buffers
// whose cursors the tests set.

#include "FakeSoundDevice.h"
#include "ReferenceSine.h"

#include "Globals.h"
#include "LiveTones.h"
#include "RenderContext.h"
#include "RenderVoiceChunk.h"
#include "SoundChannel.h"
#include "Underruns.h"
#include "VoiceBank.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kRate = 22050;
constexpr int kBufferBytes = kRate * 4;
constexpr int kFirstChunk = kRate / 20; // 1102 frames
constexpr int kChunk = kRate / 50;      // 441 frames

// Names a parameterised case after its table entry.
template <class Case> std::string CaseName(const ::testing::TestParamInfo<Case>& caseInfo)
{
    return caseInfo.param.m_szName;
}

void SetLiveTone(int nIndex, const CTone& tone)
{
    std::lock_guard<std::mutex> lock(g_toneLock);
    g_tones[nIndex] = tone;
}

// The fields of a voice that the streaming thread reads and writes.
struct VoiceState
{
    int m_bActive, m_bReleased, m_nKey, m_nSampleTime, m_nReleaseTime, m_nEndTime;
    bool operator==(const VoiceState&) const = default;
};

VoiceState StateOf(const CSoundChannel& voice)
{
    return {voice.m_bActive,     voice.m_bReleased,    voice.m_nKey,
            voice.m_nSampleTime, voice.m_nReleaseTime, voice.m_nEndTime};
}

class VoiceBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetSampleRate(kRate);
        SetLiveTone(0, CTone());
        SetLiveTone(1, CTone());
        g_nUnderruns.store(0);
    }

    void MakeBank(int nVoices)
    {
        m_pBank =
            std::make_unique<CVoiceBank>(MakeFakeBuffers(m_log, nVoices, kBufferBytes), kRate, &m_ctx, 0);
    }

    CFakeBuffer& Buffer(int v) { return *m_log.m_buffers[v]; }
    CVoiceBank& Bank() { return *m_pBank; }

    // Places the device's write cursor nAhead frames before voice v's write position, with the play
    // cursor nLag frames behind the write cursor (both wrapping round the buffer).
    void PlaceCursors(int v, int nAhead, int nLag = 0)
    {
        const int nWrite = ((Bank().WritePos(v) - nAhead) % kRate + kRate) % kRate;
        const int nPlay = ((nWrite - nLag) % kRate + kRate) % kRate;
        Buffer(v).SetCursors(nPlay * 4, nWrite * 4);
    }

    // Has voice v write up to nChunks chunks, the device always right at its write position; stops
    // early when the voice is freed.
    void Advance(int v, int nChunks)
    {
        for (int n = 0; n < nChunks && Bank().Voice(v).m_bActive; ++n)
        {
            PlaceCursors(v, 0);
            ASSERT_TRUE(Bank().RefillVoice(v));
        }
    }

    std::vector<VoiceState> States()
    {
        std::vector<VoiceState> states;
        for (int v = 0; v < Bank().VoiceCount(); ++v)
            states.push_back(StateOf(Bank().Voice(v)));
        return states;
    }

    RenderContext m_ctx;
    FakeDeviceLog m_log;
    std::unique_ptr<CVoiceBank> m_pBank;
};

// ---- voice allocation -------------------------------------------------------------------------

// One step of a set-up: a note-on or note-off of a key (tone 0), or chunks written by one voice.
struct Step
{
    enum Kind
    {
        kOn,
        kOff,
        kAdvance,
    } m_kind;
    int m_nArg;        // key, or voice for kAdvance
    int m_nChunks = 0; // kAdvance only
};

struct AllocationCase
{
    const char* m_szName;
    std::vector<Step> m_steps;
    int m_nNewKey;
    int m_nExpectedVoice;
};

// Four voices; keys 1..4 land on voices 0..3 in order while voices are free.
const AllocationCase kAllocationCases[] = {
    {"SameKeyRestartsItsHeldVoiceBeforeAFreeOne", {{Step::kOn, 1}, {Step::kOn, 2}, {Step::kOn, 3}}, 2, 1},
    {"SameKeyRestartsItsReleasingVoice",
     {{Step::kOn, 1},
      {Step::kOn, 2},
      {Step::kOn, 3},
      {Step::kOn, 4},
      {Step::kOff, 2},
      {Step::kAdvance, 1, 1}},
     2,
     1},
    {"LowestFreeVoiceBeforeAReleasingOne",
     {{Step::kOn, 1},
      {Step::kOn, 2},
      {Step::kOn, 3},
      {Step::kOn, 4},
      {Step::kOff, 1},
      {Step::kOff, 2},
      {Step::kOff, 3},
      {Step::kAdvance, 2, 8}, // voices 1 and 2 play out their release and are freed
      {Step::kAdvance, 1, 8},
      {Step::kAdvance, 0, 1}},
     9,
     1},
    {"FurthestIntoReleaseBeforeAnOlderHeldVoice",
     {{Step::kOn, 1},
      {Step::kOn, 2},
      {Step::kOn, 3},
      {Step::kOn, 4},
      {Step::kAdvance, 0, 10},
      {Step::kOff, 2},
      {Step::kAdvance, 1, 1},
      {Step::kOff, 4},
      {Step::kAdvance, 3, 2}},
     9,
     3},
    {"EqualReleaseProgressGoesToTheLowestVoiceNotTheOlderOne",
     {{Step::kOn, 1},
      {Step::kOn, 2},
      {Step::kOn, 3},
      {Step::kOn, 4},
      {Step::kAdvance, 0, 10},
      {Step::kAdvance, 3, 2}, // voice 3 is older than voice 1 ...
      {Step::kOff, 2},
      {Step::kOff, 4},
      {Step::kAdvance, 1, 2}, // ... but both are 2 chunks into their release
      {Step::kAdvance, 3, 2}},
     9,
     1},
    {"LongestSoundingHeldVoice",
     {{Step::kOn, 1},
      {Step::kOn, 2},
      {Step::kOn, 3},
      {Step::kOn, 4},
      {Step::kAdvance, 1, 2},
      {Step::kAdvance, 2, 3},
      {Step::kAdvance, 3, 1}},
     9,
     2},
    {"EqualSoundingTimeGoesToTheLowestVoice",
     {{Step::kOn, 1},
      {Step::kOn, 2},
      {Step::kOn, 3},
      {Step::kOn, 4},
      {Step::kAdvance, 1, 2},
      {Step::kAdvance, 3, 2}},
     9,
     1},
    {"AllHeldAndEqualGoesToVoiceZero",
     {{Step::kOn, 1}, {Step::kOn, 2}, {Step::kOn, 3}, {Step::kOn, 4}},
     9,
     0},
};

class AllocationTest : public VoiceBankTest, public ::testing::WithParamInterface<AllocationCase>
{
};

TEST_P(AllocationTest, NoteOnTakesTheVoiceTheRulesChoose)
{
    const AllocationCase& c = GetParam();
    MakeBank(4);
    for (const Step& step : c.m_steps)
    {
        if (step.m_kind == Step::kOn)
            Bank().NoteOn(step.m_nArg, 0);
        else if (step.m_kind == Step::kOff)
            Bank().NoteOff(step.m_nArg);
        else
            Advance(step.m_nArg, step.m_nChunks);
    }

    const std::vector<VoiceState> before = States();
    std::vector<CFakeBuffer::Counts> countsBefore;
    for (int v = 0; v < 4; ++v)
        countsBefore.push_back(Buffer(v).GetCounts());

    Bank().NoteOn(c.m_nNewKey, 0);

    const std::vector<VoiceState> after = States();
    for (int v = 0; v < 4; ++v)
    {
        const CFakeBuffer::Counts counts = Buffer(v).GetCounts();
        if (v != c.m_nExpectedVoice)
        {
            EXPECT_EQ(after[v], before[v]) << "voice " << v << " was touched";
            EXPECT_EQ(counts.m_nPlays, countsBefore[v].m_nPlays) << "voice " << v;
            continue;
        }
        EXPECT_EQ(after[v], (VoiceState{1, 0, c.m_nNewKey, kFirstChunk, 0, 0}));
        EXPECT_EQ(Bank().WritePos(v), kFirstChunk);
        // A voice taken while sounding has its buffer stopped before it starts again from the top.
        EXPECT_EQ(counts.m_nStops - countsBefore[v].m_nStops, before[v].m_bActive ? 1 : 0);
        EXPECT_EQ(counts.m_nRestarts - countsBefore[v].m_nRestarts, 1);
        EXPECT_EQ(counts.m_nPlays - countsBefore[v].m_nPlays, 1);
        EXPECT_TRUE(counts.m_bPlaying);
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, AllocationTest, ::testing::ValuesIn(kAllocationCases),
                         CaseName<AllocationCase>);

// ---- note-on, note-off ------------------------------------------------------------------------

class RestartTest : public VoiceBankTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RestartTest, SameKeyRestartsItsVoiceFromTheTop)
{
    const bool bReleased = GetParam();
    MakeBank(2);
    Bank().NoteOn(kKeyA, 0);
    Bank().NoteOn(3, 0);
    Advance(0, 3);
    if (bReleased)
    {
        Bank().NoteOff(kKeyA);
        Advance(0, 1);
    }
    const VoiceState other = StateOf(Bank().Voice(1));
    const CFakeBuffer::Counts before = Buffer(0).GetCounts();

    Bank().NoteOn(kKeyA, 0);

    EXPECT_EQ(StateOf(Bank().Voice(0)), (VoiceState{1, 0, kKeyA, kFirstChunk, 0, 0}));
    EXPECT_EQ(StateOf(Bank().Voice(1)), other);
    const CFakeBuffer::Counts after = Buffer(0).GetCounts();
    EXPECT_EQ(after.m_nStops - before.m_nStops, 1);
    EXPECT_EQ(after.m_nRestarts - before.m_nRestarts, 1);
    EXPECT_EQ(after.m_nPlays - before.m_nPlays, 1);
    // The note starts again from sample time 0 at the start of the buffer, with a chunk of silence
    // behind the first chunk.
    EXPECT_EQ(after.m_nLastLockOffset, 0);
    EXPECT_EQ(after.m_nLastLockBytes, (kFirstChunk + kChunk) * 4);
    for (int t = 0; t < kFirstChunk; ++t)
        ASSERT_NEAR(Buffer(0).Sample(t, 0), ReferenceSineSample(kFrequencyA, kRate, t), 1) << "frame " << t;
    for (int t = kFirstChunk; t < kFirstChunk + kChunk; ++t)
        ASSERT_EQ(Buffer(0).Sample(t, 0), 0) << "frame " << t;
}

INSTANTIATE_TEST_SUITE_P(HeldOrReleasing, RestartTest, ::testing::Bool());

TEST_F(VoiceBankTest, NoteOffReleasesTheKeysVoiceAtItsSampleTime)
{
    MakeBank(2);
    Bank().NoteOn(5, 0);
    Bank().NoteOn(6, 0);
    Advance(1, 2);
    Bank().NoteOff(6);
    EXPECT_EQ(StateOf(Bank().Voice(1)),
              (VoiceState{1, 1, 6, kFirstChunk + 2 * kChunk, kFirstChunk + 2 * kChunk, 0}));
    EXPECT_EQ(StateOf(Bank().Voice(0)), (VoiceState{1, 0, 5, kFirstChunk, 0, 0}));
}

TEST_F(VoiceBankTest, NoteOffWithoutAVoiceChangesNothing)
{
    MakeBank(3);
    Bank().NoteOn(5, 0);
    Bank().NoteOn(6, 0);
    Bank().NoteOff(6);
    Advance(1, 8); // key 6 plays out its release; its voice is free again
    ASSERT_EQ(Bank().Voice(1).m_bActive, 0);
    const std::vector<VoiceState> before = States();

    Bank().NoteOff(7); // never played
    Bank().NoteOff(6); // its voice has been freed

    EXPECT_EQ(States(), before);
}

// ---- the Upper tone ---------------------------------------------------------------------------

// A tone with modulation, so that a wrong octave or a wrong tone shows in every frame.
CTone ModulatedTone(int nOctave)
{
    CTone tone;
    tone.m_nOctave = nOctave;
    tone.m_op[1].m_dLevel = 2.0;
    tone.m_op[1].m_dFreq = 2.0;
    tone.m_dPan = 0.3;
    return tone;
}

struct OctaveCase
{
    int m_nToneIndex;
    int m_nSoundingOctave; // for a stored octave of 4
};

class UpperOctaveTest : public VoiceBankTest, public ::testing::WithParamInterface<OctaveCase>
{
};

TEST_P(UpperOctaveTest, NoteSoundsAtItsToneIndexsOctave)
{
    const OctaveCase& c = GetParam();
    SetLiveTone(c.m_nToneIndex, ModulatedTone(4));
    SetLiveTone(1 - c.m_nToneIndex, CTone()); // the other live tone must not be heard
    MakeBank(1);
    Bank().NoteOn(10, c.m_nToneIndex);
    Advance(0, 2);
    EXPECT_EQ(Bank().ToneIndex(0), c.m_nToneIndex);

    // The same note rendered straight from a tone of the expected octave, on a voice of its own.
    RenderContext ctx;
    CSoundChannel voice(&ctx, 0);
    voice.m_nKey = 10;
    voice.m_bActive = 1;
    const CTone expectedTone = ModulatedTone(c.m_nSoundingOctave);
    const int nFrames = kFirstChunk + 2 * kChunk;
    std::vector<int16_t> expected(2 * static_cast<size_t>(nFrames));
    RenderVoiceChunk(expected.data(), &expectedTone, &voice, nFrames);

    for (int t = 0; t < nFrames; ++t)
    {
        ASSERT_EQ(Buffer(0).Sample(t, 0), expected[2 * t]) << "frame " << t;
        ASSERT_EQ(Buffer(0).Sample(t, 1), expected[2 * t + 1]) << "frame " << t;
    }
    // The stored tone keeps its octave.
    EXPECT_EQ(CopyLiveTone(c.m_nToneIndex).m_nOctave, 4);
}

INSTANTIATE_TEST_SUITE_P(ToneIndex, UpperOctaveTest, ::testing::Values(OctaveCase{0, 4}, OctaveCase{1, 2}));

TEST_F(VoiceBankTest, UpperToneSoundsTwoOctavesBelowTheSameSettingOfTheLowerTone)
{
    MakeBank(2);
    Bank().NoteOn(kKeyA, 0);
    Bank().NoteOn(kKeyA + 1, 1);
    // A-440 from the Lower tone; the Upper tone's key one above, two octaves down.
    const double dUpper = kFrequencyA * std::pow(2.0, 1.0 / 12.0) / 4.0;
    for (int t = 0; t < kFirstChunk; ++t)
    {
        ASSERT_NEAR(Buffer(0).Sample(t, 0), ReferenceSineSample(kFrequencyA, kRate, t), 1) << "frame " << t;
        ASSERT_NEAR(Buffer(1).Sample(t, 1), ReferenceSineSample(dUpper, kRate, t), 1) << "frame " << t;
    }
}

// ---- refill -----------------------------------------------------------------------------------

TEST_F(VoiceBankTest, RefillsLayChunksAtTheWritePositionRoundTheLoopingBuffer)
{
    MakeBank(1);
    Bank().NoteOn(kKeyA, 0);
    // 60 chunks take the write position once round the buffer and past its start.
    for (int n = 0; n < 60; ++n)
    {
        const int nWritePos = Bank().WritePos(0);
        PlaceCursors(0, 0);
        ASSERT_TRUE(Bank().RefillVoice(0));
        const CFakeBuffer::Counts counts = Buffer(0).GetCounts();
        ASSERT_EQ(counts.m_nLastLockOffset, nWritePos * 4);
        ASSERT_EQ(counts.m_nLastLockBytes, 2 * kChunk * 4);
        ASSERT_EQ(Bank().WritePos(0), (nWritePos + kChunk) % kRate);
    }
    const int nEnd = kFirstChunk + 60 * kChunk; // sample time of the next frame
    ASSERT_EQ(Bank().Voice(0).m_nSampleTime, nEnd);

    // The last second of the note lies in the buffer at sample time modulo the buffer length,
    // followed by one chunk of silence where the next chunk goes.
    for (int t = nEnd - kRate + kChunk; t < nEnd; ++t)
        ASSERT_NEAR(Buffer(0).Sample(t % kRate, 0), ReferenceSineSample(kFrequencyA, kRate, t), 1)
            << "time " << t;
    for (int t = nEnd; t < nEnd + kChunk; ++t)
        ASSERT_EQ(Buffer(0).Sample(t % kRate, 0), 0) << "time " << t;
    EXPECT_EQ(g_nUnderruns.load(), 0);
}

// Where the device's write cursor lies relative to the voice's write position, and what a refill pass
// then does.
struct AheadCase
{
    const char* m_szName;
    int m_nAhead; // frames from the write cursor to the write position; negative: the cursor passed it
    bool m_bUnderrun;
    bool m_bWrites;
};

const AheadCase kAheadCases[] = {
    {"AtTheWritePosition", 0, false, true},
    {"LessThanAChunkAhead", kChunk - 1, false, true},
    {"AChunkAhead", kChunk, false, false},
    {"HalfTheBufferAhead", kRate / 2, false, false},
    {"JustPastHalfTheBuffer", kRate / 2 + 1, true, false},
    {"CursorJustPassedTheWritePosition", -1, true, false},
    {"CursorFarPastTheWritePosition", -kRate / 3, true, false},
};

class AheadTest : public VoiceBankTest, public ::testing::WithParamInterface<AheadCase>
{
};

TEST_P(AheadTest, UnderrunIsCountedOncePerPassAndVoiceUntilWritingResumes)
{
    const AheadCase& c = GetParam();
    MakeBank(2);
    Bank().NoteOn(1, 0);
    Bank().NoteOn(2, 0);
    Advance(0, 5);
    Advance(1, 7);
    const int nLocks0 = Buffer(0).GetCounts().m_nLocks;
    const int nLocks1 = Buffer(1).GetCounts().m_nLocks;

    for (int nPass = 1; nPass <= 3; ++nPass)
    {
        PlaceCursors(0, c.m_nAhead);
        PlaceCursors(1, c.m_nAhead);
        const int nWritePos0 = Bank().WritePos(0);
        const CVoiceBank::PassResult pass = Bank().RefillPass();
        EXPECT_TRUE(pass.m_bAnyActive);
        EXPECT_EQ(pass.m_bAnyWritten, c.m_bWrites);
        EXPECT_EQ(g_nUnderruns.load(), c.m_bUnderrun ? 2 * nPass : 0) << "pass " << nPass;
        EXPECT_EQ(Buffer(0).GetCounts().m_nLocks - nLocks0, c.m_bWrites ? nPass : 0);
        EXPECT_EQ(Buffer(1).GetCounts().m_nLocks - nLocks1, c.m_bWrites ? nPass : 0);
        EXPECT_EQ(Bank().WritePos(0), c.m_bWrites ? (nWritePos0 + kChunk) % kRate : nWritePos0);
    }

    // Once the cursor has come round to less than a chunk before the write position, writing resumes
    // and nothing more is counted.
    const int nCounted = g_nUnderruns.load();
    PlaceCursors(0, kChunk / 2);
    PlaceCursors(1, kChunk / 2);
    EXPECT_TRUE(Bank().RefillPass().m_bAnyWritten);
    EXPECT_EQ(g_nUnderruns.load(), nCounted);
}

INSTANTIATE_TEST_SUITE_P(Cursor, AheadTest, ::testing::ValuesIn(kAheadCases), CaseName<AheadCase>);

TEST_F(VoiceBankTest, FailedLockAtNoteOnLeavesTheVoiceSoundingButNotStarted)
{
    MakeBank(2);
    Buffer(0).SetFailLock(true);
    Bank().NoteOn(5, 0);

    EXPECT_EQ(StateOf(Bank().Voice(0)), (VoiceState{1, 0, 5, kFirstChunk, 0, 0}));
    EXPECT_EQ(Bank().WritePos(0), kFirstChunk);
    const CFakeBuffer::Counts counts = Buffer(0).GetCounts();
    EXPECT_EQ(counts.m_nFailedLocks, 1);
    EXPECT_EQ(counts.m_nPlays, 0);
    EXPECT_EQ(counts.m_nUnlocks, 0);
    EXPECT_EQ(Buffer(0).Sample(0, 0), static_cast<int16_t>(0xABAB)); // nothing written
    EXPECT_EQ(g_nUnderruns.load(), 0);
    // The voice is taken like any sounding one: the next note goes to the free voice.
    Bank().NoteOn(6, 0);
    EXPECT_EQ(Bank().Voice(1).m_nKey, 6);
}

TEST_F(VoiceBankTest, FailedLockAtRefillCountsAnUnderrunAndLosesTheChunk)
{
    MakeBank(1);
    Bank().NoteOn(kKeyA, 0);
    Buffer(0).SetFailLock(true);
    PlaceCursors(0, 0);
    EXPECT_TRUE(Bank().RefillVoice(0));
    EXPECT_EQ(g_nUnderruns.load(), 1);
    EXPECT_EQ(Bank().WritePos(0), kFirstChunk + kChunk);
    EXPECT_EQ(Bank().Voice(0).m_nSampleTime, kFirstChunk + kChunk);
    EXPECT_EQ(Buffer(0).GetCounts().m_nUnlocks, 1); // the note-on's only

    // The next chunk goes behind the lost one, with the sound of its own time.
    Buffer(0).SetFailLock(false);
    PlaceCursors(0, 0);
    EXPECT_TRUE(Bank().RefillVoice(0));
    EXPECT_EQ(g_nUnderruns.load(), 1);
    EXPECT_EQ(Buffer(0).GetCounts().m_nLastLockOffset, (kFirstChunk + kChunk) * 4);
    for (int t = kFirstChunk + kChunk; t < kFirstChunk + 2 * kChunk; ++t)
        ASSERT_NEAR(Buffer(0).Sample(t, 0), ReferenceSineSample(kFrequencyA, kRate, t), 1) << "frame " << t;
}

// ---- the stop test ----------------------------------------------------------------------------

// The release is 0, so the note ends at its note-off; the voice is freed once its sample time has
// passed the end by the device's lag plus three chunks.
struct StopCase
{
    const char* m_szName;
    int m_nLag;            // frames between the play and the write cursor
    int m_nChunksToFree;   // ceil((lag + 3 chunks) / chunk), chunks written after the note-off
    bool m_bWrappedAtStop; // the write cursor has wrapped while the play cursor has not
};

const StopCase kStopCases[] = {
    {"NoLag", 0, 3, false},
    {"WrappedWriteCursorShortLag", 200, 4, true},
    {"WrappedWriteCursorLongerLag", 1000, 6, true},
};

class VoiceStopTest : public VoiceBankTest, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(VoiceStopTest, VoiceIsFreedOnceTheReleaseAndItsMarginHavePlayed)
{
    const StopCase& c = GetParam();
    MakeBank(1);
    Bank().NoteOn(kKeyA, 0);
    // Held for 45 chunks, so that the chunks after the note-off come round to the buffer's start.
    Advance(0, 45);
    Bank().NoteOff(kKeyA);
    const int nReleaseTime = Bank().Voice(0).m_nSampleTime;

    // The write cursor stays a little less than a chunk before the write position.
    constexpr int kAhead = 120;
    for (int n = 1; n <= c.m_nChunksToFree; ++n)
    {
        PlaceCursors(0, kAhead, c.m_nLag);
        const int nStops = Buffer(0).GetCounts().m_nStops;
        ASSERT_TRUE(Bank().RefillVoice(0));
        ASSERT_EQ(Bank().Voice(0).m_nEndTime, nReleaseTime);
        if (n < c.m_nChunksToFree)
        {
            ASSERT_EQ(Bank().Voice(0).m_bActive, 1) << "freed after " << n << " chunks";
            continue;
        }
        int nPlay = 0;
        int nWrite = 0;
        Buffer(0).GetCurrentPosition(&nPlay, &nWrite);
        EXPECT_EQ(nPlay > nWrite, c.m_bWrappedAtStop);
        EXPECT_EQ(Bank().Voice(0).m_bActive, 0);
        EXPECT_EQ(Buffer(0).GetCounts().m_nStops, nStops + 1);
        EXPECT_FALSE(Buffer(0).GetCounts().m_bPlaying);
    }
    EXPECT_FALSE(Bank().RefillPass().m_bAnyActive);
    EXPECT_EQ(g_nUnderruns.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(Lag, VoiceStopTest, ::testing::ValuesIn(kStopCases), CaseName<StopCase>);

TEST_F(VoiceBankTest, ReleaseLengthMovesTheEnd)
{
    // Release setting 0.5 at 22050 Hz: 0.25 x 10 s = 55125 frames, so the voice is freed only once its
    // sample time reaches the note-off + 55125 + 3 chunks.
    CTone tone;
    tone.m_ampEnv.m_dRelease = 0.5;
    SetLiveTone(0, tone);
    MakeBank(1);
    Bank().NoteOn(kKeyA, 0);
    Bank().NoteOff(kKeyA);
    int nChunks = 0;
    while (Bank().Voice(0).m_bActive && nChunks < 200)
    {
        Advance(0, 1);
        ++nChunks;
    }
    EXPECT_EQ(Bank().Voice(0).m_nEndTime, kFirstChunk + 55125);
    // (55125 + 3 x 441) / 441 = 128 chunks exactly.
    EXPECT_EQ(nChunks, 128);
}
} // namespace
