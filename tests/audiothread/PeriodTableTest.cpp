// The device layer under every period a host may grant and under bursts of pulls: a held note mixed
// through the streaming thread's own note-on and refills is, sample for sample, velmora-render's
// single-note render of it, with no underrun. The device is the offline one, pulled by hand; between
// two bursts the voices are topped up as a streaming thread that keeps up would top them up.

#include "EngineThreadFixture.h"

#include "MixBuffer.h"
#include "OfflineDevice.h"
#include "RenderContext.h"
#include "RenderNote.h"
#include "VoiceBank.h"

#include <string>
#include <vector>

namespace
{
constexpr int kKey = 14;        // 440 Hz at the default octave
constexpr int kHeldSeconds = 1; // length of the note compared

struct PeriodCase
{
    int nRate;   // frames per second
    int nPeriod; // frames per pull
    int nBurst;  // pulls back to back between two chances of the streaming thread
};

std::string CaseName(const testing::TestParamInfo<PeriodCase>& info)
{
    return std::to_string(info.param.nRate) + "Hz_" + std::to_string(info.param.nPeriod) + "frames_x" +
           std::to_string(info.param.nBurst);
}

class PeriodTable : public EngineThreadFixture, public testing::WithParamInterface<PeriodCase>
{
};

// Refill passes until none writes: what a streaming thread that keeps up does between two pulls.
void TopUp(CVoiceBank& bank)
{
    while (bank.RefillPass().m_bAnyWritten)
    {
    }
}
} // namespace

TEST_P(PeriodTable, HeldNoteIsTheSingleNoteRenderWithoutUnderruns)
{
    const PeriodCase& c = GetParam();
    SetSampleRate(c.nRate);
    auto pOutput = std::make_shared<COfflineOutput>(OfflineDeviceOptions{c.nPeriod, false, false, 0, 1, {}});
    COfflineDevice device(pOutput);
    ASSERT_TRUE(device.Open(c.nRate));
    std::vector<std::unique_ptr<CSoundBuffer>> buffers;
    buffers.push_back(device.CreateBuffer(c.nRate * CMixBuffer::kFrameBytes));
    ASSERT_NE(buffers.back(), nullptr);
    RenderContext context;
    CVoiceBank bank(std::move(buffers), c.nRate, &context, 0);

    // The device has been running before the key is pressed.
    for (int i = 0; i < 2 * c.nBurst; ++i)
        pOutput->Pull(c.nPeriod);

    bank.NoteOn(kKey, 0);
    std::vector<int16_t> heard;
    const size_t nWanted = 2 * static_cast<size_t>(kHeldSeconds * c.nRate);
    while (heard.size() < nWanted)
    {
        TopUp(bank);
        for (int i = 0; i < c.nBurst; ++i)
        {
            const std::vector<int16_t> period = pOutput->Pull(c.nPeriod);
            heard.insert(heard.end(), period.begin(), period.end());
        }
    }
    heard.resize(nWanted);

    const std::vector<int16_t> expected = RenderNote(CTone(), kKey, kHeldSeconds * c.nRate, -1);
    ASSERT_EQ(expected.size(), nWanted);
    size_t nFirstDifference = 0;
    while (nFirstDifference < nWanted && heard[nFirstDifference] == expected[nFirstDifference])
        ++nFirstDifference;
    EXPECT_EQ(nFirstDifference, nWanted) << "first difference at frame " << nFirstDifference / 2;
    EXPECT_EQ(g_nUnderruns.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(PeriodsAndBursts, PeriodTable,
                         testing::ValuesIn(
                             []
                             {
                                 std::vector<PeriodCase> cases;
                                 for (int nRate : {22050, 44100})
                                     for (int nPeriod : {64, 256, 441, 512, 1024, 2048, 4096})
                                         for (int nBurst : {1, 2, 3})
                                             cases.push_back({nRate, nPeriod, nBurst});
                                 return cases;
                             }()),
                         CaseName);
