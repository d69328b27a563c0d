#include "VelmoraDialog.h"

#include "ControlMap.h"
#include "EngineThreads.h"
#include "KeyPlayHost.h"
#include "LiveTones.h"
#include "LoadList.h"
#include "RadioGroup.h"
#include "ScopeWnd.h"
#include "TonePreviewEvent.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSlider>

namespace
{
constexpr int kLoadList = 1061;
constexpr int kSaveName = 1063;
constexpr int kScope = 1055;
constexpr int kKeyModeType = 0; // radio 1064 of the host: keys go to the focused control
constexpr int kKeyModePlay = 1; // radio 1072 of the host: keys play notes

// The thirteen edit boxes whose focus switches keyboard play off while they hold it.
constexpr int kEditBoxes[] = {1016, 1018, 1020, 1022, 1031, 1033, 1054, 1060, 1063, 1074, 1082, 1084, 1086};

// The widest texts of every value box: the builder makes each box wide enough to show them whole.
ControlTexts ValueBoxTexts()
{
    ControlTexts texts;
    for (const SliderControl& control : g_sliderControls)
    {
        if (control.nEdit != 0)
        {
            for (const std::string& strText : EditRangeTexts(control))
            {
                texts[control.nEdit].append(QString::fromStdString(strText));
            }
        }
    }
    return texts;
}
} // namespace

CVelmoraDialog::CVelmoraDialog(CKeyPlayHost* pFrame, SoundDeviceFactory deviceFactory)
    : m_pFrame(pFrame), m_pTone(&g_tones[0]), m_deviceFactory(std::move(deviceFactory))
{
}

CVelmoraDialog::~CVelmoraDialog()
{
    // A page destroyed without its cancel still must not leave threads running on its engine block.
    if (m_bEngineRunning)
    {
        StopEngineThreads(m_engineParams);
    }
}

void CVelmoraDialog::SetDeviceFactory(SoundDeviceFactory deviceFactory)
{
    m_deviceFactory = std::move(deviceFactory);
}

void CVelmoraDialog::RestartEngineThreads()
{
    if (!m_bEngineRunning)
        return;
    StopEngineThreads(m_engineParams);
    StartEngineThreads(m_engineParams, m_renderContext, m_deviceFactory);
}

void CVelmoraDialog::Create(QWidget* pParent)
{
    setParent(pParent);
    const ControlFactories factories = {
        {kScope,
         [this](const DialogControl&, QWidget* pScopeParent)
         {
             m_pScope = new CScopeWnd(pScopeParent);
             return m_pScope;
         }},
        {kLoadList, [](const DialogControl&, QWidget* pListParent) { return new CLoadList(pListParent); }}};
    m_controls = BuildDialog(g_dlgTemplate139, this, factories, ValueBoxTexts());
    m_pLoadList = m_controls.Combo(kLoadList);
    m_pSaveName = m_controls.Edit(kSaveName);
    ConnectControls();
    OnInitDialog();
}

void CVelmoraDialog::OnInitDialog()
{
    // Typing in the Load list only selects entries; an input method would swallow the keys.
    m_bImcSaved = m_pLoadList->testAttribute(Qt::WA_InputMethodEnabled);
    m_pLoadList->setAttribute(Qt::WA_InputMethodEnabled, false);
    SetPageIcons();
    SetKeyPlay(true);
    RefreshControls();
    StartEngineThreads(m_engineParams, m_renderContext, m_deviceFactory);
    m_bEngineRunning = true;
    m_keyboardHook.Install();
}

void CVelmoraDialog::OnOK()
{
    const int nFocused = FocusedControl();
    const SliderControl* pControl = FindSliderControl(nFocused);
    if (pControl != nullptr && pControl->nEdit == nFocused)
    {
        if (pControl->kind == SliderKind::ModDepth)
        {
            ApplyModDepthEdit(pControl->nIndex, pControl->nEdit, pControl->nSlider);
        }
        else
        {
            ApplyEdit(nFocused);
        }
    }
    else if (nFocused == kSaveName)
    {
        OnSave();
    }
    SetKeyPlay(true);
}

void CVelmoraDialog::OnCancel()
{
    m_pLoadList->setAttribute(Qt::WA_InputMethodEnabled, m_bImcSaved);
    m_keyboardHook.Remove();
    if (m_bEngineRunning)
    {
        StopEngineThreads(m_engineParams);
        m_bEngineRunning = false;
    }
    hide();
}

bool CVelmoraDialog::event(QEvent* pEvent)
{
    if (pEvent->type() == WM_TONE_PREVIEW)
    {
        OnTonePreview();
        return true;
    }
    return QWidget::event(pEvent);
}

void CVelmoraDialog::OnTonePreview()
{
    CTone tone;
    {
        std::lock_guard<std::mutex> lock(g_toneLock);
        tone = *m_pTone;
    }
    RenderScopePreview(tone, m_pScope->m_pSamples);
    m_pScope->repaint();
}

void CVelmoraDialog::SaveToneNames(ToneNames& names) const
{
    names.m_strLoadName.clear();
    if (m_pLoadList->currentIndex() >= 0)
    {
        names.m_strLoadName = m_pLoadList->currentText();
    }
    names.m_strSaveName = m_pSaveName->text();
}

void CVelmoraDialog::RestoreToneNames(const ToneNames& names)
{
    m_pLoadList->clear();
    if (!names.m_strLoadName.isEmpty())
    {
        m_pLoadList->addItem(names.m_strLoadName);
        m_pLoadList->setCurrentIndex(0);
    }
    m_pSaveName->setText(names.m_strSaveName);
}

void CVelmoraDialog::SetKeyPlay(bool bOn)
{
    m_pFrame->m_bKeyPlay = bOn ? 1 : 0;
    int nIndex = bOn ? kKeyModePlay : kKeyModeType;
    m_pFrame->ExchangeKeyMode(false, nIndex);
    if (m_pFrame->m_bKeyPlay != 0)
    {
        m_pFrame->FocusKeyPlayButton();
    }
}

int CVelmoraDialog::FocusedControl() const
{
    const QWidget* pFocus = QApplication::focusWidget();
    if (pFocus == nullptr || !isAncestorOf(pFocus))
    {
        return 0;
    }
    // A control made of several widgets (a combo box's parts) answers for its own parts.
    for (const QWidget* pWidget = pFocus; pWidget != this; pWidget = pWidget->parentWidget())
    {
        bool bNumbered = false;
        const int nId = pWidget->objectName().toInt(&bNumbered);
        if (bNumbered && m_controls.Item(nId) == pWidget)
        {
            return nId;
        }
    }
    return 0;
}

void CVelmoraDialog::keyPressEvent(QKeyEvent* pEvent)
{
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)
    {
        OnOK();
        pEvent->accept();
        return;
    }
    QWidget::keyPressEvent(pEvent);
}

bool CVelmoraDialog::eventFilter(QObject* pWatched, QEvent* pEvent)
{
    if (pEvent->type() == QEvent::FocusIn)
    {
        SetKeyPlay(false);
    }
    else if (pEvent->type() == QEvent::FocusOut &&
             LeavesTheBoxes(static_cast<QFocusEvent*>(pEvent)->reason()))
    {
        SetKeyPlay(true);
    }
    return QWidget::eventFilter(pWatched, pEvent);
}

bool CVelmoraDialog::LeavesTheBoxes(Qt::FocusReason reason) const
{
    // A context menu or a dropped list takes the focus only for a while and gives it back to the box,
    // so keyboard play stays off meanwhile. Another window (a message box, another program) does not:
    // the box has lost the focus as with any other control, and keyboard play comes back on, with the
    // play radio as the control that has the focus when the window is active again.
    if (reason == Qt::PopupFocusReason)
    {
        return false;
    }
    // The focus moving on to another edit box: that box's own focus turns keyboard play off, and
    // moving the focus to the play radio now would take it away from the box the user chose.
    const QWidget* pNext = QApplication::focusWidget();
    for (const int nEdit : kEditBoxes)
    {
        if (pNext != nullptr && pNext == m_controls.Item(nEdit))
        {
            return false;
        }
    }
    return true;
}

void CVelmoraDialog::ConnectControls()
{
    for (const int nEdit : kEditBoxes)
    {
        m_controls.Edit(nEdit)->installEventFilter(this);
    }
    for (const SliderControl& control : g_sliderControls)
    {
        // Only the user's moves come as actions; positions set by the page itself send nothing.
        connect(SliderOf(control), &QSlider::actionTriggered, this,
                [this, &control] { OnSliderAction(control); });
    }
    for (const RadioGroup& group : g_radioGroups)
    {
        connect(m_controls.RadioGroup(group.nButtons[0]), &CRadioGroup::Clicked, this,
                [this, &group](int nIndex) { OnRadioClicked(group, nIndex); });
    }
    connect(m_controls.Button(1066), &QAbstractButton::clicked, this, &CVelmoraDialog::OnCenter);
    connect(m_controls.Button(1078), &QAbstractButton::clicked, this, &CVelmoraDialog::OnClearMod1Lv);
    connect(m_controls.Button(1079), &QAbstractButton::clicked, this, &CVelmoraDialog::OnClearMod2Lv);
    ConnectLibraryRow();
}
