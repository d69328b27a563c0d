/*
 * Turns a dialog template into child widgets of a host. BuildDialog sets the host's font, caption
 * and size, then takes each control in template order: it makes the widget (through a caller's
 * factory or the default makers here), places it by dialog units, records it by number, gathers
 * radio buttons into groups between group starts and chains the focus order. Once every widget
 * exists, FitTexts hands their rectangles and needed text widths to WidenRows, applies the widened
 * rectangles and returns the width the host is then resized to. The CDialogControls accessors look
 * widgets up by number afterwards.
 */
#include "DialogBuilder.h"

#include "RadioGroup.h"
#include "RowWidening.h"
#include "TextRoom.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>

namespace
{
constexpr QSize kIconSize(32, 32); // the icons are 32 x 32 drawings

bool Has(const DialogControl& control, unsigned nFlag)
{
    return (control.m_nStyle & nFlag) != 0;
}

QWidget* MakeBlackPanel(QWidget* pParent)
{
    auto* pPanel = new QFrame(pParent);
    QPalette palette = pPanel->palette();
    palette.setColor(QPalette::Window, Qt::black);
    pPanel->setPalette(palette);
    pPanel->setAutoFillBackground(true);
    return pPanel;
}

QPushButton* MakePushButton(const DialogControl& control, QWidget* pParent)
{
    // An icon button gets no text; only the icon size is set here, not the icon itself.
    auto* pButton = new QPushButton(
        Has(control, DlgStyle::kIcon) ? QString() : QString::fromUtf8(control.m_pszText), pParent);
    // Only the marked default button reacts to Enter, as in the templates' home platform.
    pButton->setAutoDefault(false);
    pButton->setDefault(Has(control, DlgStyle::kDefault));
    if (Has(control, DlgStyle::kIcon))
    {
        pButton->setIconSize(kIconSize);
    }
    return pButton;
}

QWidget* MakeButton(const DialogControl& control, QWidget* pParent)
{
    // A check box or radio button with kPushLike becomes a checkable push button; a plain push
    // button stays uncheckable.
    if (control.m_kind == DlgKind::PushButton || Has(control, DlgStyle::kPushLike))
    {
        QPushButton* pButton = MakePushButton(control, pParent);
        pButton->setCheckable(control.m_kind != DlgKind::PushButton);
        return pButton;
    }
    const QString strText = QString::fromUtf8(control.m_pszText);
    if (control.m_kind == DlgKind::CheckBox)
    {
        return new QCheckBox(strText, pParent);
    }
    // Any kind that reaches here is a radio button; exclusivity is left to the CRadioGroup that
    // BuildDialog attaches.
    auto* pRadio = new QRadioButton(strText, pParent);
    pRadio->setAutoExclusive(false);
    return pRadio;
}

QWidget* MakeSlider(const DialogControl& control, QWidget* pParent)
{
    const bool bVertical = Has(control, DlgStyle::kVertical);
    auto* pSlider = new QSlider(bVertical ? Qt::Vertical : Qt::Horizontal, pParent);
    pSlider->setTickPosition(QSlider::NoTicks);
    // The range is 0..100 for every slider, whatever the template's size.
    pSlider->setRange(0, 100);
    if (bVertical)
    {
        // Position 0 at the top, and the Up key and the wheel move the thumb up (towards 0).
        pSlider->setInvertedAppearance(true);
        pSlider->setInvertedControls(true);
    }
    return pSlider;
}

QWidget* MakeLabel(const DialogControl& control, QWidget* pParent)
{
    auto* pLabel = new QLabel(QString::fromUtf8(control.m_pszText), pParent);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLabel->setWordWrap(true);
    return pLabel;
}

// Makes the builder's widget for a control kind; owner-drawn controls and lines both become a
// black filled frame, so a control that must draw itself needs a factory.
QWidget* MakeDefaultWidget(const DialogControl& control, QWidget* pParent)
{
    switch (control.m_kind)
    {
    case DlgKind::Label:
        return MakeLabel(control, pParent);
    case DlgKind::PushButton:
    case DlgKind::CheckBox:
    case DlgKind::RadioButton:
        return MakeButton(control, pParent);
    case DlgKind::Edit:
        return new QLineEdit(pParent);
    case DlgKind::ComboBox:
    {
        auto* pCombo = new QComboBox(pParent);
        pCombo->setEditable(false);
        return pCombo;
    }
    case DlgKind::Slider:
        return MakeSlider(control, pParent);
    case DlgKind::OwnerDraw:
    case DlgKind::Line:
        return MakeBlackPanel(pParent);
    case DlgKind::Tab:
        return new QTabWidget(pParent);
    case DlgKind::GroupBox:
        return new QGroupBox(QString::fromUtf8(control.m_pszText), pParent);
    }
    return nullptr;
}

// Labels, owner-drawn panels, lines and group boxes get NoFocus and stay out of the tab chain.
bool TakesFocus(DlgKind kind)
{
    return kind != DlgKind::Label && kind != DlgKind::OwnerDraw && kind != DlgKind::Line &&
           kind != DlgKind::GroupBox;
}

// Grows the controls whose texts need more room than the template gives and moves their neighbours
// along (RowWidening.h); returns the host's width.
int FitTexts(const DialogTemplate& tmpl, const std::vector<QWidget*>& widgets, const ControlTexts& texts,
             int nHostWidth)
{
    // The widgets line up index by index with the template's controls, since BuildDialog pushes
    // one widget per control. Extra texts are looked up only for numbered controls.
    std::vector<WidenItem> items;
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        const DialogControl& control = tmpl.m_controls[i];
        const auto found = control.m_nId != kNoId ? texts.find(control.m_nId) : texts.end();
        const QStringList extra = found != texts.end() ? found->second : QStringList();
        items.push_back({widgets[i]->geometry(), TextRoomNeeded(widgets[i], control, extra),
                         control.m_kind == DlgKind::GroupBox, control.m_kind == DlgKind::Line});
    }
    const WidenedLayout layout = WidenRows(items, nHostWidth);
    for (size_t i = 0; i < widgets.size(); ++i)
    {
        widgets[i]->setGeometry(layout.m_rects[i]);
    }
    return layout.m_nWidth;
}

// Geometry in pixels. A combo box's template height includes its dropped list; the closed box
// keeps the height the toolkit wants.
QRect ControlRect(const DialogControl& control, const CDialogUnits& units, const QWidget* pWidget)
{
    // Each edge is mapped through the font's units; with BaseX 7, MapX(10) is (70 + 2) / 4 = 18
    // pixels.
    QRect rect = units.MapRect(control.m_nX, control.m_nY, control.m_nWidth, control.m_nHeight);
    if (control.m_kind == DlgKind::ComboBox)
    {
        // A template height of, say, 100 units spans the dropped list; the closed box takes the
        // smaller of that and its size hint.
        rect.setHeight(std::min(rect.height(), pWidget->sizeHint().height()));
    }
    return rect;
}
} // namespace

// Each typed accessor returns nullptr when the number is absent or when its widget is of another
// type, since ItemAs casts with qobject_cast.
QAbstractButton* CDialogControls::Button(int nId) const
{
    return ItemAs<QAbstractButton>(nId);
}

QSlider* CDialogControls::Slider(int nId) const
{
    return ItemAs<QSlider>(nId);
}

QLineEdit* CDialogControls::Edit(int nId) const
{
    return ItemAs<QLineEdit>(nId);
}

QComboBox* CDialogControls::Combo(int nId) const
{
    return ItemAs<QComboBox>(nId);
}

QLabel* CDialogControls::Label(int nId) const
{
    return ItemAs<QLabel>(nId);
}

CDialogControls BuildDialog(const DialogTemplate& tmpl, QWidget* pHost, const ControlFactories& factories,
                            const ControlTexts& texts)
{
    const QFont font = DialogFont(tmpl.m_nPointSize);
    pHost->setFont(font);
    if (tmpl.m_pszCaption != nullptr)
    {
        pHost->setWindowTitle(QString::fromUtf8(tmpl.m_pszCaption));
    }

    CDialogControls controls;
    // The units come from the same font the host was given, so mapped sizes match the text the
    // widgets draw.
    controls.m_units = CDialogUnits::ForFont(font);
    controls.m_size = QSize(controls.m_units.MapX(tmpl.m_nWidth), controls.m_units.MapY(tmpl.m_nHeight));
    pHost->resize(controls.m_size);

    CRadioGroup* pOpenGroup = nullptr; // the radio group the group start last opened, if any
    QWidget* pLastFocusable = nullptr;
    for (const DialogControl& control : tmpl.m_controls)
    {
        const auto factory = factories.find(control.m_nId);
        // A factory is used only for a numbered control; one registered under kNoId is ignored.
        QWidget* pWidget = factory != factories.end() && control.m_nId != kNoId
                               ? factory->second(control, pHost)
                               : MakeDefaultWidget(control, pHost);
        // Reparented in case the factory made the widget with another parent or none.
        pWidget->setParent(pHost);
        pWidget->setGeometry(ControlRect(control, controls.m_units, pWidget));
        controls.m_widgets.push_back(pWidget);
        if (control.m_nId != kNoId)
        {
            // The object name is the template number in decimal.
            pWidget->setObjectName(QString::number(control.m_nId));
            controls.m_byId.insert(control.m_nId, pWidget);
        }

        // A group start closes the open radio group before this control is looked at, so a radio
        // button with kGroup opens a new group. A non-radio control without kGroup leaves the
        // group open, and the radio buttons after it join the same group.
        if (Has(control, DlgStyle::kGroup))
        {
            pOpenGroup = nullptr;
        }
        if (control.m_kind == DlgKind::RadioButton)
        {
            if (pOpenGroup == nullptr)
            {
                pOpenGroup = new CRadioGroup(pHost);
                controls.m_groups.push_back(pOpenGroup);
            }
            pOpenGroup->AddButton(static_cast<QAbstractButton*>(pWidget));
            controls.m_groupById.insert(control.m_nId, pOpenGroup);
        }

        if (TakesFocus(control.m_kind))
        {
            // kTabStop gives StrongFocus; other focusable controls get ClickFocus and stay
            // chained, but the Tab key passes over them.
            pWidget->setFocusPolicy(Has(control, DlgStyle::kTabStop) ? Qt::StrongFocus : Qt::ClickFocus);
            if (pLastFocusable != nullptr)
            {
                QWidget::setTabOrder(pLastFocusable, pWidget);
            }
            pLastFocusable = pWidget;
        }
        else
        {
            pWidget->setFocusPolicy(Qt::NoFocus);
        }
    }
    // Only the width can change: widening never moves controls vertically or changes heights.
    controls.m_size.setWidth(FitTexts(tmpl, controls.m_widgets, texts, controls.m_size.width()));
    pHost->resize(controls.m_size);
    return controls;
}
