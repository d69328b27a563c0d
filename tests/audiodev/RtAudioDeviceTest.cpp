#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "DeviceStatus.h"
#include "RtAudioDevice.h"

// Without a sound card or a sound server, opening the real device fails cleanly: a device that plays
// once returns false and hands out no buffers; one that keeps trying says why in one line, opens its
// mixer, and takes the mix at its rate itself until a stream opens.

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

AudioOptions Options(AudioApi api, bool bKeepTrying)
{
    AudioOptions options;
    options.m_api = api;
    options.m_bKeepTrying = bKeepTrying;
    return options;
}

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
    CRtAudioDevice device(Options(GetParam(), false));
    EXPECT_FALSE(device.Open(44100));
    EXPECT_EQ(DeviceProblem().rfind("No sound: ", 0), 0u) << DeviceProblem();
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
    SoundDeviceFactory factory = MakeRtAudioDeviceFactory(Options(AudioApi::Pulse, false));
    auto pDevice = factory();
    ASSERT_NE(pDevice, nullptr);
    EXPECT_EQ(pDevice->CreateBuffer(400), nullptr);
    EXPECT_FALSE(pDevice->Open(44100));
}

TEST(RtAudioDevice, WithoutAServerSaysSoAndStillPlaysOutItsBuffersAtItsRate)
{
    setenv("PULSE_SERVER", "unix:/nonexistent/velmora/native", 1);
    ReportDeviceProblem("");
    CRtAudioDevice device(Options(AudioApi::Pulse, true));
    ASSERT_TRUE(device.Open(22050));
    EXPECT_EQ(device.Rate(), 22050);
    EXPECT_FALSE(device.IsPlaying());
    EXPECT_EQ(DeviceProblem(), "No sound: PulseAudio refused the connection; trying again every 2 s");
    auto pBuffer = device.CreateBuffer(22050 * 4);
    ASSERT_NE(pBuffer, nullptr);
    pBuffer->Play();
    // The cursors move on as if a device played, so a streaming thread sees its voices end.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int nPlay = 0;
    while ((nPlay == 0 || device.FramesMixed() == 0) && std::chrono::steady_clock::now() < deadline)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        pBuffer->GetCurrentPosition(&nPlay, nullptr);
    }
    EXPECT_GT(nPlay, 0);
    EXPECT_GT(device.FramesMixed(), 0);
}

TEST(AudioOptions, DefaultPeriodKeepsThreePeriodsWithinTenMilliseconds)
{
    struct Case
    {
        int nRate;
        int nFrames;
    };
    for (const Case& c :
         {Case{22050, 64}, Case{44100, 128}, Case{48000, 128}, Case{96000, 128}, Case{8000, 16}})
    {
        EXPECT_EQ(DefaultPeriodFrames(c.nRate), c.nFrames) << c.nRate << " Hz";
        // Three periods of it stay within 10 ms, and three of twice that would not (below the 128 cap).
        EXPECT_LE(3.0 * c.nFrames / c.nRate, 0.010);
        if (c.nFrames < 128 && c.nFrames > 16)
        {
            EXPECT_GT(3.0 * 2 * c.nFrames / c.nRate, 0.010);
        }
    }
}

TEST(AudioOptions, SoundSystemNamesReadInAnyLetterCase)
{
    EXPECT_EQ(AudioApiFromName("auto"), AudioApi::Default);
    EXPECT_EQ(AudioApiFromName("JACK"), AudioApi::Jack);
    EXPECT_EQ(AudioApiFromName("Pulse"), AudioApi::Pulse);
    EXPECT_EQ(AudioApiFromName("alsa"), AudioApi::Alsa);
    EXPECT_EQ(AudioApiFromName("oss"), std::nullopt);
    EXPECT_EQ(AudioApiFromName(""), std::nullopt);
    for (AudioApi api : SelectableAudioApis())
        EXPECT_EQ(AudioApiFromName(AudioApiName(api)), api);
    EXPECT_EQ(SelectableAudioApis().front(), AudioApi::Default);
}
