#pragma once

#include "DialogBuilder.h"
#include "KeyPlayHost.h"
#include "SoundDevice.h"
#include "ToneNames.h"
#include "VelmoraDialog.h"

#include <QDialog>

#include <functional>

class CTabPane;
class QAbstractButton;
class QLabel;
class QTabBar;

// The main window (template 130): the tone slot buttons Split, Lower ⇄ Upper and Copy, the
// information line, Setting..., the keyboard mode radios 1064 (type) and 1072 (play), and one tab row
// over the one editor page. The selected tab decides which live tone the page edits: g_tones[0]
// ("All", or "Lower" when split) or g_tones[1] ("Upper").
//
// Enter and Escape never close it: Enter is its OK, which only commits the page; Escape does nothing.
// It closes through its cancel only: the close box, or PostCancel.
class CFrameDialog : public QDialog, public CKeyPlayHost
{
    Q_OBJECT

public:
    // deviceFactory makes the sound device of the page's engine threads.
    explicit CFrameDialog(SoundDeviceFactory deviceFactory);
    ~CFrameDialog() override;
    CFrameDialog(const CFrameDialog&) = delete;
    CFrameDialog& operator=(const CFrameDialog&) = delete;

    // The radios 1064 and 1072 as index 0 and 1 (-1: neither selected).
    bool ExchangeKeyMode(bool bSave, int& nIndex) override;
    void FocusKeyPlayButton() override;

    // The Split toggle's state applied: turning it on copies the shown tone to the Upper slot and
    // shows "Lower" and "Upper"; turning it off keeps the tone on show as the one "All" tone. Each
    // change is stored as "Split".
    void ApplySplit();
    // Copy's label and the enabling of Copy and Swap after a change of split or tab.
    void UpdateCopyButton();
    // Lower ⇄ Upper: the two tones and their names change places; the selected tab stays.
    void OnSwapTones();
    // Copy to Upper / Copy to Lower: the shown tone and its names overwrite the other slot's.
    void OnCopyTone();
    // Setting...: runs the settings handler. The settings dialog belongs to the application, which
    // installs the handler; the window changes nothing afterwards.
    void OnSetting();
    void SetSettingHandler(std::function<void()> settingHandler);
    // Recomposes the information line from the settings in force, the rate the device plays and the
    // current problem line.
    void RefreshInfoLine();
    // Restarts the engine threads on a new device after the sound output settings changed.
    void RestartEngine();
    // Enter: the page's OK (commits the focused box, turns keyboard play on). Never closes.
    void OnOK();
    // The page's cancel (stops the engine threads), then the window closes and its modal loop ends.
    void OnCancel();
    // Asks for OnCancel once the event loop is back, as a posted cancel command does.
    void PostCancel();

    CVelmoraDialog m_page;
    // Index 0: the slot of g_tones[0] (All or Lower); 1: that of g_tones[1] (Upper). The slot on show
    // has its names in the page instead.
    ToneNames m_toneNames[2];

    CDialogControls m_controls;
    QTabBar* m_tab;              // 1004
    QAbstractButton* m_btnSplit; // 1005
    QAbstractButton* m_btnSwap;  // 1003
    QAbstractButton* m_btnCopy;  // 1006

    // Template number of the information line.
    static constexpr int kInfoLine = 1071;

public slots:
    // Every way a QDialog accepts or rejects comes here: accepting is OK, rejecting (the close box)
    // is cancel.
    void accept() override;
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* pEvent) override;

private:
    void OnInitDialog();
    // Has every device problem line shown in the information line as it comes.
    void ListenToDevice();
    void PlacePage();
    void ConnectControls();
    void OnKeyModeClicked();
    // Tab changes: the names of the slot left behind are kept, the new slot's shown.
    void OnTabSelChanging(int nOldTab);
    void OnTabSelChange();
    void OnTabBarChanged(int nNewTab);
    // The selected tab when it is a tone slot (0 or 1), else -1.
    int SelectedSlot() const;
    void StoreSplit(int bSplit);

    CTabPane* m_pTabPane = nullptr;
    std::function<void()> m_settingHandler;
    // The tab whose slot the page shows; the tab bar has already moved when it reports a change.
    int m_nShownTab = 0;
};
