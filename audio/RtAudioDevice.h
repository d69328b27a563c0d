#pragma once

#include "AudioOptions.h"
#include "SoundDevice.h"

#include <cstdint>
#include <memory>

// The real sound device: an RtAudio output stream (see CRtAudioStream) whose callback mixes the voice
// buffers. The buffers live in the device's mixer, not in the stream, so they outlast a lost stream.
//
// Once open, a watch thread looks after the stream while the device lives: a stream that is lost (or,
// with AudioOptions::m_bKeepTrying, could not be opened at first) is said in one line
// (DeviceStatus.h) and tried again every 2 s at the same rate; meanwhile the watch thread takes the
// mix from the buffers at that rate itself, so sounding voices play out unheard and end as they would.
class CRtAudioDevice : public CSoundDevice
{
public:
    explicit CRtAudioDevice(AudioOptions options = {});
    // Stops the watch thread and closes the stream before any buffer can outlive the mixer's use.
    ~CRtAudioDevice() override;
    CRtAudioDevice(const CRtAudioDevice&) = delete;
    CRtAudioDevice& operator=(const CRtAudioDevice&) = delete;

    // Opens and starts the stream at nRate, or at the device's own rate when it plays no other.
    // Without m_bKeepTrying, false when no stream can be opened; with it, false only for a rate that is
    // not positive, and the sound comes once a stream opens.
    bool Open(int nRate) override;
    int Rate() const override;
    // Null before Open.
    std::unique_ptr<CSoundBuffer> CreateBuffer(int nBytes) override;

    // Frames per period the device granted; 0 while no stream plays.
    unsigned int PeriodFrames() const;
    // Periods the host queues for the stream, as it reports them; 0 while no stream plays.
    int BufferPeriods() const;
    // Frames the mixer has given out since Open (to the stream or, while there is none, to the watch
    // thread); 0 before.
    int64_t FramesMixed() const;
    // A stream is open and playing.
    bool IsPlaying() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_pImpl;
};

// Makes RtAudio devices with the given options.
SoundDeviceFactory MakeRtAudioDeviceFactory(AudioOptions options = {});

// Makes RtAudio devices with the options in force when each is made (g_audioOptions), so a restart of
// the engine threads after the settings changed plays through the new choice.
SoundDeviceFactory MakeConfiguredDeviceFactory();
