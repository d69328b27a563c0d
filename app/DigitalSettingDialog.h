#pragma once

#include "DialogBuilder.h"

#include <QDialog>
#include <QString>

class CAudioOutputGroup;
class CMidiInputGroup;
class CVelmoraApp;

// The settings dialog (template 138): polyphony, sampling frequency and oscillator threads (stored
// for the next start), the tone file folder (in force at once after OK), the underrun count with its
// Reset, the help page, the sound output (system, device, period; in force at once after OK), the
// MIDI input (connection, split point, velocity; in force at once after OK), and
// the request to delete everything stored and end the program.
//
// The radio members hold the index of the selected button of their group, 0 for the first; -1, or
// an index beyond the group, shows no button selected. The dialog shows the stored settings, not the
// values in force. Cancel, Escape and the close box save nothing.
class CDigitalSettingDialog : public QDialog
{
    Q_OBJECT

public:
    // app is the application object: its delete request flag and its main window, which the delete
    // button closes. Every opening reads the store and the globals afresh.
    explicit CDigitalSettingDialog(CVelmoraApp& app, QWidget* pParent = nullptr);

    // The control with template number nId, or nullptr.
    QWidget* Item(int nId) const { return m_controls.Item(nId); }
    const CDialogControls& Controls() const { return m_controls; }

    // OK: the controls read back, "SampleFreq", "Threads", "DatFolder" and (when a button is
    // selected) "Polyphony" written, the folder put in force for the tone library, the sound output
    // ("AudioApi", "AudioDevice", "BufferFrames") and the MIDI input ("MidiConnect", "MidiSplitPoint",
    // "MidiVelocity") written, split point and velocity put in force at once, a changed sound output
    // or MIDI connection by restarting the engine threads, the dialog closed.
    void OnOK();
    // Refer...: the folder picker, opened at the folder typed, writes its choice into the box.
    void OnRefer();
    // Reset: the underrun counter and its label back to 0, whether or not the dialog is then cancelled.
    void OnResetUnderruns();
    // Opens the help page of the help address.
    void OnHelp();
    // Asks, and on Yes requests the clean-up, closes this dialog unsaved and posts a cancel to the
    // main window.
    void OnDeleteSettings();

    int m_nSampleFreq;   // radio group 1072, 1073: the stored "SampleFreq"
    int m_nThreads;      // radio group 1074, 1075: the stored "Threads" minus 1
    QString m_strFolder; // edit 1079: the tone file folder in force
    int m_nUnderruns;    // label 1083: the underrun count when the dialog was built
    int m_nPolyphony;    // radio group 1000, 1001: 0 for a stored 4, 1 for 8, otherwise -1

private:
    // Members to controls (bSave false) or controls to members (bSave true).
    void DoDataExchange(bool bSave);
    void ConnectControls();
    // Store the groups' values; true when the engine threads must start again for them.
    bool SaveAudioOutput();
    bool SaveMidiInput();

    CVelmoraApp& m_app;
    CDialogControls m_controls;
    CAudioOutputGroup* m_pAudioOutput = nullptr; // owned by the dialog
    CMidiInputGroup* m_pMidiInput = nullptr;     // owned by the dialog
};
