/*
 * Keeps the editor page's sliders, value boxes and radio groups in step with the edited tone, in
 * both directions. A user's slider move goes through OnSliderAction, a committed box through
 * ApplyEdit or ApplyModDepthEdit, and a radio click through OnRadioClicked; each turns the
 * control's position or text into a field value and stores it in the tone under g_toneLock. Most
 * of these paths then post a preview request. RefreshControls goes the other way, writing every
 * stored field back into its control, and each box is refreshed through RevertEdit, the same path
 * a typed value takes.
 */
#include "VelmoraDialog.h"

#include "ControlMap.h"
#include "EditText.h"
#include "LiveTones.h"
#include "RadioGroup.h"
#include "TonePreviewEvent.h"
#include "ValueScales.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSlider>
#include <mutex>

namespace
{
constexpr int kPanSlider = 1064;

std::string TextOf(const QLineEdit* pEdit)
{
    return pEdit->text().toStdString();
}

void SetText(QLineEdit* pEdit, const std::string& strText)
{
    pEdit->setText(QString::fromStdString(strText));
    // Show the start of the number when the box is too narrow for all of it.
    pEdit->setCursorPosition(0);
}

// Alt held at the time of the notification: the Freq and Pitch sliders then move without snapping.
// Many Linux window managers take Alt with a mouse drag to move the window, so there Ctrl does the
// same.
bool FineAdjust()
{
#ifdef Q_OS_WIN
    constexpr Qt::KeyboardModifiers kFineModifiers = Qt::AltModifier;
#else
    constexpr Qt::KeyboardModifiers kFineModifiers = Qt::AltModifier | Qt::ControlModifier;
#endif
    // Either modifier is enough: the mask test is non-zero when any of its bits is held.
    return (QGuiApplication::keyboardModifiers() & kFineModifiers) != 0;
}
} // namespace

QSlider* CVelmoraDialog::SliderOf(const SliderControl& control) const
{
    return m_controls.Slider(control.nSlider);
}

QLineEdit* CVelmoraDialog::EditOf(int nEdit) const
{
    return m_controls.Edit(nEdit);
}

void CVelmoraDialog::StoreField(const SliderControl& control, double dValue)
{
    // The page copies the tone under the same lock to render its preview, so a field is never
    // written halfway through that copy.
    const std::lock_guard<std::mutex> lock(g_toneLock);
    ToneField(*m_pTone, control) = dValue;
}

void CVelmoraDialog::RequestPreview()
{
    // Only posts the request; OnTonePreview renders later from the event loop, and each call
    // queues its own event.
    QCoreApplication::postEvent(this, new QEvent(WM_TONE_PREVIEW));
}

void CVelmoraDialog::OnSliderAction(const SliderControl& control)
{
    // The slider has taken the new position; its value follows after this notification.
    const SliderChange change = ValueFromSlider(control, SliderOf(control)->sliderPosition(), FineAdjust());
    // A control with nEdit 0 has a slider only, so there is no box text to set.
    if (control.nEdit != 0)
    {
        SetText(EditOf(control.nEdit), change.strText);
    }
    StoreField(control, change.dValue);
    if (control.bPreview)
    {
        RequestPreview();
    }
}

void CVelmoraDialog::ApplyEdit(int nEdit)
{
    const SliderControl* pControl = FindSliderControl(nEdit);
    // Only the control's own value box is handled here; mod-depth boxes take ApplyModDepthEdit,
    // which stores into a different field.
    if (pControl == nullptr || pControl->nEdit != nEdit || pControl->kind == SliderKind::ModDepth)
    {
        return;
    }
    QLineEdit* pEdit = EditOf(nEdit);
    const EditChange change = ValueFromEditText(*pControl, TextOf(pEdit));
    // The box gets the normalised text back, and setValue moves the slider without an
    // actionTriggered signal, so OnSliderAction does not run again.
    SetText(pEdit, change.strText);
    SliderOf(*pControl)->setValue(change.nPos);
    StoreField(*pControl, change.dValue);
    RequestPreview();
}

void CVelmoraDialog::ApplyModDepthEdit(int nSelector, int nEdit, int nSlider)
{
    const SliderControl* pControl = FindSliderControl(nSlider);
    if (pControl == nullptr || pControl->kind != SliderKind::ModDepth || EditOf(nEdit) == nullptr)
    {
        return;
    }
    const EditChange change = ValueFromEditText(*pControl, TextOf(EditOf(nEdit)));
    // Unlike ApplyEdit, this leaves the box text as typed and posts no preview request.
    m_controls.Slider(nSlider)->setValue(change.nPos);
    const std::lock_guard<std::mutex> lock(g_toneLock);
    // Selector 1 writes m_dMod1Lv and 2 writes m_dMod2Lv; any other selector only moves the
    // slider.
    if (nSelector == 1)
    {
        m_pTone->m_dMod1Lv = change.dValue;
    }
    else if (nSelector == 2)
    {
        m_pTone->m_dMod2Lv = change.dValue;
    }
}

void CVelmoraDialog::RevertEdit(int nEdit)
{
    const SliderControl* pControl = FindSliderControl(nEdit);
    if (pControl == nullptr || pControl->nEdit != nEdit)
    {
        return;
    }
    // The stored value is written as text and then applied as if typed, which brings the slider
    // and the field into line with it.
    SetText(EditOf(nEdit), EditTextOf(*pControl, ToneField(*m_pTone, *pControl)));
    if (pControl->kind == SliderKind::ModDepth)
    {
        // For a mod-depth control, nIndex serves as the selector.
        ApplyModDepthEdit(pControl->nIndex, nEdit, pControl->nSlider);
    }
    else
    {
        ApplyEdit(nEdit);
    }
}

void CVelmoraDialog::ClearModDepth(int nSelector, int nEdit, int nSlider)
{
    // The box shows zero, which is then applied like a typed entry.
    SetText(EditOf(nEdit), FormatEditDouble(0.0));
    ApplyModDepthEdit(nSelector, nEdit, nSlider);
}

void CVelmoraDialog::OnClearMod1Lv()
{
    ClearModDepth(1, 1060, 1067);
}

void CVelmoraDialog::OnClearMod2Lv()
{
    ClearModDepth(2, 1074, 1073);
}

void CVelmoraDialog::OnCenter()
{
    const SliderControl* pPan = FindSliderControl(kPanSlider);
    SliderOf(*pPan)->setValue(kSliderMax / 2);
    StoreField(*pPan, 0.0);
}

void CVelmoraDialog::OnRadioClicked(const RadioGroup& group, int nIndex)
{
    {
        const std::lock_guard<std::mutex> lock(g_toneLock);
        // The inner block releases the lock before the preview is requested.
        ToneField(*m_pTone, group) = RadioValueFromIndex(group, nIndex);
    }
    if (group.bPreview)
    {
        RequestPreview();
    }
}

void CVelmoraDialog::WriteRadioGroup(const RadioGroup& group)
{
    // A radio group is found through the id of its first button.
    m_controls.RadioGroup(group.nButtons[0])
        ->SetSelectedIndex(RadioIndexFromValue(group, ToneField(*m_pTone, group)));
}

void CVelmoraDialog::RefreshSlider(const SliderControl& control)
{
    QSlider* pSlider = SliderOf(control);
    // The range is set first because setValue clamps to the slider's current range.
    pSlider->setRange(0, SliderMaximum(control));
    if (control.nEdit != 0)
    {
        RevertEdit(control.nEdit);
    }
    else
    {
        pSlider->setValue(SliderPositionOf(control, ToneField(*m_pTone, control)));
    }
}

void CVelmoraDialog::RefreshControls()
{
    // The algorithm group, then the wave groups Main..Mod3.
    for (const RadioGroup& group : g_radioGroups)
    {
        // Octave groups are skipped here and written inside the slider loop, just before the Pitch
        // row.
        if (group.kind != RadioKind::Octave)
        {
            WriteRadioGroup(group);
        }
    }
    // The slider rows in their refresh order, with the octave group between the duties and Pitch.
    for (const SliderControl& control : g_sliderControls)
    {
        if (control.kind == SliderKind::Pitch)
        {
            for (const RadioGroup& group : g_radioGroups)
            {
                if (group.kind == RadioKind::Octave)
                {
                    WriteRadioGroup(group);
                }
            }
        }
        RefreshSlider(control);
    }
}
