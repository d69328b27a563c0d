/*
 * Builds the shared page fixture, a page whose devices fail to open, inside a shown fake frame,
 * and tears it down after each test. Its helpers drive focus changes, user-style drags and
 * refreshes, and count the preview events posted to the page. SetUp drains the previews from
 * startup, so each test counts only its own.
 */
#include "PageFixture.h"

#include "Globals.h"
#include "OfflineDevice.h"
#include "TonePreviewEvent.h"

#include <QApplication>
#include <QTest>

void SetEngineSettings(int nThreads)
{
    // Program-wide values that the engine threads read, so they are set before Create starts the
    // threads.
    g_nPolyphony = 4;
    SetSampleRate(44100);
    g_nThreads = nThreads;
}

SoundDeviceFactory FailingDeviceFactory(std::shared_ptr<std::atomic<int>> pMade)
{
    OfflineDeviceOptions options;
    options.bFailOpen = true;
    auto pOutput = std::make_shared<COfflineOutput>(options);
    // Each call of the factory counts one device. Every device it makes shares the one output,
    // whose open fails.
    return [pMade, pOutput]() -> std::unique_ptr<CSoundDevice>
    {
        ++*pMade;
        return std::make_unique<COfflineDevice>(pOutput);
    };
}

void PageFixture::SetUp()
{
    SetEngineSettings(1);
    m_pPage = std::make_unique<CVelmoraDialog>(&m_frame, FailingDeviceFactory(m_pDevicesMade));
    m_pPage->m_pTone = &m_tone;
    // The page sits 40 pixels down in the frame, below the 30-pixel-high play button at the
    // frame's top left.
    m_pPage->move(0, 40);
    // The counter sees the WM_TONE_PREVIEW events posted to the page.
    m_pPage->installEventFilter(&m_previews);
    m_pPage->Create(&m_frame);
    m_frame.resize(m_pPage->width(), m_pPage->height() + 40);
    m_frame.show();
    m_frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_frame));
    TakePreviews();
}

void PageFixture::TearDown()
{
    // Cancel stops the engine threads before the page object is destroyed.
    m_pPage->OnCancel();
    m_pPage.reset();
}

int PageFixture::TakePreviews()
{
    // Previews are posted events. Delivering the pending ones now, synchronously, makes the count
    // exact.
    QCoreApplication::sendPostedEvents(m_pPage.get(), WM_TONE_PREVIEW);
    const int nCount = m_previews.m_nCount;
    m_previews.m_nCount = 0;
    return nCount;
}

void PageFixture::Focus(QWidget* pWidget)
{
    pWidget->setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
}

void PageFixture::Drag(int nId, int nPos)
{
    QSlider* pSlider = Slider(nId);
    // Pressing, moving and releasing makes the slider report a user move, unlike setValue.
    pSlider->setSliderDown(true);
    pSlider->setSliderPosition(nPos);
    pSlider->setSliderDown(false);
}

void PageFixture::ShowTone(const CTone& tone)
{
    m_tone = tone;
    m_pPage->RefreshControls();
}
