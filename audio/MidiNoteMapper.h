#pragma once

#include "MidiParser.h"
#include "MidiPlaySettings.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>

class CKeyQItem;

// Turns MIDI channel messages into note events. Note-on with a velocity above 0 starts a note, note-off
// and note-on with velocity 0 end it, on all 16 channels. The live tone is chosen at the note-on (split
// point) and kept for its note-off. The sustain pedal (control 64 at 64 or more) holds note-offs back
// until it goes up; control 120 (all sound off) silences every voice and control 123 (all notes off)
// releases every note of the channel, held by the pedal or not. Other messages change nothing.
//
// Runs on one thread at a time (a port's callback, or a file player); it allocates only the items it
// hands to the sink.
class CMidiNoteMapper
{
public:
    // Takes an item; true when it was taken, false when it was refused (the mapper then deletes it and
    // counts it as dropped).
    using Sink = std::function<bool(CKeyQItem*)>;

    // Items that do not fit into the note event queue when a flood arrives are dropped.
    static constexpr size_t kQueueLimit = 4096;

    // Puts its items on g_keyQ, up to kQueueLimit queued.
    explicit CMidiNoteMapper(const MidiPlaySettings& settings = g_midiPlay);
    CMidiNoteMapper(const MidiPlaySettings& settings, Sink sink);

    void Handle(const MidiMessage& message);
    // Releases every note this mapper has started and not yet ended, as when its source goes away.
    void ReleaseAll();

    // Items the sink refused since construction; read from any thread.
    int Dropped() const { return m_nDropped.load(std::memory_order_relaxed); }

private:
    enum NoteState : uint8_t
    {
        kNoteIdle,      // not sounding
        kNoteHeld,      // key down
        kNoteSustained, // key up, held by the pedal
    };
    struct Channel
    {
        std::array<NoteState, 128> m_state{};
        std::array<uint8_t, 128> m_nTone{}; // live tone the note started with
        bool m_bPedal = false;
    };

    void NoteOn(Channel& channel, int nNote, int nVelocity);
    void NoteOff(Channel& channel, int nNote);
    void Control(Channel& channel, int nControl, int nValue);
    // Ends every note of the channel, held or sustained.
    void ReleaseChannel(Channel& channel);
    void Emit(int nNote, int nTone, int bOn, int nVelocity);
    void EmitSilenceAll();
    void Put(CKeyQItem* item);

    const MidiPlaySettings& m_settings;
    Sink m_sink;
    std::array<Channel, 16> m_channels;
    std::atomic<int> m_nDropped{0};
};
