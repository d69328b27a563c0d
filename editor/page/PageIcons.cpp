#include "VelmoraDialog.h"

#include "ControlMap.h"
#include "VelmoraIcons.h"

#include <QAbstractButton>

namespace
{
constexpr int kFirstWaveIcon = 129; // the icons of waveforms 0..5 are 129..134

struct IconButton
{
    int nButton;
    int nIcon;
};

// The operator connection buttons in group order (m_nAlgorithm 0..4) and their drawings.
constexpr IconButton kConnectionIcons[] = {{1065, 135}, {1068, 137}, {1069, 136}, {1070, 138}, {1075, 141}};
} // namespace

void CVelmoraDialog::SetPageIcons()
{
    // One icon per waveform, shared by the buttons of that waveform in the four operators' groups.
    for (int nWave = 0; nWave < kWaveCount; ++nWave)
    {
        const QIcon icon = VelmoraIcon(kFirstWaveIcon + nWave);
        for (const RadioGroup& group : g_radioGroups)
        {
            if (group.kind == RadioKind::Wave)
            {
                m_controls.Button(group.nButtons[static_cast<size_t>(nWave)])->setIcon(icon);
            }
        }
    }
    for (const IconButton& button : kConnectionIcons)
    {
        m_controls.Button(button.nButton)->setIcon(VelmoraIcon(button.nIcon));
    }
}
