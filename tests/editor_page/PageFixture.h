#pragma once

#include "FakeFrame.h"
#include "Tone.h"
#include "VelmoraDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

// A page inside a fake main window, editing a tone of its own, with a sound device that cannot be
// opened (the page then runs silently). The window is shown and active, so focus changes happen as
// they do for the user.
class PageFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Preview requests posted since the last call, delivered now.
    int TakePreviews();
    // Moves the keyboard focus to widget pWidget and lets the focus events arrive.
    void Focus(QWidget* pWidget);
    // The user drags slider nId to nPos (the slider reports the move as an action).
    void Drag(int nId, int nPos);
    // Points the page at the fixture's tone with the given values and refreshes the controls.
    void ShowTone(const CTone& tone);

    QSlider* Slider(int nId) const { return m_pPage->Controls().Slider(nId); }
    QLineEdit* Edit(int nId) const { return m_pPage->Controls().Edit(nId); }
    QAbstractButton* Button(int nId) const { return m_pPage->Controls().Button(nId); }

    CTone m_tone;
    CFakeFrame m_frame;
    std::unique_ptr<CVelmoraDialog> m_pPage;
    std::shared_ptr<std::atomic<int>> m_pDevicesMade = std::make_shared<std::atomic<int>>(0);
    CPreviewCounter m_previews;
};

// Sets the program-wide engine settings the page's threads read: 4 voices at 44100 Hz, nThreads
// oscillator threads. Only while no engine thread runs.
void SetEngineSettings(int nThreads);

// A device factory whose devices fail to open; counts the devices made.
SoundDeviceFactory FailingDeviceFactory(std::shared_ptr<std::atomic<int>> pMade);
