#pragma once

#include "DialogBuilder.h"
#include "EngineThreadParams.h"
#include "KeyboardHook.h"
#include "RenderContext.h"
#include "SoundDevice.h"
#include "ToneNames.h"

#include <QWidget>

class CKeyPlayHost;
class CScopeWnd;
class QAbstractButton;
class QComboBox;
class QLineEdit;
class QSlider;
struct CTone;
struct RadioGroup;
struct SliderControl;

// The tone editor page: the controls of template 139 showing and editing one tone, *m_pTone. The
// value of every control lives in the tone; the controls are views of it. The page owns the engine
// threads: they run from its initialisation until its cancel.
class CVelmoraDialog : public QWidget
{
    Q_OBJECT

public:
    // pFrame is the hosting window (not null). deviceFactory makes the sound device the streaming
    // thread opens; an empty one, or one whose device fails to open, leaves the page silent.
    explicit CVelmoraDialog(CKeyPlayHost* pFrame, SoundDeviceFactory deviceFactory = {});
    ~CVelmoraDialog() override;
    CVelmoraDialog(const CVelmoraDialog&) = delete;
    CVelmoraDialog& operator=(const CVelmoraDialog&) = delete;

    // Replaces the device factory for the next start of the engine threads.
    void SetDeviceFactory(SoundDeviceFactory deviceFactory);
    // Stops the running engine threads (sounding notes end) and starts them again on a new device
    // from the factory, as after a change of the sound output.
    void RestartEngineThreads();

    // Why the MIDI input did not open with the engine threads; "" when it did or none was asked for.
    const std::string& MidiProblem() const { return m_engineParams.m_strMidiProblem; }

    // Builds the controls of template 139 as a child of pParent, then runs OnInitDialog.
    void Create(QWidget* pParent);

    // The control with template number nId, or nullptr.
    QWidget* Item(int nId) const { return m_controls.Item(nId); }
    const CDialogControls& Controls() const { return m_controls; }

    // Sets every control from *m_pTone; the Level, Freq, Phase, Pitch and depth values pass through
    // their boxes, which normalises them in the tone and asks for previews.
    void RefreshControls();

    void SaveToneNames(ToneNames& names) const;
    void RestoreToneNames(const ToneNames& names);

    // Commits the focused edit box of the page, then turns keyboard play on. Never closes the page.
    void OnOK();
    // Re-enables the input method of the Load list, stops the engine threads and hides the page.
    void OnCancel();

    // The Level, Freq, Phase or Pitch box nEdit applied: its text read, held to its range, written
    // back, the slider moved, the field stored, a preview asked for.
    void ApplyEdit(int nEdit);
    // A depth box applied: its text read and held to -1..+1, slider nSlider moved and m_dMod1Lv
    // (nSelector 1) or m_dMod2Lv (nSelector 2) stored; the box keeps the typed text, no preview. Any
    // other selector stores nothing.
    void ApplyModDepthEdit(int nSelector, int nEdit, int nSlider);
    // The stored value written into box nEdit in its format, then applied.
    void RevertEdit(int nEdit);
    void OnClearMod1Lv();
    void OnClearMod2Lv();
    // Renders the scope's preview of the edited tone and repaints the scope before returning.
    void OnTonePreview();

    // The tone library row: the Load list 1061, the name box 1063 and "Save" 1062.
    // The Load list is about to open: its entries are listed afresh from the data folder in force,
    // sorted with "*RESET*" among them, and the entry selected before is selected again if its file
    // is still there.
    void OnLoadDropDown();
    // The user chose the selected entry of the Load list: "*RESET*" resets the edited tone to the
    // default tone and leaves nothing selected; a name loads its file into the edited tone, which a
    // failed read (its message shown) leaves as it was. Does nothing during a rebuild.
    void OnLoadSelChange();
    // Saves the edited tone under the name typed in the name box, asking before replacing a file.
    void OnSave();
    // 1 while OnLoadDropDown rebuilds the Load list.
    int m_bFillingLoadList = 0;

    CKeyPlayHost* m_pFrame;
    // The engine block: the threads' parameters and the render context they share.
    EngineThreadParams m_engineParams;
    RenderContext m_renderContext;
    // The tone being edited; the hosting window points it at a live tone.
    CTone* m_pTone;
    // The computer keyboard's note input: watches the application's keys from OnInitDialog to OnCancel.
    CKeyboardHook m_keyboardHook{this};

protected:
    // Serves the posted preview requests, one render per request.
    bool event(QEvent* pEvent) override;
    // Enter (or the keypad's Enter) not taken by a control is the page's OK.
    void keyPressEvent(QKeyEvent* pEvent) override;
    // Focus changes of the edit boxes switch keyboard play.
    bool eventFilter(QObject* pWatched, QEvent* pEvent) override;

private:
    void OnInitDialog();
    void SetPageIcons();
    void ConnectControls();
    void ConnectLibraryRow();
    // Keyboard play on or off: the host's flag, then its radio pair, then, when on, the focus to the
    // play radio.
    void SetKeyPlay(bool bOn);
    int FocusedControl() const;
    // A box lost the focus for good (not to a popup, another window or another box of the page).
    bool LeavesTheBoxes(Qt::FocusReason reason) const;

    void OnSliderAction(const SliderControl& control);
    void OnRadioClicked(const RadioGroup& group, int nIndex);
    void OnCenter();
    void ClearModDepth(int nSelector, int nEdit, int nSlider);
    void WriteRadioGroup(const RadioGroup& group);
    void RefreshSlider(const SliderControl& control);
    // Stores a value into the live tone under the tone lock.
    void StoreField(const SliderControl& control, double dValue);
    void RequestPreview();

    QSlider* SliderOf(const SliderControl& control) const;
    QLineEdit* EditOf(int nEdit) const;

    SoundDeviceFactory m_deviceFactory;
    CDialogControls m_controls;
    QComboBox* m_pLoadList = nullptr; // 1061
    QLineEdit* m_pSaveName = nullptr; // 1063
    CScopeWnd* m_pScope = nullptr;    // 1055
    bool m_bImcSaved = true;          // the Load list's input method state before the page detached it
    bool m_bEngineRunning = false;
};
