// The sound output: the settings "AudioApi", "AudioDevice" and "BufferFrames" as the start-up reads
// them (bad values replaced and said), the settings dialog's group that shows and stores them (its
// lists filled through the lister seam, so no real device is needed), the engine restart at OK, and
// the polyphony a store may ask for.

#include "SettingsFixture.h"

#include "AudioGlobals.h"
#include "AudioOutputGroup.h"
#include "DeviceStatus.h"
#include "FrameDialog.h"
#include "Globals.h"
#include "LiveTones.h"
#include "LoadSettings.h"
#include "OfflineDevice.h"
#include "ReferenceSine.h"
#include "ScoreFile.h"
#include "ScoreRender.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>

#include <atomic>
#include <cmath>
#include <sstream>

namespace
{
// Control ids of the API, device and buffer lists, looked up through the dialog's Controls().
constexpr int kApiList = 1090;
constexpr int kDeviceList = 1091;
constexpr int kBufferList = 1092;

// The lists the fake device layer offers.
std::vector<std::string> FakeDevices(AudioApi api)
{
    // Every API other than the two named, the default one included, offers the single entry
    // "automatic choice".
    switch (api)
    {
    case AudioApi::Jack:
        return {"system", "second card"};
    case AudioApi::Pulse:
        return {"Null Output", "Speakers"};
    default:
        return {"automatic choice"};
    }
}

QStringList Entries(const QComboBox* pCombo)
{
    QStringList entries;
    for (int i = 0; i < pCombo->count(); ++i)
        entries << pCombo->itemText(i);
    return entries;
}

// What a list has selected, as it would be stored.
QString Selected(const CDigitalSettingDialog& dialog, int nId)
{
    // This returns the item's data, not its text, so the default entries read as "" and an API as
    // a lower-case word such as "jack".
    return dialog.Controls().Combo(nId)->currentData().toString();
}

void Choose(const CDigitalSettingDialog& dialog, int nId, const QString& strData)
{
    QComboBox* pCombo = dialog.Controls().Combo(nId);
    const int nIndex = pCombo->findData(strData);
    // A fatal assertion here ends only this helper, not the calling test; the test goes on with
    // the list unchanged.
    ASSERT_GE(nIndex, 0) << strData.toStdString();
    pCombo->setCurrentIndex(nIndex);
}

// The fixture installs a lister offering three APIs and the device names from FakeDevices, so the
// dialog needs no real hardware. TearDown clears every global these tests touch, so no option,
// notice, requested rate or device problem carries into the next test.
class AudioOutputTest : public SettingsTest
{
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        SetAudioDeviceLister(
            {[] {
                 return std::vector<AudioApi>{AudioApi::Default, AudioApi::Jack, AudioApi::Pulse};
             },
             FakeDevices});
        g_audioOptions = AudioOptions{};
    }
    void TearDown() override
    {
        SetAudioDeviceLister({});
        g_audioOptions = AudioOptions{};
        g_strSettingsNotice.clear();
        g_nRequestedSampleRate = 0;
        // An empty string clears the reported problem; the information-line test relies on the
        // same call to restore the line.
        ReportDeviceProblem("");
        SettingsTest::TearDown();
    }
};

// One set of stored values, and the data each of the three lists should then have selected.
struct ShownCase
{
    const char* m_pszName;
    std::vector<std::pair<const char*, QVariant>> m_stored;
    const char* m_pszApi; // what the three lists show, as stored
    const char* m_pszDevice;
    const char* m_pszBuffer;
};

class AudioOutputShown : public AudioOutputTest, public testing::WithParamInterface<ShownCase>
{
};
} // namespace

TEST_P(AudioOutputShown, ListsShowTheStoredChoiceOrTheDefaultForABadOne)
{
    const ShownCase& c = GetParam();
    // The values are stored before Open, because the dialog reads the store when it is built.
    Store(c.m_stored);
    const auto pDialog = Open();
    EXPECT_EQ(Selected(*pDialog, kApiList), c.m_pszApi);
    EXPECT_EQ(Selected(*pDialog, kDeviceList), c.m_pszDevice);
    EXPECT_EQ(Selected(*pDialog, kBufferList), c.m_pszBuffer);
}

// Bad stored values show as their defaults. "PULSE" matches case-insensitively. An unknown API
// falls back to "auto" and also drops a device name that the new API does not list. A device
// missing from the list shows "". A buffer that is 0, negative, 1000000 or not a number shows "".
INSTANTIATE_TEST_SUITE_P(
    Stored, AudioOutputShown,
    testing::Values(
        ShownCase{"Nothing", {}, "auto", "", ""},
        ShownCase{"JackSecondCard",
                  {{"AudioApi", "jack"}, {"AudioDevice", "second card"}, {"BufferFrames", 256}},
                  "jack",
                  "second card",
                  "256"},
        ShownCase{
            "NameInCapitals", {{"AudioApi", "PULSE"}, {"AudioDevice", "Speakers"}}, "pulse", "Speakers", ""},
        ShownCase{"UnknownSystem", {{"AudioApi", "oss"}, {"AudioDevice", "system"}}, "auto", "", ""},
        ShownCase{"DeviceNotListed", {{"AudioApi", "jack"}, {"AudioDevice", "gone"}}, "jack", "", ""},
        ShownCase{"BufferZero", {{"BufferFrames", 0}}, "auto", "", ""},
        ShownCase{"BufferNegative", {{"BufferFrames", -64}}, "auto", "", ""},
        ShownCase{"BufferHuge", {{"BufferFrames", 1000000}}, "auto", "", ""},
        ShownCase{"BufferNotANumber", {{"BufferFrames", "lots"}}, "auto", "", ""}),
    [](const testing::TestParamInfo<ShownCase>& caseInfo) { return std::string(caseInfo.param.m_pszName); });

TEST_F(AudioOutputTest, DeviceListIsReadAgainWhenTheSystemChanges)
{
    const auto pDialog = Open();
    const QComboBox* pDevices = pDialog->Controls().Combo(kDeviceList);
    // "Default device" always heads the list, followed by the lister's names for the selected API,
    // here the default one.
    EXPECT_EQ(Entries(pDevices), QStringList({"Default device", "automatic choice"}));
    Choose(*pDialog, kApiList, "jack");
    EXPECT_EQ(Entries(pDevices), QStringList({"Default device", "system", "second card"}));
    Choose(*pDialog, kApiList, "pulse");
    EXPECT_EQ(Entries(pDevices), QStringList({"Default device", "Null Output", "Speakers"}));
    // After a change of API, the device list is back on its default entry.
    EXPECT_EQ(Selected(*pDialog, kDeviceList), "");
    // The buffer list holds the default entry plus nine sizes.
    EXPECT_EQ(Entries(pDialog->Controls().Combo(kBufferList)).size(), 1 + 9) << "Default, then 16 to 4096";
}

TEST_F(AudioOutputTest, OkStoresTheChoiceAndPutsItInForce)
{
    const auto pDialog = Open();
    Choose(*pDialog, kApiList, "jack");
    Choose(*pDialog, kDeviceList, "second card");
    Choose(*pDialog, kBufferList, "512");
    // Button 1 writes the three data values to the store and also puts them into g_audioOptions,
    // as the checks below show.
    Click(*pDialog, 1);
    EXPECT_EQ(Stored("AudioApi").toString(), "jack");
    EXPECT_EQ(Stored("AudioDevice").toString(), "second card");
    EXPECT_EQ(Stored("BufferFrames").toString(), "512");
    EXPECT_EQ(g_audioOptions.m_api, AudioApi::Jack);
    EXPECT_EQ(g_audioOptions.m_strDevice, "second card");
    EXPECT_EQ(g_audioOptions.m_nBufferFrames, 512);
}

TEST_F(AudioOutputTest, OkWritesTheDefaultsOverBadStoredValuesAndCancelWritesNothing)
{
    Store({{"AudioApi", "oss"}, {"AudioDevice", "gone"}, {"BufferFrames", "lots"}});
    // Button 2 cancels, so the bad stored values stay as they were.
    Click(*Open(), 2);
    EXPECT_EQ(Stored("AudioApi").toString(), "oss");
    EXPECT_EQ(Stored("BufferFrames").toString(), "lots");

    // OK writes what the lists show, which for bad values is "auto" and two empty strings,
    // replacing "oss", "gone" and "lots".
    Click(*Open(), 1);
    EXPECT_EQ(Stored("AudioApi").toString(), "auto");
    EXPECT_EQ(Stored("AudioDevice").toString(), "");
    EXPECT_EQ(Stored("BufferFrames").toString(), "");
}

TEST_F(AudioOutputTest, ChangeAtOkRestartsTheEngineThreadsOnANewDeviceAndNoChangeDoesNot)
{
    for (const bool bChange : {false, true})
    {
        // The counter records how many sound devices the program makes; it is shared so the count
        // outlives the factory copy that RunProgram holds.
        auto pMade = std::make_shared<std::atomic<int>>(0);
        const SoundDeviceFactory offline = OnDemandOfflineFactory();
        const ProgramRun run = RunProgram(
            [&](CDigitalSettingDialog& dialog)
            {
                if (bChange)
                    Choose(dialog, kBufferList, "1024");
                Click(dialog, 1);
            },
            {},
            [pMade, offline]
            {
                ++*pMade;
                return offline();
            });
        EXPECT_TRUE(run.m_bWindowOpenAfterDialog);
        // One device is made at start-up. A changed buffer size at OK restarts the engine and
        // makes a second device, while an unchanged dialog makes none.
        EXPECT_EQ(pMade->load(), bChange ? 2 : 1) << (bChange ? "changed" : "unchanged");
    }
    // Only the second pass changed the buffer, so 1024 is what remains stored after the loop.
    EXPECT_EQ(Stored("BufferFrames").toString(), "1024");
}

namespace
{
// Stored values, the g_audioOptions they should give at start-up, and the exact notice
// LoadSettings should leave.
struct LoadCase
{
    const char* m_pszName;
    std::vector<std::pair<const char*, QVariant>> m_stored;
    AudioApi m_api;
    const char* m_pszDevice;
    int m_nBufferFrames;
    const char* m_pszNotice;
};

class AudioSettingsLoad : public AudioOutputTest, public testing::WithParamInterface<LoadCase>
{
};
} // namespace

TEST_P(AudioSettingsLoad, StartUpTakesGoodValuesAndSaysWhichBadOnesItReplaced)
{
    const LoadCase& c = GetParam();
    Store(c.m_stored);
    LoadSettings();
    EXPECT_EQ(g_audioOptions.m_api, c.m_api);
    EXPECT_EQ(g_audioOptions.m_strDevice, c.m_pszDevice);
    EXPECT_EQ(g_audioOptions.m_nBufferFrames, c.m_nBufferFrames);
    // The notice names each replaced key with its stored text and its replacement, joined by ", "
    // in the order AudioApi then BufferFrames.
    EXPECT_EQ(g_strSettingsNotice, c.m_pszNotice);
}

// Start-up accepts a buffer of 441, which is not one of the dialog's list sizes, but replaces 0,
// −128, 8, 8192 and "fast" with the default period, shown as 0.
INSTANTIATE_TEST_SUITE_P(
    Stored, AudioSettingsLoad,
    testing::Values(
        LoadCase{"Nothing", {}, AudioApi::Default, "", 0, ""},
        LoadCase{"Good",
                 {{"AudioApi", "pulse"}, {"AudioDevice", "Speakers"}, {"BufferFrames", 441}},
                 AudioApi::Pulse,
                 "Speakers",
                 441,
                 ""},
        LoadCase{"BufferZero",
                 {{"BufferFrames", 0}},
                 AudioApi::Default,
                 "",
                 0,
                 "Settings replaced: BufferFrames \"0\" by the default period"},
        LoadCase{"BufferNegative",
                 {{"BufferFrames", -128}},
                 AudioApi::Default,
                 "",
                 0,
                 "Settings replaced: BufferFrames \"-128\" by the default period"},
        LoadCase{"BufferHuge",
                 {{"BufferFrames", 8192}},
                 AudioApi::Default,
                 "",
                 0,
                 "Settings replaced: BufferFrames \"8192\" by the default period"},
        LoadCase{"BufferNotANumber",
                 {{"BufferFrames", "fast"}},
                 AudioApi::Default,
                 "",
                 0,
                 "Settings replaced: BufferFrames \"fast\" by the default period"},
        LoadCase{"UnknownSystemAndBadBuffer",
                 {{"AudioApi", "oss"}, {"BufferFrames", 8}},
                 AudioApi::Default,
                 "",
                 0,
                 "Settings replaced: AudioApi \"oss\" by auto, BufferFrames \"8\" by the default period"}),
    [](const testing::TestParamInfo<LoadCase>& caseInfo) { return std::string(caseInfo.param.m_pszName); });

namespace
{
struct PolyphonyCase
{
    int m_nStored;
    int m_nInForce;
};

class StoredPolyphony : public AudioOutputTest, public testing::WithParamInterface<PolyphonyCase>
{
};
} // namespace

TEST_P(StoredPolyphony, RunsAtMostTwoHundredFiftySixVoices)
{
    Store({{"Polyphony", GetParam().m_nStored}});
    LoadSettings();
    // The stored polyphony is held to the range 1 to 256: 0 becomes 1, and 257 or 100000 become
    // 256.
    EXPECT_EQ(g_nPolyphony, GetParam().m_nInForce);
}

INSTANTIATE_TEST_SUITE_P(Counts, StoredPolyphony,
                         testing::Values(PolyphonyCase{64, 64}, PolyphonyCase{256, 256},
                                         PolyphonyCase{257, 256}, PolyphonyCase{100000, 256},
                                         PolyphonyCase{0, 1}));

// Polyphony 64 from the store: forty notes held at once all sound; the mix is, frame for frame, the
// sum of the forty sines computed here.
TEST_F(AudioOutputTest, FortyOverlappingNotesAllSoundWithPolyphonySixtyFourFromTheStore)
{
    constexpr int kNotes = 40;
    // Forty voices at 0.02 each sum to at most 0.8 of full scale, so the mix cannot clip.
    constexpr double kVolume = 0.02; // forty voices stay below full scale
    constexpr int kOffMs = 300;
    // SampleFreq 0 picks the rate, and the test then reads whatever g_nSampleRate results instead
    // of assuming one.
    Store({{"Polyphony", 64}, {"SampleFreq", 0}});
    LoadSettings();
    ASSERT_EQ(g_nPolyphony, 64);
    {
        // Tone 0 is replaced under g_toneLock, the same lock used when it is restored at the end
        // of the test.
        std::lock_guard<std::mutex> lock(g_toneLock);
        g_tones[0] = CTone();
        g_tones[0].m_dVolume = kVolume;
    }
    std::ostringstream score;
    for (int nKey = 0; nKey < kNotes; ++nKey)
        score << "0 on " << nKey << "\n" << kOffMs << " off " << nKey << "\n";
    Score parsed;
    ScoreProblem problem;
    std::istringstream in(score.str());
    ASSERT_TRUE(ParseScore(in, parsed, problem)) << problem.m_strText;
    std::vector<int16_t> mix;
    const ScoreResult result = RenderScoreOffline(parsed, ScorePlayback{g_nPolyphony, 1, {}},
                                                  [&](std::span<const int16_t> period)
                                                  {
                                                      // Each period's interleaved samples are appended in
                                                      // order, so mix[2t] is the left sample of frame t.
                                                      mix.insert(mix.end(), period.begin(), period.end());
                                                      return true;
                                                  });
    ASSERT_TRUE(result.m_bOk) << result.m_strProblem;
    EXPECT_EQ(result.m_nUnderruns, 0);

    const int nRate = g_nSampleRate;
    // Multiplying before dividing keeps precision: at 44100 Hz, 300 ms gives 13230 frames, which
    // is then rounded down to whole score periods.
    const int nHeldFrames = kOffMs * nRate / 1000 / kScorePeriodFrames * kScorePeriodFrames;
    ASSERT_GE(mix.size(), 2 * static_cast<size_t>(nHeldFrames));
    for (int t = 0; t < nHeldFrames; ++t)
    {
        int nExpected = 0;
        for (int nKey = 0; nKey < kNotes; ++nKey)
            nExpected += ReferenceSineSample(220.0 * std::pow(2.0, (nKey - 2) / 12.0), nRate, t, kVolume);
        // The tolerance of one unit per voice allows for each voice's rounding in the sum.
        ASSERT_NEAR(mix[2 * static_cast<size_t>(t)], nExpected, kNotes) << "frame " << t;
    }
    std::lock_guard<std::mutex> lock(g_toneLock);
    // The default tone is restored, because g_tones outlives this test.
    g_tones[0] = CTone();
}

// The main window's information line: the rate the device plays, and the line that says why there
// is no sound, shown while it stands (elided to the label, whole in its tooltip).
TEST_F(AudioOutputTest, InformationLineShowsTheDevicesRateAndTheNoSoundLine)
{
    // The store asks for rate setting 1, while the device is fixed at 48000 Hz and unclocked, so
    // the information line must show the device's rate.
    Store({{"SampleFreq", 1}});
    OfflineDeviceOptions options;
    options.bClocked = false;
    options.nFixedRate = 48000;
    const SoundDeviceFactory device = MakeOfflineDeviceFactory(std::make_shared<COfflineOutput>(options));
    const std::string strProblem = "No sound: lost the jack stream; trying again every 2 s";
    QString strWhileLost;
    QString strTipWhileLost;
    QString strAfter;
    // The dialog is cancelled. The window action then reports the problem, processes events so the
    // label updates, reads the text and tooltip, clears the problem and reads the text again.
    RunProgram([](CDigitalSettingDialog& dialog) { Click(dialog, 2); },
               [&](CFrameDialog& mainWnd)
               {
                   QLabel* pInfo = mainWnd.m_controls.Label(1071);
                   ReportDeviceProblem(strProblem);
                   QCoreApplication::processEvents();
                   strWhileLost = pInfo->text();
                   strTipWhileLost = pInfo->toolTip();
                   ReportDeviceProblem("");
                   QCoreApplication::processEvents();
                   strAfter = pInfo->text();
               },
               device);
    const QStringList lostLines = strWhileLost.split('\n');
    // While the problem stands, the line has three parts, and the problem text takes the third
    // place, where the version normally is.
    ASSERT_EQ(lostLines.size(), 3) << strWhileLost.toStdString();
    EXPECT_EQ(lostLines[1], "48000 Hz / Single Oscillator Thread");
    // The third part is either the whole problem or an elided form whose last character, once
    // dropped, leaves a prefix of the problem.
    EXPECT_TRUE(QString::fromStdString(strProblem).startsWith(lostLines[2].chopped(1)) ||
                lostLines[2] == QString::fromStdString(strProblem))
        << lostLines[2].toStdString();
    // The tooltip always carries the problem text in full.
    EXPECT_EQ(strTipWhileLost.toStdString(), strProblem);
    EXPECT_EQ(strAfter, "4 Note Polyphonic\n48000 Hz / Single Oscillator Thread\nVersion 1.0.0.3");
    EXPECT_EQ(Stored("SampleFreq").toInt(), 1) << "the stored rate stays";
}
