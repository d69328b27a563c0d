#pragma once

#include "AudioOptions.h"

#include <memory>
#include <string>

class CSoundMixer;
class RtAudio;

// One output stream of RtAudio whose callback mixes a CSoundMixer: 16-bit stereo, the period asked
// for or the one the host grants, kBufferPeriods periods queued, the callback at real-time priority
// where the system allows it. Period, queued periods and rate are read back once the stream is open.
class CRtAudioStream
{
public:
    CRtAudioStream();
    // Closes the stream, so the callback no longer runs.
    ~CRtAudioStream();
    CRtAudioStream(const CRtAudioStream&) = delete;
    CRtAudioStream& operator=(const CRtAudioStream&) = delete;

    // Opens and starts the stream on the interface and device of options, mixing pMixer, at nRate
    // frames per second; when bAnyRate is true and the device plays only at other rates, at its own
    // rate instead. False when it cannot, with *pstrProblem saying why in a few words.
    bool Open(const AudioOptions& options, int nRate, bool bAnyRate, CSoundMixer* pMixer,
              std::string* pstrProblem);
    void Close() noexcept;

    bool IsOpen() const;
    // The stream reported an error that ends it, failed write after write since the last call, or
    // the host stopped it: a lost server. Called now and then by one thread.
    bool IsLost();
    int Rate() const { return m_nRate; }
    int PeriodFrames() const { return m_nPeriodFrames; }
    // Periods the host queues, as it reports them once the stream is open.
    int BufferPeriods() const { return m_nBufferPeriods; }
    AudioApi Api() const { return m_api; }
    // Said when the device asked for was not found and the default device plays instead; else empty.
    const std::string& Note() const { return m_strNote; }

private:
    // The device to open: the one named in options, else the default output; -1 when there is none.
    int FindDevice(const std::string& strName);

    std::unique_ptr<RtAudio> m_pRtAudio;
    AudioApi m_api = AudioApi::Default;
    int m_nRate = 0;
    int m_nPeriodFrames = 0;
    int m_nBufferPeriods = 0;
    int m_nErrorsAtOpen = 0;
    int m_nWarningsSeen = 0;
    std::string m_strNote;
};
