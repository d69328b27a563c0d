#pragma once

#include "MidiPlaySettings.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// Which MIDI systems the input port opens on, and what it connects to.
struct MidiInputOptions
{
    bool m_bAlsa = true;  // a port on the ALSA sequencer (where /dev/snd/seq exists)
    bool m_bJack = false; // a JACK MIDI port (when a JACK server runs)
    // "all": every readable hardware port present at Open; "none": nothing (others connect to us);
    // otherwise the name, or a part of the name, of the one port to connect.
    std::string m_strConnect = "all";
};

// The MIDI input the engine threads open and close with them (StartEngineThreads). Empty, as it is
// unless the program sets it, opens none: tests and tools that start engine threads stay off the MIDI
// systems. Set once at start-up, before any engine thread exists.
extern std::optional<MidiInputOptions> g_midiInputOptions;

// Values of "MidiConnect" that are not port names.
inline constexpr char kMidiConnectAll[] = "all";
inline constexpr char kMidiConnectNone[] = "none";

// The names of the MIDI sources (ports that can be read) on the systems options asks for, our own
// left out, for choosing one to connect. Empty where no MIDI system is there.
std::vector<std::string> ListMidiSources(const MidiInputOptions& options);

// The program's MIDI input: client "Velmora" with the input port "MIDI in" on each MIDI system asked
// for, plus one connection port per source it connects to. Every message that arrives becomes note
// events on g_keyQ through a note mapper per port (MidiNoteMapper.h); the port callbacks do nothing
// else. Open and Close run on one thread (the one that starts and stops the engine threads). RtMidi tells
// nothing when a source goes away, so a watcher thread looks for each connected source every
// kWatchPeriod and closes the port of a source no longer listed, ending the notes it started.
class CMidiInput
{
public:
    static constexpr char kClientName[] = "Velmora";
    static constexpr char kPortName[] = "MIDI in";
    // How often the watcher lists the sources: a vanished source's notes end within about this long.
    static constexpr std::chrono::milliseconds kWatchPeriod{250};

    explicit CMidiInput(const MidiPlaySettings& settings = g_midiPlay);
    ~CMidiInput();
    CMidiInput(const CMidiInput&) = delete;
    CMidiInput& operator=(const CMidiInput&) = delete;

    // Opens the ports. Returns "" when at least one port opened, else a one-line reason naming each
    // system that failed (for example "no ALSA sequencer; no JACK server").
    std::string Open(const MidiInputOptions& options);
    // Closes every port and releases the notes each one still holds.
    void Close();

    bool IsOpen() const;
    // Events that did not fit into the note event queue, over all ports since construction.
    int Dropped() const;

    // One open port; defined where it is used.
    struct Port;

private:
    // Opens the ports of one system; appends a reason to strProblem on failure.
    void OpenSystem(int nApi, const char* szSystem, const MidiInputOptions& options, std::string& strProblem);
    // Starts the watcher when a port is connected to a source of a system it can list.
    void StartWatcher(const MidiInputOptions& options);
    // The watcher thread's loop; listers are RtMidi inputs of its own, one per system, used only to list.
    void Watch(std::vector<std::unique_ptr<Port>> listers);
    // Closes the connection ports whose source is not in the list of their system.
    void DropVanished(int nApi, const std::vector<std::string>& listed);
    // Destroys the port's RtMidi input, which joins its callback, then ends the notes it started.
    void ClosePort(Port& port);

    const MidiPlaySettings& m_settings;
    mutable std::mutex m_mutex; // guards m_ports, m_nDroppedClosed and m_bStopWatch
    std::condition_variable m_wake;
    bool m_bStopWatch = false;
    std::vector<std::unique_ptr<Port>> m_ports;
    int m_nDroppedClosed = 0; // dropped by ports already closed
    std::thread m_watcher;
};
