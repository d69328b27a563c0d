/*
 * Keeps, for each of 16 MIDI channels, which of the 128 notes are sounding and on which live tone,
 * and turns note and control messages into key queue items. Handle sends each message by kind to
 * NoteOn, NoteOff or Control. These update the channel's note states and call Emit, which builds
 * an item and passes it to Put. Put offers the item to the sink; if the sink refuses it, Put
 * deletes it and counts it in m_nDropped. The split and velocity settings are read with relaxed
 * atomic loads at each note-on, so a change applies only to notes started afterwards.
 */
#include "MidiNoteMapper.h"

#include "KeyQ.h"

MidiPlaySettings g_midiPlay;

namespace
{
constexpr int kSustainPedal = 64; // control number; down at values of 64 and more
constexpr int kPedalDownFrom = 64;
constexpr int kAllSoundOff = 120; // control number
constexpr int kAllNotesOff = 123; // control number
constexpr int kLowerTone = 0;
constexpr int kUpperTone = 1;
} // namespace

CMidiNoteMapper::CMidiNoteMapper(const MidiPlaySettings& settings)
    : CMidiNoteMapper(settings, [](CKeyQItem* item) { return g_keyQ.TryPut(item, kQueueLimit); })
{
}

CMidiNoteMapper::CMidiNoteMapper(const MidiPlaySettings& settings, Sink sink)
    : m_settings(settings), m_sink(std::move(sink))
{
}

void CMidiNoteMapper::Handle(const MidiMessage& message)
{
    Channel& channel = m_channels[static_cast<size_t>(message.Channel())];
    switch (message.Kind())
    {
    case kMidiNoteOn:
        // A note-on with velocity 0 ends the note, the same as a note-off.
        if (message.m_nData2 > 0)
            NoteOn(channel, message.m_nData1, message.m_nData2);
        else
            NoteOff(channel, message.m_nData1);
        break;
    case kMidiNoteOff:
        NoteOff(channel, message.m_nData1);
        break;
    case kMidiControlChange:
        Control(channel, message.m_nData1, message.m_nData2);
        break;
    default:
        break;
    }
}

void CMidiNoteMapper::NoteOn(Channel& channel, int nNote, int nVelocity)
{
    // Example: with the split on and split point 60, note 60 goes to the upper tone and note 59 to
    // the lower; with the split off, every note goes to the lower tone.
    const bool bUpper = m_settings.m_bSplit.load(std::memory_order_relaxed) != 0 &&
                        nNote >= m_settings.m_nSplitPoint.load(std::memory_order_relaxed);
    const int nTone = bUpper ? kUpperTone : kLowerTone;
    if (m_settings.m_bVelocity.load(std::memory_order_relaxed) == 0)
        nVelocity = kFullVelocity;
    // A note still sounding from before the split moved ends on its own tone's key first.
    if (channel.m_state[nNote] != kNoteIdle && channel.m_nTone[nNote] != nTone)
        Emit(nNote, channel.m_nTone[nNote], 0, kFullVelocity);
    // A note struck again while the pedal sustains it becomes held again, so it needs its own
    // note-off before a pedal release can end it.
    channel.m_state[nNote] = kNoteHeld;
    channel.m_nTone[nNote] = static_cast<uint8_t>(nTone);
    Emit(nNote, nTone, 1, nVelocity);
}

void CMidiNoteMapper::NoteOff(Channel& channel, int nNote)
{
    // An idle note or an already sustained one emits nothing, so a repeated note-off does not send
    // a second off.
    if (channel.m_state[nNote] != kNoteHeld)
        return;
    if (channel.m_bPedal)
    {
        channel.m_state[nNote] = kNoteSustained;
        return;
    }
    channel.m_state[nNote] = kNoteIdle;
    Emit(nNote, channel.m_nTone[nNote], 0, kFullVelocity);
}

void CMidiNoteMapper::Control(Channel& channel, int nControl, int nValue)
{
    switch (nControl)
    {
    case kSustainPedal:
        // Values 64 to 127 count as down. Releasing the pedal ends only the notes waiting on it;
        // keys still held keep sounding.
        channel.m_bPedal = nValue >= kPedalDownFrom;
        if (channel.m_bPedal)
            return;
        for (int nNote = 0; nNote < 128; ++nNote)
        {
            if (channel.m_state[nNote] != kNoteSustained)
                continue;
            channel.m_state[nNote] = kNoteIdle;
            Emit(nNote, channel.m_nTone[nNote], 0, kFullVelocity);
        }
        return;
    case kAllSoundOff:
        // Only the note states are cleared and the pedal keeps its position. One silence item
        // covers every voice instead of a separate off per note.
        channel.m_state.fill(kNoteIdle);
        EmitSilenceAll();
        return;
    case kAllNotesOff:
        ReleaseChannel(channel);
        return;
    default:
        return;
    }
}

void CMidiNoteMapper::ReleaseChannel(Channel& channel)
{
    for (int nNote = 0; nNote < 128; ++nNote)
    {
        if (channel.m_state[nNote] == kNoteIdle)
            continue;
        channel.m_state[nNote] = kNoteIdle;
        Emit(nNote, channel.m_nTone[nNote], 0, kFullVelocity);
    }
}

void CMidiNoteMapper::ReleaseAll()
{
    for (Channel& channel : m_channels)
        ReleaseChannel(channel);
}

void CMidiNoteMapper::Emit(int nNote, int nTone, int bOn, int nVelocity)
{
    auto* item = new CKeyQItem(0, nTone, bOn);
    item->m_nMidiNote = nNote;
    item->m_nVelocity = nVelocity;
    Put(item);
}

void CMidiNoteMapper::EmitSilenceAll()
{
    auto* item = new CKeyQItem();
    item->m_bSilenceAll = 1;
    Put(item);
}

// A refused item comes back to the mapper, so it is deleted here. The counter is atomic because
// Dropped reads it from other threads.
void CMidiNoteMapper::Put(CKeyQItem* item)
{
    if (m_sink(item))
        return;
    delete item;
    m_nDropped.fetch_add(1, std::memory_order_relaxed);
}
