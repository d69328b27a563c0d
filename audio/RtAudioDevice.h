#pragma once

#include <cstdint>
#include <memory>

#include "SoundDevice.h"

// Which host audio interface RtAudio plays through.
enum class AudioApi
{
    Default, // RtAudio's own choice: the first interface with a device (JACK, PulseAudio, ALSA on Linux)
    Alsa,
    Pulse,
    Jack,
    Wasapi,
    DirectSound,
};

// The real sound device: the default output device of the chosen interface, 16-bit stereo, mixed
// by the audio callback in periods of the requested size or of the size the device grants.
class CRtAudioDevice : public CSoundDevice
{
public:
    static constexpr unsigned int kDefaultPeriodFrames = 256;

    explicit CRtAudioDevice(AudioApi api = AudioApi::Default,
                            unsigned int nPeriodFrames = kDefaultPeriodFrames);
    // Stops and closes the stream before any buffer can outlive the callback's use of it.
    ~CRtAudioDevice() override;
    CRtAudioDevice(const CRtAudioDevice&) = delete;
    CRtAudioDevice& operator=(const CRtAudioDevice&) = delete;

    // Opens and starts the stream; false when the interface is not available, has no device, or
    // refuses the stream.
    bool Open(int nRate) override;
    // Null before Open.
    std::unique_ptr<CSoundBuffer> CreateBuffer(int nBytes) override;

    // Frames per period the device granted; 0 before Open.
    unsigned int PeriodFrames() const;
    // Frames the device has taken since Open; 0 before.
    int64_t FramesMixed() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Makes RtAudio devices on the given interface.
SoundDeviceFactory
MakeRtAudioDeviceFactory(AudioApi api = AudioApi::Default,
                         unsigned int nPeriodFrames = CRtAudioDevice::kDefaultPeriodFrames);
