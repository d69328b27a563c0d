#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which host audio interface the real device plays through.
enum class AudioApi
{
    Default, // JACK when a JACK server runs, else PulseAudio (also PipeWire's Pulse service), else ALSA
    Alsa,
    Pulse,
    Jack,
    Wasapi,
    DirectSound,
};

// Frames per period the device is asked for: 16 to 4096.
constexpr int kMinBufferFrames = 16;
constexpr int kMaxBufferFrames = 4096;
// Periods queued in the host's buffer: enough to ride out a late wake-up, few enough to stay short.
constexpr int kBufferPeriods = 3;
// The most the default buffering may hold, in milliseconds: about where a player starts to feel the
// delay. Shorter buffers (a smaller BufferFrames) cut it further where the sound server keeps up; a
// sound server without real-time priority on a busy machine then drops periods.
constexpr int kDefaultLatencyMs = 10;

// How the real device is chosen and set up.
struct AudioOptions
{
    AudioApi m_api = AudioApi::Default;
    std::string m_strDevice; // output device name as the interface lists it; empty: its default device
    int m_nBufferFrames = 0; // period in frames; 0: DefaultPeriodFrames of the rate played
    // true: a stream that cannot be opened at first is tried again every 2 s, as a lost one always is;
    // false: Open fails when no stream can be opened (the renderer, which plays once and ends).
    bool m_bKeepTrying = true;
};

// The name a setting and a command line give the interface: "auto", "jack", "pulse", "alsa",
// "wasapi", "directsound".
const char* AudioApiName(AudioApi api);
// The interface of a name (letter case ignored); nothing for an unknown name.
std::optional<AudioApi> AudioApiFromName(std::string_view strName);
// "auto" and every interface this build can play through, in the order of the automatic choice.
std::vector<AudioApi> SelectableAudioApis();

// The longest power-of-two period from 16 to 128 frames whose kBufferPeriods periods stay within
// kDefaultLatencyMs at nRate frames per second: 64 at 22050 Hz, 128 at 44100, 48000 and 96000 Hz.
int DefaultPeriodFrames(int nRate);
// The periods the settings dialog offers, shortest first.
std::vector<int> SelectableBufferFrames();
