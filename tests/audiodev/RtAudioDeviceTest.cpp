#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "RtAudioDevice.h"

// Without a sound card or a sound server, opening the real device fails cleanly: Open returns false
// and the device hands out no buffers.

namespace
{
class RtAudioWithoutDevice : public testing::TestWithParam<AudioApi>
{
protected:
    void SetUp() override
    {
        // Point the sound servers' clients at servers that do not exist, so that neither a server
        // left running on this machine nor one started by another test is found.
        setenv("PULSE_SERVER", "unix:/nonexistent/velmora/native", 1);
        setenv("JACK_DEFAULT_SERVER", "velmora-no-such-server", 1);
        setenv("JACK_NO_START_SERVER", "1", 1);
    }
};

std::string ApiName(const testing::TestParamInfo<AudioApi>& info)
{
    constexpr const char* kNames[] = {"Default", "Alsa", "Pulse", "Jack", "Wasapi", "DirectSound"};
    return kNames[static_cast<int>(info.param)];
}

bool HasSoundCard()
{
    std::error_code error;
    return std::filesystem::exists("/dev/snd", error);
}
} // namespace

TEST_P(RtAudioWithoutDevice, OpenFailsAndNoBuffersAreMade)
{
    if (GetParam() == AudioApi::Default && HasSoundCard())
        GTEST_SKIP() << "this machine has a sound card, so the default interface may well open";
    CRtAudioDevice device(GetParam());
    EXPECT_FALSE(device.Open(44100));
    EXPECT_EQ(device.CreateBuffer(44100 * 4), nullptr);
    EXPECT_EQ(device.PeriodFrames(), 0u);
    // A second attempt fails the same way rather than finding a half-open stream.
    EXPECT_FALSE(device.Open(22050));
}

INSTANTIATE_TEST_SUITE_P(Apis, RtAudioWithoutDevice,
                         testing::Values(AudioApi::Default, AudioApi::Pulse, AudioApi::Jack, AudioApi::Alsa,
                                         AudioApi::Wasapi, AudioApi::DirectSound),
                         ApiName);

TEST(RtAudioDevice, FactoryMakesUnopenedDevices)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/velmora/native", 1);
    SoundDeviceFactory factory = MakeRtAudioDeviceFactory(AudioApi::Pulse);
    auto pDevice = factory();
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(pDevice->CreateBuffer(400), nullptr);
    EXPECT_FALSE(pDevice->Open(44100));
}
