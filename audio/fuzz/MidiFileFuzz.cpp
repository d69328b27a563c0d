// Feeds arbitrary bytes to the MIDI file reader, as velmora-render reads a file: libsmf in a child
// process. Whatever it accepts must be channel messages in time
// order within the longest song played; whatever it refuses must say why and give nothing. Accepted
// messages are played through a note mapper, as velmora-render does.

#include "FuzzCheck.h"
#include "MidiFile.h"
#include "MidiFileChild.h"
#include "MidiNoteMapper.h"

#include <sanitizer/common_interface_defs.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace
{
// libsmf reads past its buffers on some damaged files; in the child the sanitizer then ends the child,
// which is what the child is for. Without this the fuzzer's own death callback, inherited by the
// child, would file each such file as a finding against us.
void QuietChild()
{
    __sanitizer_set_death_callback(nullptr);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    std::vector<TimedMidiMessage> messages;
    std::string strProblem;
    if (!ParseMidiFileDataApart(pData, nSize, messages, strProblem, &QuietChild))
    {
        Require(!strProblem.empty());
        Require(messages.empty());
        return 0;
    }
    MidiPlaySettings settings;
    CMidiNoteMapper mapper(settings,
                           [](CKeyQItem* item)
                           {
                               const std::unique_ptr<CKeyQItem> owned(item);
                               RequireSoundNoteEvent(*item);
                               return true;
                           });
    double dLast = 0.0;
    for (const TimedMidiMessage& timed : messages)
    {
        Require(std::isfinite(timed.m_dSeconds) && timed.m_dSeconds >= dLast &&
                timed.m_dSeconds <= kLongestMidiSongSeconds);
        dLast = timed.m_dSeconds;
        Require(timed.m_message.m_nStatus >= 0x80 && timed.m_message.m_nStatus < 0xF0);
        Require(timed.m_message.m_nData1 < 0x80 && timed.m_message.m_nData2 < 0x80);
        mapper.Handle(timed.m_message);
    }
    return 0;
}
