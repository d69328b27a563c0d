#include "FrameDialog.h"

#include "DeviceStatus.h"
#include "Globals.h"
#include "InfoLine.h"
#include "LiveTones.h"
#include "RadioGroup.h"
#include "TabPane.h"
#include "VelmoraIcons.h"
#include "VelmoraSettings.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTabBar>

#include <cstdio>

namespace
{
constexpr int kTabControl = 1004;
constexpr int kSplitButton = 1005;
constexpr int kSwapButton = 1003;
constexpr int kCopyButton = 1006;
constexpr int kSettingButton = 1066;
constexpr int kKeyModeType = 1064; // keys go to the focused control
constexpr int kKeyModePlay = 1072; // keys play notes
constexpr int kTypeIcon = 139;     // a letter A
constexpr int kPlayIcon = 140;     // piano keys
constexpr int kKeyPlayIndex = 1;   // index of 1072 in the radio pair
} // namespace

CFrameDialog::CFrameDialog(SoundDeviceFactory deviceFactory) : m_page(this, std::move(deviceFactory))
{
    // A modal frame with caption, system menu and close box; no minimise or maximise box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    const ControlFactories factories = {{kTabControl, [this](const DialogControl&, QWidget* pParent)
                                         {
                                             m_pTabPane = new CTabPane(pParent);
                                             return static_cast<QWidget*>(m_pTabPane);
                                         }}};
    // The information line is built wide enough for the line it will show.
    const ControlTexts texts = {{kInfoLine, {ComposeInfoLine(g_nPolyphony, g_nSampleRate, g_nThreads)}}};
    m_controls = BuildDialog(g_dlgTemplate130, this, factories, texts);
    setFixedSize(m_controls.Size());
    m_tab = m_pTabPane->TabBar();
    m_btnSplit = m_controls.Button(kSplitButton);
    m_btnSwap = m_controls.Button(kSwapButton);
    m_btnCopy = m_controls.Button(kCopyButton);
    ListenToDevice();
    OnInitDialog();
    ConnectControls();
}

CFrameDialog::~CFrameDialog()
{
    SetDeviceProblemListener({});
}

void CFrameDialog::RefreshInfoLine()
{
    QLabel* pLabel = m_controls.Label(kInfoLine);
    QString strProblem = CurrentProblemLine();
    // Sound comes first; without a sound problem, why there is no MIDI input.
    if (strProblem.isEmpty() && !m_page.MidiProblem().empty())
        strProblem = QStringLiteral("No MIDI input: ") + QString::fromStdString(m_page.MidiProblem());
    // The problem takes one line of the label; the whole of it is in the tooltip.
    const QString strShown = pLabel->fontMetrics().elidedText(strProblem, Qt::ElideRight, pLabel->width());
    pLabel->setText(ComposeInfoText(g_nPolyphony, g_nSampleRate, g_nThreads, strShown));
    pLabel->setToolTip(strProblem);
}

void CFrameDialog::RestartEngine()
{
    m_page.RestartEngineThreads();
    RefreshInfoLine();
}

void CFrameDialog::ListenToDevice()
{
    // The device layer reports from its own threads; the line is shown, and said on stderr, from the
    // user-interface thread.
    QPointer<CFrameDialog> pThis(this);
    SetDeviceProblemListener(
        [pThis](const std::string&)
        {
            QMetaObject::invokeMethod(
                pThis.data(),
                [pThis]
                {
                    if (!pThis)
                        return;
                    pThis->RefreshInfoLine();
                    const QString strProblem = CurrentProblemLine();
                    if (!strProblem.isEmpty())
                        std::fprintf(stderr, "velmora: %s\n", strProblem.toLocal8Bit().constData());
                },
                Qt::QueuedConnection);
        });
}

void CFrameDialog::OnInitDialog()
{
    setWindowIcon(VelmoraAppIcon());
    m_controls.Button(kKeyModeType)->setIcon(VelmoraIcon(kTypeIcon));
    m_controls.Button(kKeyModePlay)->setIcon(VelmoraIcon(kPlayIcon));

    m_tab->insertTab(0, QStringLiteral("All"));
    m_pTabPane->UpdateLayout();
    m_nShownTab = 0;
    m_bSplit = 0;
    m_page.m_pTone = &g_tones[0];
    // The page turns keyboard play on (radio 1072, with the focus) and starts the engine threads.
    m_page.Create(m_pTabPane->Body());
    PlacePage();
    // After the engine threads have opened the device: the rate is the one it plays.
    RefreshInfoLine();

    if (CVelmoraSettings().GetProfileInt(kSettingSplit, 0) != 0)
    {
        m_btnSplit->setChecked(true);
        ApplySplit();
    }
    else
    {
        UpdateCopyButton();
    }
    m_page.show();
}

void CFrameDialog::PlacePage()
{
    // A page that had to widen for its texts widens the tab control and the window along with it.
    const int nMore = m_page.Controls().Size().width() - m_pTabPane->DisplayRect().width();
    if (nMore > 0)
    {
        m_pTabPane->resize(m_pTabPane->width() + nMore, m_pTabPane->height());
        m_pTabPane->UpdateLayout(); // a hidden pane gets its resize event only when shown
        setFixedSize(width() + nMore, height());
    }
    m_page.setGeometry(m_pTabPane->DisplayRect());
}

void CFrameDialog::ConnectControls()
{
    connect(m_btnSplit, &QAbstractButton::clicked, this, &CFrameDialog::ApplySplit);
    connect(m_btnSwap, &QAbstractButton::clicked, this, &CFrameDialog::OnSwapTones);
    connect(m_btnCopy, &QAbstractButton::clicked, this, &CFrameDialog::OnCopyTone);
    connect(m_controls.Button(kSettingButton), &QAbstractButton::clicked, this, &CFrameDialog::OnSetting);
    connect(m_controls.RadioGroup(kKeyModeType), &CRadioGroup::Clicked, this,
            &CFrameDialog::OnKeyModeClicked);
    connect(m_tab, &QTabBar::currentChanged, this, &CFrameDialog::OnTabBarChanged);
}

bool CFrameDialog::ExchangeKeyMode(bool bSave, int& nIndex)
{
    CRadioGroup* pGroup = m_controls.RadioGroup(kKeyModeType);
    if (bSave)
        nIndex = pGroup->SelectedIndex();
    else
        pGroup->SetSelectedIndex(nIndex);
    return true;
}

void CFrameDialog::FocusKeyPlayButton()
{
    m_controls.Button(kKeyModePlay)->setFocus(Qt::OtherFocusReason);
}

void CFrameDialog::OnKeyModeClicked()
{
    int nIndex = -1;
    ExchangeKeyMode(true, nIndex);
    m_bKeyPlay = nIndex == kKeyPlayIndex ? 1 : 0;
}

void CFrameDialog::OnSetting()
{
    if (m_settingHandler)
        m_settingHandler();
}

void CFrameDialog::SetSettingHandler(std::function<void()> settingHandler)
{
    m_settingHandler = std::move(settingHandler);
}

void CFrameDialog::OnOK()
{
    m_page.OnOK();
}

void CFrameDialog::OnCancel()
{
    m_page.OnCancel();
    QDialog::reject();
}

void CFrameDialog::PostCancel()
{
    QMetaObject::invokeMethod(this, &CFrameDialog::OnCancel, Qt::QueuedConnection);
}

void CFrameDialog::accept()
{
    OnOK();
}

void CFrameDialog::reject()
{
    OnCancel();
}

void CFrameDialog::keyPressEvent(QKeyEvent* pEvent)
{
    switch (pEvent->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OnOK();
        pEvent->accept();
        return;
    case Qt::Key_Escape:
        // Escape closes nothing here; QDialog would reject.
        pEvent->accept();
        return;
    default:
        QDialog::keyPressEvent(pEvent);
    }
}
