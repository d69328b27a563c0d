#pragma once

#include <functional>
#include <memory>

// The sound device as the streaming thread sees it: one looping buffer of 16-bit stereo frames per
// voice, with a play cursor and a write cursor in bytes, and a device that mixes every playing buffer.

class CSoundBuffer
{
public:
    virtual ~CSoundBuffer() = default;

    // Byte offsets in the buffer: the play cursor, and the write cursor, the first byte that may
    // safely be written (the device has already taken everything before it).
    virtual void GetCurrentPosition(int* pPlay, int* pWrite) = 0;
    // The writable region(s) for nBytes from byte nOffset: a second region (from the start of the
    // buffer) when the range wraps past the end, else *ppPart2 = nullptr and *pBytes2 = 0.
    // Returns false on failure, with nothing to write.
    virtual bool Lock(int nOffset, int nBytes, void** ppPart1, int* pBytes1, void** ppPart2,
                      int* pBytes2) = 0;
    // Commits what was written into the regions of the last Lock.
    virtual void Unlock(void* pPart1, int nBytes1, void* pPart2, int nBytes2) = 0;
    // Moves the play position to byte nOffset.
    virtual void SetCurrentPosition(int nOffset) = 0;
    // Plays the buffer in a loop, over and over, until Stop.
    virtual void Play() = 0;
    virtual void Stop() = 0;
};

class CSoundDevice
{
public:
    virtual ~CSoundDevice() = default;

    // Opens the output for 16-bit stereo at nRate frames per second; false when it cannot be opened.
    virtual bool Open(int nRate) = 0;
    // Frames per second the open device plays: nRate, or the device's own fixed rate when it runs at
    // no other. Buffers must be filled at this rate.
    virtual int Rate() const = 0;
    // A looping buffer of nBytes (a whole number of frames), owned by the caller; null on failure.
    virtual std::unique_ptr<CSoundBuffer> CreateBuffer(int nBytes) = 0;
};

// Makes the device the streaming thread opens when it starts.
using SoundDeviceFactory = std::function<std::unique_ptr<CSoundDevice>()>;
