// From MIDI channel messages to note events: note-on and note-off on every channel, velocity, split,
// the sustain pedal, all sound off and all notes off, and the bounded queue.

#include "MidiNoteMapper.h"
#include "KeyQ.h"

#include "CaseName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A note event as the tests compare it: on, MIDI note, tone, velocity; silence-all as {-1, 0, 0, 0}.
struct Note
{
    // The flags are plain ints so kSilence can carry -1 in m_bOn, a value no note-on (1) or
    // note-off (0) uses.
    int m_bOn, m_nNote, m_nTone, m_nVelocity;
    bool operator==(const Note&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print each Note when an
// EXPECT_EQ on vectors of Note fails.
void PrintTo(const Note& note, std::ostream* out)
{
    *out << "{on " << note.m_bOn << ", note " << note.m_nNote << ", tone " << note.m_nTone << ", velocity "
         << note.m_nVelocity << "}";
}

constexpr Note kSilence{-1, 0, 0, 0};

// Holds the three MidiPlaySettings fields the cases vary. The defaults are no split, the default
// split point, and velocity on.
struct MapperSettings
{
    int m_bSplit = 0;
    int m_nSplitPoint = MidiPlaySettings::kDefaultSplitPoint;
    int m_bVelocity = 1;
};

struct MapperCase
{
    const char* m_szName;
    MapperSettings m_settings;
    std::vector<MidiMessage> m_messages;
    std::vector<Note> m_expected;
};

// Narrows each value to a byte. nData2 defaults to 0 for one-data-byte kinds and for note-offs
// written without a velocity.
MidiMessage Msg(int nStatus, int nData1, int nData2 = 0)
{
    return {static_cast<uint8_t>(nStatus), static_cast<uint8_t>(nData1), static_cast<uint8_t>(nData2)};
}

// Copies the case's settings into a MidiPlaySettings and records every item the mapper hands to
// its callback, in order. A silence-all item becomes kSilence; any other item becomes its on flag,
// note, tone and velocity.
std::vector<Note> Map(const MapperSettings& given, const std::vector<MidiMessage>& messages)
{
    MidiPlaySettings settings;
    settings.m_bSplit = given.m_bSplit;
    settings.m_nSplitPoint = given.m_nSplitPoint;
    settings.m_bVelocity = given.m_bVelocity;
    std::vector<Note> notes;
    CMidiNoteMapper mapper(
        settings,
        [&](CKeyQItem* item)
        {
            // Takes ownership so the item is deleted when the lambda returns, whichever branch
            // ran.
            const std::unique_ptr<CKeyQItem> owned(item);
            if (item->m_bSilenceAll)
                notes.push_back(kSilence);
            else
                notes.push_back({item->m_bOn, item->m_nMidiNote, item->m_nTone, item->m_nVelocity});
            return true;
        });
    for (const MidiMessage& message : messages)
        mapper.Handle(message);
    // Each case also requires that no event was dropped, so every event the mapper made reached
    // the callback.
    EXPECT_EQ(mapper.Dropped(), 0);
    return notes;
}

class MidiNoteMapperTest : public ::testing::TestWithParam<MapperCase>
{
};

TEST_P(MidiNoteMapperTest, GivesTheNoteEvents)
{
    EXPECT_EQ(Map(GetParam().m_settings, GetParam().m_messages), GetParam().m_expected);
}

// kSplit60 turns the split on at note 60 with velocity on. kNoVelocity has no split and velocity
// off, so every note-on expects velocity 127.
constexpr MapperSettings kPlain{};
constexpr MapperSettings kSplit60{1, 60, 1};
constexpr MapperSettings kNoVelocity{0, 60, 0};

// In the expectations, every note-off carries velocity 127 and tone 1 marks the Upper side of a
// split. A note-off on another channel adds nothing. For example, 0x8F ends nothing on channel 16,
// so note 69 from channel 1 stays on and only the off of note 127 appears. In SustainPedal, note
// 60 and the first 64 end only when the pedal value drops to 63. The second 64 gives no off of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Messages, MidiNoteMapperTest,
    ::testing::Values(
        MapperCase{
            "NoteOnOffEveryChannel",
            kPlain,
            {Msg(0x90, 69, 100), Msg(0x8F, 69, 64), Msg(0x9F, 0, 1), Msg(0x90, 127, 127), Msg(0x80, 127, 0)},
            {{1, 69, 0, 100}, {1, 0, 0, 1}, {1, 127, 0, 127}, {0, 127, 0, 127}}},
        MapperCase{"NoteOnVelocityZeroEndsTheNote",
                   kPlain,
                   {Msg(0x93, 60, 80), Msg(0x93, 60, 0)},
                   {{1, 60, 0, 80}, {0, 60, 0, 127}}},
        MapperCase{
            "NoteOffOfAnotherChannelOrOfNoNoteIsIgnored",
            kPlain,
            {Msg(0x90, 60, 80), Msg(0x81, 60, 0), Msg(0x80, 61, 0), Msg(0x80, 60, 0), Msg(0x80, 60, 0)},
            {{1, 60, 0, 80}, {0, 60, 0, 127}}},
        MapperCase{"VelocityOffPlaysFullVelocity",
                   kNoVelocity,
                   {Msg(0x90, 60, 1), Msg(0x90, 62, 64)},
                   {{1, 60, 0, 127}, {1, 62, 0, 127}}},
        MapperCase{"SplitPoint",
                   kSplit60,
                   {Msg(0x90, 59, 90), Msg(0x90, 60, 90), Msg(0x80, 59), Msg(0x80, 60)},
                   {{1, 59, 0, 90}, {1, 60, 1, 90}, {0, 59, 0, 127}, {0, 60, 1, 127}}},
        MapperCase{"SplitAtAnotherPoint",
                   MapperSettings{1, 72, 1},
                   {Msg(0x90, 71, 90), Msg(0x90, 72, 90)},
                   {{1, 71, 0, 90}, {1, 72, 1, 90}}},
        // Note-offs wait for the pedal; a note played again under the pedal is held again.
        MapperCase{"SustainPedal",
                   kPlain,
                   {Msg(0x90, 60, 90), Msg(0xB0, 64, 127), Msg(0x80, 60), Msg(0x90, 64, 90), Msg(0x80, 64),
                    Msg(0x90, 64, 70), Msg(0xB0, 64, 63), Msg(0x80, 64)},
                   {{1, 60, 0, 90}, {1, 64, 0, 90}, {1, 64, 0, 70}, {0, 60, 0, 127}, {0, 64, 0, 127}}},
        MapperCase{"PedalIsPerChannel",
                   kPlain,
                   {Msg(0xB1, 64, 64), Msg(0x90, 60, 90), Msg(0x80, 60)},
                   {{1, 60, 0, 90}, {0, 60, 0, 127}}},
        MapperCase{"AllNotesOffEndsHeldAndSustainedNotesOfTheChannel",
                   kPlain,
                   {Msg(0x90, 60, 90), Msg(0x90, 62, 90), Msg(0x91, 65, 90), Msg(0xB0, 64, 127),
                    Msg(0x80, 60), Msg(0xB0, 123, 0), Msg(0xB0, 64, 0)},
                   {{1, 60, 0, 90}, {1, 62, 0, 90}, {1, 65, 0, 90}, {0, 60, 0, 127}, {0, 62, 0, 127}}},
        MapperCase{"AllSoundOffSilencesEveryVoice",
                   kPlain,
                   {Msg(0x90, 60, 90), Msg(0xB0, 120, 0), Msg(0x80, 60)},
                   {{1, 60, 0, 90}, kSilence}},
        MapperCase{"OtherMessagesChangeNothing",
                   kPlain,
                   {Msg(0xA0, 60, 10), Msg(0xC0, 5), Msg(0xD0, 50), Msg(0xE0, 0, 64), Msg(0xB0, 7, 100)},
                   {}}),
    CaseName<MapperCase>);

// The mapper is built on `settings` and sees the split point change later. Note 65 is at or above
// 60, so it gets tone 1, and its off keeps tone 1 after the move. Note 66 is below 70, so it gets
// tone 0.
TEST(MidiNoteMapper, NoteKeepsItsToneWhenTheSplitMoves)
{
    MidiPlaySettings settings;
    settings.m_bSplit = 1;
    std::vector<Note> notes;
    CMidiNoteMapper mapper(
        settings,
        [&](CKeyQItem* item)
        {
            const std::unique_ptr<CKeyQItem> owned(item);
            notes.push_back({item->m_bOn, item->m_nMidiNote, item->m_nTone, item->m_nVelocity});
            return true;
        });
    mapper.Handle(Msg(0x90, 65, 90)); // Upper at split 60
    settings.m_nSplitPoint = 70;
    mapper.Handle(Msg(0x80, 65));     // still ends the Upper note
    mapper.Handle(Msg(0x90, 66, 90)); // Lower now
    mapper.Handle(Msg(0xB0, 64, 100));
    mapper.Handle(Msg(0x80, 66));
    mapper.ReleaseAll(); // a sustained note ends too when its port goes
    const std::vector<Note> expected{{1, 65, 1, 90}, {0, 65, 1, 127}, {1, 66, 0, 90}, {0, 66, 0, 127}};
    EXPECT_EQ(notes, expected);
}

// A flood without a consumer: the queue stops at its limit, the rest is dropped and counted.
TEST(MidiNoteMapper, FloodFillsTheQueueToItsLimitAndCountsTheRest)
{
    // Empties the shared g_keyQ so items left by other tests are not counted. A non-blocking Get
    // returns null once the queue is empty.
    CSyncEvent quit;
    while (CKeyQItem* item = g_keyQ.Get(false, quit))
        delete item;
    MidiPlaySettings settings;
    // Built without a callback, this mapper's events go to g_keyQ, which nothing reads during the
    // flood.
    CMidiNoteMapper mapper(settings);
    // 5000 note-on/note-off pairs, cycling through notes 0 to 127.
    constexpr int kEvents = 10000;
    for (int i = 0; i < kEvents / 2; ++i)
    {
        mapper.Handle(Msg(0x90, i % 128, 100));
        mapper.Handle(Msg(0x80, i % 128, 0));
    }
    int nQueued = 0;
    while (CKeyQItem* item = g_keyQ.Get(false, quit))
    {
        ++nQueued;
        delete item;
    }
    // Exactly kQueueLimit items wait in the queue. Every later event counts as dropped, so the
    // count is 10000 minus the limit.
    EXPECT_EQ(nQueued, static_cast<int>(CMidiNoteMapper::kQueueLimit));
    EXPECT_EQ(mapper.Dropped(), kEvents - nQueued);
}

// Tests TryPut with a limit of 1. The first item is taken. The second is refused and stays with
// the caller, which must delete it.
TEST(KeyQTryPut, RefusesAtTheLimitAndLeavesTheItemToTheCaller)
{
    CKeyQ queue;
    CSyncEvent quit;
    auto* pFirst = new CKeyQItem(1, 0, 1);
    auto* pSecond = new CKeyQItem(2, 0, 1);
    EXPECT_TRUE(queue.TryPut(pFirst, 1));
    EXPECT_FALSE(queue.TryPut(pSecond, 1));
    delete pSecond;
    // The queue's event stays set while an item waits.
    EXPECT_TRUE(queue.Event().IsSet());
    CKeyQItem* pGot = queue.Get(false, quit);
    EXPECT_EQ(pGot, pFirst);
    delete pGot;
    // After its one item is taken, the queue returns null.
    EXPECT_EQ(queue.Get(false, quit), nullptr);
}
} // namespace
