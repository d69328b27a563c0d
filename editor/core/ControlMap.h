#pragma once

#include <array>
#include <string>
#include <string_view>

#include "Tone.h"

// The tone editor's parameter controls as data: which slider, edit box and button edit which field
// of the tone, on which scale, and whether a change asks for a new scope preview. Controls are named
// by their numbers in the editor page's template. The operations below do the value work of a row, so
// the page only moves widgets: on a slider move it stores ValueFromSlider's value and shows its text;
// on applying a box it stores ValueFromEditText's value, moves the slider and, if asked, rewrites the
// box; a revert writes EditTextOf the stored field into the box and applies it.

enum class SliderKind
{
    Level,       // m_op[nIndex].m_dLevel, 0..100
    Freq,        // m_op[nIndex].m_dFreq, 1/16..16
    Phase,       // m_op[nIndex].m_dPhase in cycles; the box shows degrees
    Duty,        // m_op[nIndex].m_dDuty, 0..1
    Pitch,       // m_dPitch in cents, -600..600; slider 0..1200, box "%d"
    AmpEnvelope, // m_ampEnv stage nIndex (0 attack, 1 decay, 2 sustain, 3 release)
    ModEnvelope, // m_modEnv stage nIndex
    ModDepth,    // m_dMod1Lv (nIndex 1) or m_dMod2Lv (nIndex 2), -1..+1
    Volume,      // m_dVolume, 0..1
    Pan,         // m_dPan, -1..+1
};

struct SliderControl
{
    int nSlider; // template number of the slider
    int nEdit;   // its edit box, 0 when it has none
    int nButton; // its reset button ("0" of a depth, "Center" of Panpot), 0 when none
    SliderKind kind;
    int nIndex;     // operator 0..3, envelope stage 0..3 or depth selector 1..2, as the kind says
    bool bVertical; // vertical sliders have position 0 at the top
    bool bPreview;  // a change of this row asks for a new scope preview
};

// Every slider row, in the order the page refreshes them: Levels, Freqs and Phases of Mod1..Mod3,
// duties of Main..Mod3, (the octave group comes here,) Pitch, amplitude then modulation envelope,
// Mod1Lv, Mod2Lv, Volume, Panpot.
extern const std::array<SliderControl, 26> g_sliderControls;

enum class RadioKind
{
    Algorithm, // m_nAlgorithm = index
    Wave,      // m_op[nOperator].m_nWave = index
    Octave,    // m_nOctave = 6 - index ("High" 6 .. "Low" -1)
};

struct RadioGroup
{
    RadioKind kind;
    int nOperator;               // Wave groups: 0 Main .. 3 Mod3
    int nCount;                  // buttons in the group
    std::array<int, 8> nButtons; // template numbers in group order; the index of a button is its place
    bool bPreview;               // a click asks for a new scope preview (every group does)
};

// The algorithm group, the four wave groups (Main..Mod3) and the octave group.
extern const std::array<RadioGroup, 6> g_radioGroups;

// The row that owns the control (its slider, edit box or reset button), or null.
const SliderControl* FindSliderControl(int nControl);
// The group of a radio button, or null; nIndex receives the button's index in its group.
const RadioGroup* FindRadioGroup(int nButton, int& nIndex);

double& ToneField(CTone& tone, const SliderControl& control);
int& ToneField(CTone& tone, const RadioGroup& group);

// Upper end of the slider's range (the lower end is 0): 1200 for Pitch, else 10000.
int SliderMaximum(const SliderControl& control);

// A slider moved to nPos: the value for the tone field and the text for the row's box (empty when
// the row has none). bFine (Alt held) turns the snapping of Freq and Pitch off. The thumb stays
// where it was put, also when the value snapped.
struct SliderChange
{
    double dValue;
    std::string strText;
};
SliderChange ValueFromSlider(const SliderControl& control, int nPos, bool bFine);

// The row's box was applied with `text`: the parsed value held to the row's range (Phase reduced
// into 0..360 degrees and stored in cycles; Pitch a whole number of cents), the slider position for
// it, and the box's new text. bRewriteText is false for the depth boxes, which keep the typed text.
struct EditChange
{
    double dValue;
    int nPos;
    std::string strText;
    bool bRewriteText;
};
EditChange ValueFromEditText(const SliderControl& control, std::string_view text);

// The text a box shows for the stored field: "%f" (Phase in degrees), Pitch "%d" of the field
// truncated toward zero. Applying it normalises the field to what the box can show.
std::string EditTextOf(const SliderControl& control, double dField);

// The texts the row's box shows for the two ends of its field's range (Level 0 and 100, Freq 1/16
// and 16, Phase 0 and 360 degrees, Pitch -600 and +600, depths -1 and +1): every value in between
// has no more characters than the wider of them, so a box wide enough for both shows any value
// whole. Rows without a box give their range's texts all the same.
std::array<std::string, 2> EditRangeTexts(const SliderControl& control);

// The slider position that shows the stored field.
int SliderPositionOf(const SliderControl& control, double dField);

// Radio group index <-> field value. An index outside 0..nCount-1 means no button is selected.
int RadioValueFromIndex(const RadioGroup& group, int nIndex);
int RadioIndexFromValue(const RadioGroup& group, int nValue);
