#pragma once

#include "DialogTemplate.h"
#include "DialogUnits.h"

#include <QHash>
#include <QSize>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

class CRadioGroup;
class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;

// Makes the widget of one control in place of the builder's default (e.g. the owner-drawn scope).
using ControlFactory = std::function<QWidget*(const DialogControl& control, QWidget* pParent)>;
using ControlFactories = std::map<int, ControlFactory>;
// Texts a control must show whole besides its template text, by template number: the widest values
// of a value box, the run-time text of a label.
using ControlTexts = std::map<int, QStringList>;

// The widgets a template was turned into, reached by template number. The widgets and radio groups
// are owned by the host widget; this record only points at them and may be copied freely.
class CDialogControls
{
public:
    CDialogControls() = default;

    // The control with template number nId, or nullptr.
    QWidget* Item(int nId) const { return m_byId.value(nId, nullptr); }
    template <class T> T* ItemAs(int nId) const { return qobject_cast<T*>(Item(nId)); }
    QAbstractButton* Button(int nId) const;
    QSlider* Slider(int nId) const;
    QLineEdit* Edit(int nId) const;
    QComboBox* Combo(int nId) const;
    QLabel* Label(int nId) const;

    // The radio group holding button nId, or nullptr.
    CRadioGroup* RadioGroup(int nId) const { return m_groupById.value(nId, nullptr); }
    // Every radio group, in template order.
    const std::vector<CRadioGroup*>& RadioGroups() const { return m_groups; }
    // One widget per control, in template order (labels without a number included).
    const std::vector<QWidget*>& Widgets() const { return m_widgets; }

    CDialogUnits Units() const { return m_units; }
    QSize Size() const { return m_size; } // the client size, pixels: the template's, widened if texts need it

private:
    friend CDialogControls BuildDialog(const DialogTemplate&, QWidget*, const ControlFactories&,
                                       const ControlTexts&);

    QHash<int, QWidget*> m_byId;
    QHash<int, CRadioGroup*> m_groupById;
    std::vector<CRadioGroup*> m_groups;
    std::vector<QWidget*> m_widgets;
    CDialogUnits m_units{0, 0};
    QSize m_size;
};

// Turns the template into child widgets of pHost: sets the host's font (the application font at the
// template's point size), caption and size, places every control at its dialog units scaled by that
// font, chains the tab order in template order and builds the radio groups from the group starts
// (controls that are not radio buttons inside a group are skipped, as the platform's radio exchange
// does). A factory given for a template number makes that control's widget.
// Where a control's text (or a text of `texts`) needs more width than the template gives at the font in
// use, the control grows to the right and the controls to its right in its rows move along only as
// far as they would otherwise overlap (see RowWidening.h); the host widens when they leave it. Where
// every text fits, every position and size is exactly the template's.
CDialogControls BuildDialog(const DialogTemplate& tmpl, QWidget* pHost,
                            const ControlFactories& factories = {}, const ControlTexts& texts = {});
