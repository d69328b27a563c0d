#pragma once

#include "FrameDialog.h"
#include "OfflineDevice.h"
#include "Tone.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

class QAbstractButton;

// Every field of two tone records equal.
bool SameTone(const CTone& a, const CTone& b);

// For comparing and printing remembered names in the tests.
bool operator==(const ToneNames& a, const ToneNames& b);
void PrintTo(const ToneNames& names, std::ostream* pOut);

// A main window on a made-up user: settings store and tone folder in a temporary folder, 4 voices at
// 22050 Hz on one oscillator thread, both live tones the default tone, and an offline sound device
// that mixes only when pulled. The window is closed and destroyed at the end of each test.
class MainWindowTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window on the given device (the offline one when none is given), shows it and waits
    // until it is the active window.
    CFrameDialog& Open(SoundDeviceFactory factory = {});
    CFrameDialog& Window() { return *m_pWindow; }

    void StoreSplit(int nSplit) const;
    // The stored "Split", or -1 when none is stored.
    int StoredSplit() const;

    QAbstractButton* Button(int nId) const;
    QAbstractButton* PageButton(int nId) const;
    void Click(QAbstractButton* pButton) const;
    void ClickTab(int nTab) const;
    QStringList TabTexts() const;

    // What the page's Load list (1061) and name box (1063) show.
    ToneNames ShownNames() const;
    // Puts a Load entry (selected) and a name into the page's row, as a load and typing would.
    void ShowNames(const QString& strLoadName, const QString& strSaveName) const;
    // Makes the tone on show recognisable by clicking its operator connection button (index 0..4)
    // and its Main waveform button (index 0..5) in the page.
    void EditShownTone(int nAlgorithm, int nMainWave) const;
    // The connection index the page's radios show.
    int ShownAlgorithm() const;

    QTemporaryDir m_root;
    std::shared_ptr<COfflineOutput> m_pOutput;
    std::unique_ptr<CFrameDialog> m_pWindow;
};
