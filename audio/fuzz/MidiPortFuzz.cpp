// Feeds arbitrary bytes to the MIDI input port's parser, as a port's callback would, and every message
// it gives to a note mapper with the split on. Every message must be a channel message with data
// bytes below 128, every note event a sound one; and once the mapper has released everything, every
// note it started must have had its note-off.

#include "FuzzCheck.h"
#include "MidiNoteMapper.h"
#include "MidiParser.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    MidiPlaySettings settings;
    settings.m_bSplit = nSize % 2;
    // Notes sounding per key number and tone, as the voices would see them.
    std::array<std::array<int, 128>, 2> sounding{};
    CMidiNoteMapper mapper(settings,
                           [&](CKeyQItem* item)
                           {
                               const std::unique_ptr<CKeyQItem> owned(item);
                               RequireSoundNoteEvent(*item);
                               if (item->m_bSilenceAll)
                                   sounding = {};
                               else
                                   sounding[item->m_nTone][item->m_nMidiNote] = item->m_bOn;
                               return true;
                           });
    CMidiParser parser;
    MidiMessage message;
    for (size_t i = 0; i < nSize; ++i)
    {
        if (!parser.Feed(pData[i], message))
            continue;
        Require(message.m_nStatus >= 0x80 && message.m_nStatus < 0xF0);
        Require(message.m_nData1 < 0x80 && message.m_nData2 < 0x80);
        mapper.Handle(message);
    }
    mapper.ReleaseAll();
    for (const auto& tone : sounding)
        for (int bOn : tone)
            Require(bOn == 0);
    return 0;
}
