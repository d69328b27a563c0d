// The main window's tone slot operations: split, tab changes, swap and copy. Every replacement of a
// live tone record holds g_toneLock, so the streaming thread never copies a half-replaced tone.

#include "FrameDialog.h"

#include "LiveTones.h"
#include "MidiPlaySettings.h"
#include "VelmoraSettings.h"

#include <QAbstractButton>
#include <QSignalBlocker>
#include <QTabBar>

#include <utility>

namespace
{
constexpr int kLowerTab = 0; // "All" when not split
constexpr int kUpperTab = 1;

void ReplaceLiveTone(int nFrom, int nTo)
{
    const std::lock_guard<std::mutex> lock(g_toneLock);
    g_tones[nTo] = g_tones[nFrom];
}
} // namespace

void CFrameDialog::ApplySplit()
{
    const bool bChecked = m_btnSplit->isChecked();
    if (bChecked && m_bSplit == 0)
    {
        // The Upper slot starts as the tone that played everywhere, with its names.
        m_page.SaveToneNames(m_toneNames[kLowerTab]);
        m_toneNames[kUpperTab] = m_toneNames[kLowerTab];
        ReplaceLiveTone(kLowerTab, kUpperTab);
        {
            // Programmatic tab changes send no change notification, as the user's would.
            const QSignalBlocker blocker(m_tab);
            m_tab->setTabText(kLowerTab, QStringLiteral("Lower"));
            m_tab->insertTab(kUpperTab, QStringLiteral("Upper"));
        }
        StoreSplit(1);
        m_bSplit = 1;
        UpdateCopyButton();
    }
    else if (!bChecked && m_bSplit == 1)
    {
        // The tone and the names on show, whichever tab shows them, become the one "All" slot.
        m_page.SaveToneNames(m_toneNames[kLowerTab]);
        if (m_tab->currentIndex() == kUpperTab)
            ReplaceLiveTone(kUpperTab, kLowerTab);
        {
            const QSignalBlocker blocker(m_tab);
            m_tab->setCurrentIndex(kLowerTab);
            m_tab->removeTab(kUpperTab);
            m_tab->setTabText(kLowerTab, QStringLiteral("All"));
        }
        m_nShownTab = kLowerTab;
        StoreSplit(0);
        // The controls already show these values; nothing to refresh.
        m_page.m_pTone = &g_tones[kLowerTab];
        m_bSplit = 0;
        UpdateCopyButton();
    }
    // MIDI notes follow the split as the computer keyboard does.
    g_midiPlay.m_bSplit.store(m_bSplit, std::memory_order_relaxed);
    m_page.update();
}

void CFrameDialog::UpdateCopyButton()
{
    const bool bSplit = m_bSplit != 0;
    if (!bSplit)
        m_btnCopy->setText(QStringLiteral("Copy"));
    else if (m_tab->currentIndex() == kLowerTab)
        m_btnCopy->setText(QStringLiteral("Copy to Upper"));
    else
        m_btnCopy->setText(QStringLiteral("Copy to Lower"));
    m_btnCopy->setEnabled(bSplit);
    m_btnSwap->setEnabled(bSplit);
}

void CFrameDialog::OnTabBarChanged(int nNewTab)
{
    OnTabSelChanging(m_nShownTab);
    m_nShownTab = nNewTab;
    OnTabSelChange();
}

void CFrameDialog::OnTabSelChanging(int nOldTab)
{
    if (nOldTab == kLowerTab || nOldTab == kUpperTab)
        m_page.SaveToneNames(m_toneNames[nOldTab]);
}

void CFrameDialog::OnTabSelChange()
{
    const int nSlot = SelectedSlot();
    if (nSlot < 0)
        return;
    m_page.RestoreToneNames(m_toneNames[nSlot]);
    m_page.m_pTone = &g_tones[nSlot];
    m_page.RefreshControls();
    m_page.update();
    UpdateCopyButton();
}

void CFrameDialog::OnSwapTones()
{
    const int nSlot = SelectedSlot();
    if (m_bSplit == 0 || nSlot < 0)
        return;
    m_page.SaveToneNames(m_toneNames[nSlot]);
    std::swap(m_toneNames[kLowerTab], m_toneNames[kUpperTab]);
    m_page.RestoreToneNames(m_toneNames[nSlot]);
    {
        const std::lock_guard<std::mutex> lock(g_toneLock);
        std::swap(g_tones[kLowerTab], g_tones[kUpperTab]);
    }
    // The page's tone pointer stays; the values behind it are the other tone's now.
    m_page.RefreshControls();
    m_page.update();
}

void CFrameDialog::OnCopyTone()
{
    const int nSlot = SelectedSlot();
    if (m_bSplit == 0 || nSlot < 0)
        return;
    const int nOther = 1 - nSlot;
    m_page.SaveToneNames(m_toneNames[nSlot]);
    m_toneNames[nOther] = m_toneNames[nSlot];
    // The page shows the copied tone already, so it is not refreshed.
    ReplaceLiveTone(nSlot, nOther);
}

int CFrameDialog::SelectedSlot() const
{
    const int nTab = m_tab->currentIndex();
    return nTab == kLowerTab || nTab == kUpperTab ? nTab : -1;
}

void CFrameDialog::StoreSplit(int bSplit)
{
    CVelmoraSettings().WriteProfileInt(kSettingSplit, bSplit);
}
