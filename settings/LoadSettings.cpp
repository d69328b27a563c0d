#include "LoadSettings.h"

#include "AudioGlobals.h"
#include "DataFolder.h"
#include "Globals.h"
#include "LoadAudioSettings.h"
#include "MidiInput.h"
#include "MidiPlaySettings.h"
#include "ProcessorCount.h"
#include "SettingsEnvironment.h"
#include "VelmoraSettings.h"

#include <QDir>
#include <QStandardPaths>

#include <algorithm>

namespace
{

constexpr int kDefaultPolyphony = 4;
constexpr int kDefaultThreads = 1;
constexpr int kSampleFreq44k = 1; // the stored index of 44100 Hz; every other value is 22050 Hz
// On a machine with this many processors or fewer a second oscillator thread only competes with the
// streaming thread, so one thread runs whatever is stored.
constexpr int kMaxProcessorsForOneThread = 2;

QString DocumentsFolder()
{
    const CSettingsEnvironment& environment = SettingsEnvironment();
    QString strDocuments = environment.m_strDocumentsFolder;
    if (strDocuments.isEmpty())
        strDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents folder that is reported but not made yet stays the default: falling back to home
    // only until the desktop creates it would move the tone folder between runs.
    if (!strDocuments.isEmpty())
        return strDocuments;
    return environment.m_strHomeFolder.isEmpty() ? QDir::homePath() : environment.m_strHomeFolder;
}

int SampleRateFor(int nSampleFreq)
{
    return nSampleFreq == kSampleFreq44k ? 44100 : 22050;
}

// How MIDI notes play, and what the MIDI input connects to when the program opens one. A stored split
// point outside the MIDI notes 0..127 gives the default.
void LoadMidiSettings(const CVelmoraSettings& settings)
{
    const int nSplitPoint =
        settings.GetProfileInt(kSettingMidiSplitPoint, MidiPlaySettings::kDefaultSplitPoint);
    g_midiPlay.m_nSplitPoint.store(
        nSplitPoint >= 0 && nSplitPoint <= 127 ? nSplitPoint : MidiPlaySettings::kDefaultSplitPoint);
    g_midiPlay.m_bVelocity.store(settings.GetProfileInt(kSettingMidiVelocity, 1) != 0 ? 1 : 0);
    if (g_midiInputOptions)
    {
        const QString strConnect =
            settings.GetProfileString(kSettingMidiConnect, QString::fromLatin1(kMidiConnectAll));
        g_midiInputOptions->m_strConnect = strConnect.trimmed().isEmpty()
                                               ? std::string(kMidiConnectAll)
                                               : strConnect.trimmed().toStdString();
    }
}

} // namespace

std::string g_strSettingsNotice;

QString DefaultDatFolder()
{
    return QDir::toNativeSeparators(QDir(DocumentsFolder()).filePath(QStringLiteral("Velmora")));
}

void LoadSettings()
{
    const CVelmoraSettings settings;

    g_nPolyphony = PolyphonyInForce(settings.GetProfileInt(kSettingPolyphony, kDefaultPolyphony));
    SetSampleRate(SampleRateFor(settings.GetProfileInt(kSettingSampleFreq, 0)));
    g_nRequestedSampleRate = g_nSampleRate;

    g_nThreads = settings.GetProfileInt(kSettingThreads, kDefaultThreads);
    const int nProcessors = ProcessorsInForce();
    if (nProcessors > 0 && nProcessors <= kMaxProcessorsForOneThread)
        g_nThreads = 1;

    g_strSettingsNotice = LoadAudioSettings(settings);
    LoadMidiSettings(settings);

    const QString strDefault = DefaultDatFolder();
    const QString strFolder = settings.GetProfileString(kSettingDatFolder, strDefault);
    g_strDatFolder = strFolder.toStdString();

    // Only the default folder is ever created, and only its last level. The comparison ignores letter
    // case as the Windows file system does; where case matters (Linux) a stored path that differs from
    // the default only in case names another folder, and it is the folder in force that is created,
    // since that is the one the tone library will use.
    if (QString::compare(strFolder, strDefault, Qt::CaseInsensitive) == 0)
        QDir().mkdir(strFolder);
}
