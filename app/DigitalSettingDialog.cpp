/*
 * Builds the settings dialog from its template, shows the stored settings and some globals, and on
 * OK writes them back and puts some in force. The constructor reads the store into the radio
 * members, builds and wires the controls, copies the members into them and has the audio and MIDI
 * groups show their stored values. OnOK copies the controls back, writes the store, sets the tone
 * folder global, saves the sound output before the MIDI input, and restarts the engine once when
 * either changed. OnDeleteSettings only sets the application's flag and closes the windows.
 */
#include "DigitalSettingDialog.h"

#include "AudioGlobals.h"
#include "AudioOutputGroup.h"
#include "DataFolder.h"
#include "FrameDialog.h"
#include "HelpPage.h"
#include "LoadAudioSettings.h"
#include "LoadSettings.h"
#include "MidiInput.h"
#include "MidiInputGroup.h"
#include "MidiPlaySettings.h"
#include "RadioGroup.h"
#include "Underruns.h"
#include "UserPrompts.h"
#include "VelmoraApp.h"
#include "VelmoraSettings.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>

#include <iterator>
#include <limits>

namespace
{
// Template numbers of the dialog's controls, looked up in m_controls.
constexpr int kOk = 1;
constexpr int kCancel = 2;
constexpr int kHelp = 1007;
constexpr int kDeleteSettings = 1002;
constexpr int kRefer = 1078;
constexpr int kFolder = 1079;
constexpr int kUnderruns = 1083;
constexpr int kResetUnderruns = 1085;
constexpr int kAudioApi = 1090;
constexpr int kAudioDevice = 1091;
constexpr int kBufferFrames = 1092;
constexpr int kMidiConnect = 1093;
constexpr int kMidiSplitPoint = 1094;
constexpr int kMidiVelocity = 1095;

// Used when the store lacks the setting; kDefaultThreads is a stored count, shown as button index
// 0.
constexpr int kDefaultSampleFreq = 0;
constexpr int kDefaultThreads = 1;
constexpr int kDefaultPolyphony = 4;
// The voice counts of the polyphony buttons 1000 and 1001.
constexpr int kPolyphonyChoices[] = {4, 8};

// The radio groups, by their first button, and the members they show, in exchange order.
struct RadioBinding
{
    int m_nFirstButton;
    // A pointer to the dialog member, so that DoDataExchange handles all three groups in one loop.
    int CDigitalSettingDialog::*m_pnMember;
};
constexpr RadioBinding kRadioBindings[] = {
    {1072, &CDigitalSettingDialog::m_nSampleFreq},
    {1074, &CDigitalSettingDialog::m_nThreads},
    {1000, &CDigitalSettingDialog::m_nPolyphony},
};

// The position of nPolyphony in kPolyphonyChoices: 8 gives 1; an unlisted value, say 6, gives -1,
// so no button is selected and OnOK leaves the stored value alone.
int PolyphonyIndex(int nPolyphony)
{
    for (int i = 0; i < static_cast<int>(std::size(kPolyphonyChoices)); ++i)
    {
        if (kPolyphonyChoices[i] == nPolyphony)
            return i;
    }
    return -1;
}

// The question before the delete: what goes (the settings, and the tone files of the folder in force
// by their pattern) and that the program then ends.
QString DeleteQuestion()
{
    // Built from the folder and file extension in force when the question is asked.
    return QString::fromUtf8("Velmoraに関する以下のものを削除します。よろしいですか？\n"
                             "・レジストリの設定\n"
                             "・音色設定ファイル（") +
           QString::fromStdString(g_strDatFolder) + QString::fromUtf8("の下の*") +
           QString::fromStdString(g_strDatExt) +
           QString::fromUtf8(")\n\n"
                             "「はい」を選ぶとVelmoraが終了しますのでそのあとでVelmora.exeファイルを削除"
                             "してください。");
}
} // namespace

CDigitalSettingDialog::CDigitalSettingDialog(CVelmoraApp& app, QWidget* pParent)
    : QDialog(pParent), m_app(app)
{
    {
        const CVelmoraSettings settings;
        m_nSampleFreq = settings.GetProfileInt(kSettingSampleFreq, kDefaultSampleFreq);
        // Stored as a count, held as a button index: a stored 1 is index 0, a stored 2 index 1;
        // OnOK adds the 1 back.
        m_nThreads = settings.GetProfileInt(kSettingThreads, kDefaultThreads) - 1;
        m_nPolyphony = PolyphonyIndex(settings.GetProfileInt(kSettingPolyphony, kDefaultPolyphony));
    }
    m_strFolder = QString::fromStdString(g_strDatFolder);
    // A snapshot; later underruns do not change the label while the dialog is open.
    m_nUnderruns = g_nUnderruns.load(std::memory_order_relaxed);

    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    // The underrun count's label is wide enough for the largest count it can show.
    m_controls = BuildDialog(g_dlgTemplate138, this, {},
                             {{kUnderruns, {QString::number(std::numeric_limits<int>::max())}}});
    // The size comes from the template, and the window cannot be resized.
    setFixedSize(m_controls.Size());
    // Parented to the dialog, which deletes them along with itself.
    m_pAudioOutput = new CAudioOutputGroup(m_controls.Combo(kAudioApi), m_controls.Combo(kAudioDevice),
                                           m_controls.Combo(kBufferFrames), this);
    m_pMidiInput = new CMidiInputGroup(m_controls.Combo(kMidiConnect), m_controls.Combo(kMidiSplitPoint),
                                       m_controls.Button(kMidiVelocity), this);
    ConnectControls();
    DoDataExchange(false);
    const CVelmoraSettings settings;
    // The raw stored strings are passed; the group shows unknown or missing values as its
    // defaults.
    m_pAudioOutput->Show({settings.GetProfileString(kSettingAudioApi, QString()),
                          settings.GetProfileString(kSettingAudioDevice, QString()),
                          settings.GetProfileString(kSettingBufferFrames, QString())});
    m_pMidiInput->Show({settings.GetProfileString(kSettingMidiConnect, QString()),
                        settings.GetProfileInt(kSettingMidiSplitPoint, MidiPlaySettings::kDefaultSplitPoint),
                        settings.GetProfileInt(kSettingMidiVelocity, 1)});
}

bool CDigitalSettingDialog::SaveMidiInput()
{
    // Writes the MIDI choice, puts split point and velocity in force, and reports whether the
    // connection options changed.
    const StoredMidiInput chosen = m_pMidiInput->Chosen();
    {
        CVelmoraSettings settings;
        settings.WriteProfileString(kSettingMidiConnect, chosen.m_strConnect);
        settings.WriteProfileInt(kSettingMidiSplitPoint, chosen.m_nSplitPoint);
        settings.WriteProfileInt(kSettingMidiVelocity, chosen.m_bVelocity);
    }
    // How notes play changes at once; the MIDI callback reads these at every note-on.
    g_midiPlay.m_nSplitPoint.store(chosen.m_nSplitPoint, std::memory_order_relaxed);
    g_midiPlay.m_bVelocity.store(chosen.m_bVelocity, std::memory_order_relaxed);
    // Without MIDI input options there is nothing to reconnect, so MIDI never asks for a restart.
    if (!g_midiInputOptions)
        return false;
    const std::string strConnect = chosen.m_strConnect.toStdString();
    // JACK MIDI follows the sound system in force, which OnOK updates first; switching from ALSA
    // to Default flips bJack and asks for a restart even with the same connection text.
    const bool bJack = g_audioOptions.m_api == AudioApi::Jack || g_audioOptions.m_api == AudioApi::Default;
    const bool bChanged =
        g_midiInputOptions->m_strConnect != strConnect || g_midiInputOptions->m_bJack != bJack;
    g_midiInputOptions->m_strConnect = strConnect;
    g_midiInputOptions->m_bJack = bJack;
    return bChanged;
}

bool CDigitalSettingDialog::SaveAudioOutput()
{
    const StoredAudioOutput chosen = m_pAudioOutput->Chosen();
    // Copied before the writes, so that it can be compared with g_audioOptions once
    // LoadAudioSettings has read the store again.
    const AudioOptions before = g_audioOptions;
    {
        CVelmoraSettings settings;
        settings.WriteProfileString(kSettingAudioApi, chosen.m_strApi);
        settings.WriteProfileString(kSettingAudioDevice, chosen.m_strDevice);
        settings.WriteProfileString(kSettingBufferFrames, chosen.m_strBufferFrames);
        // The notice text LoadAudioSettings returns replaces the previous one.
        g_strSettingsNotice = LoadAudioSettings(settings);
    }
    // Only system, device and period are compared; no other AudioOptions field asks for a restart
    // here.
    const bool bChanged = before.m_api != g_audioOptions.m_api ||
                          before.m_strDevice != g_audioOptions.m_strDevice ||
                          before.m_nBufferFrames != g_audioOptions.m_nBufferFrames;
    return bChanged;
}

void CDigitalSettingDialog::ConnectControls()
{
    connect(m_controls.Button(kOk), &QAbstractButton::clicked, this, &CDigitalSettingDialog::OnOK);
    // Cancel rejects without DoDataExchange, so nothing is written.
    connect(m_controls.Button(kCancel), &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_controls.Button(kRefer), &QAbstractButton::clicked, this, &CDigitalSettingDialog::OnRefer);
    connect(m_controls.Button(kResetUnderruns), &QAbstractButton::clicked, this,
            &CDigitalSettingDialog::OnResetUnderruns);
    connect(m_controls.Button(kHelp), &QAbstractButton::clicked, this, &CDigitalSettingDialog::OnHelp);
    connect(m_controls.Button(kDeleteSettings), &QAbstractButton::clicked, this,
            &CDigitalSettingDialog::OnDeleteSettings);
}

void CDigitalSettingDialog::DoDataExchange(bool bSave)
{
    QLineEdit* pFolder = m_controls.Edit(kFolder);
    QLabel* pUnderruns = m_controls.Label(kUnderruns);
    for (const RadioBinding& binding : kRadioBindings)
    {
        CRadioGroup* pGroup = m_controls.RadioGroup(binding.m_nFirstButton);
        if (bSave)
            this->*binding.m_pnMember = pGroup->SelectedIndex();
        else
            pGroup->SetSelectedIndex(this->*binding.m_pnMember);
    }
    if (bSave)
    {
        m_strFolder = pFolder->text();
        // The label only holds numbers this dialog set, so toInt reads it back.
        m_nUnderruns = pUnderruns->text().toInt();
    }
    else
    {
        pFolder->setText(m_strFolder);
        // Shows the start of a long folder path rather than its end.
        pFolder->setCursorPosition(0);
        pUnderruns->setText(QString::number(m_nUnderruns));
    }
}

void CDigitalSettingDialog::OnOK()
{
    DoDataExchange(true);
    {
        CVelmoraSettings settings;
        settings.WriteProfileInt(kSettingSampleFreq, m_nSampleFreq);
        settings.WriteProfileInt(kSettingThreads, m_nThreads + 1);
        settings.WriteProfileString(kSettingDatFolder, m_strFolder);
        // An index of -1 or beyond the choices leaves the stored Polyphony as it was.
        if (m_nPolyphony >= 0 && m_nPolyphony < static_cast<int>(std::size(kPolyphonyChoices)))
            settings.WriteProfileInt(kSettingPolyphony, kPolyphonyChoices[m_nPolyphony]);
    }
    // The tone library lists, loads and saves in the new folder from its next use on.
    g_strDatFolder = m_strFolder.toStdString();
    // Before the MIDI input, which follows the sound system; both at once, by one restart of the
    // engine threads (which open the device and the MIDI input) when either changed.
    const bool bAudioChanged = SaveAudioOutput();
    const bool bMidiChanged = SaveMidiInput();
    // With no main window the new settings are stored, but the engine is not restarted.
    if ((bAudioChanged || bMidiChanged) && m_app.m_pMainWnd != nullptr)
        m_app.m_pMainWnd->RestartEngine();
    accept();
}

void CDigitalSettingDialog::OnRefer()
{
    QLineEdit* pFolder = m_controls.Edit(kFolder);
    const std::optional<QString> folder =
        PickFolder(this, QString::fromUtf8(kPickFolderTitle), pFolder->text());
    // No result, or an empty one, leaves the typed folder in the box.
    if (folder && !folder->isEmpty())
        pFolder->setText(*folder);
}

void CDigitalSettingDialog::OnResetUnderruns()
{
    // The shared counter is cleared at once, not at OK, so Cancel does not bring the old count
    // back.
    g_nUnderruns.store(0, std::memory_order_relaxed);
    m_nUnderruns = 0;
    m_controls.Label(kUnderruns)->setText(QStringLiteral("0"));
}

void CDigitalSettingDialog::OnHelp()
{
    OpenUrl(HelpPageUrl(HelpAddress()));
}

void CDigitalSettingDialog::OnDeleteSettings()
{
    if (!AskYesNo(this, DeleteQuestion()))
        return;
    // Set before reject, so the flag is in place when the dialog's modal loop returns.
    m_app.m_bDeleteSettings = 1;
    reject();
    // The main window stops the engine threads and closes once this dialog's modal loop has ended;
    // the application then runs the clean-up.
    if (m_app.m_pMainWnd != nullptr)
        m_app.m_pMainWnd->PostCancel();
}
