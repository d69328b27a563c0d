/*
 * Maps the tone editor's template control numbers to tone fields and converts between slider
 * positions, edit-box texts and field values. Two constant tables, the slider rows and the radio
 * groups, are searched linearly by the Find functions. ToneField hands back a reference into a
 * CTone, so the page reads and writes the field in place. The conversion functions switch on the
 * row's kind and delegate to the scale functions and the edit-text formatters and parsers; the two
 * tables are the only state.
 */
#include "ControlMap.h"

#include "EditText.h"
#include "ValueScales.h"

#include <limits>

namespace
{
using K = SliderKind;
} // namespace

// A control number of 0 means the row has no such control. Rows keep the page's refresh order, so
// adding a row means changing the array size here and in the header.
const std::array<SliderControl, 26> g_sliderControls = {{
    // slider, edit, button, kind, index, vertical, preview
    {1015, 1016, 0, K::Level, 1, true, true},        {1019, 1020, 0, K::Level, 2, true, true},
    {1030, 1031, 0, K::Level, 3, true, true},        {1017, 1018, 0, K::Freq, 1, true, true},
    {1021, 1022, 0, K::Freq, 2, true, true},         {1032, 1033, 0, K::Freq, 3, true, true},
    {1081, 1082, 0, K::Phase, 1, true, true},        {1083, 1084, 0, K::Phase, 2, true, true},
    {1085, 1086, 0, K::Phase, 3, true, true},        {1007, 0, 0, K::Duty, 0, false, true},
    {1014, 0, 0, K::Duty, 1, false, true},           {1029, 0, 0, K::Duty, 2, false, true},
    {1040, 0, 0, K::Duty, 3, false, true},           {1053, 1054, 0, K::Pitch, 0, true, true},
    {1041, 0, 0, K::AmpEnvelope, 0, true, false},    {1042, 0, 0, K::AmpEnvelope, 1, true, false},
    {1043, 0, 0, K::AmpEnvelope, 2, true, false},    {1044, 0, 0, K::AmpEnvelope, 3, true, false},
    {1056, 0, 0, K::ModEnvelope, 0, true, false},    {1057, 0, 0, K::ModEnvelope, 1, true, false},
    {1058, 0, 0, K::ModEnvelope, 2, true, false},    {1059, 0, 0, K::ModEnvelope, 3, true, false},
    {1067, 1060, 1078, K::ModDepth, 1, true, false}, {1073, 1074, 1079, K::ModDepth, 2, true, false},
    {1045, 0, 0, K::Volume, 0, true, false},         {1064, 0, 1066, K::Pan, 0, false, false},
}};

// Only the first nCount of the eight button slots are used. The rest are zero and are never
// compared, because the search stops at nCount.
const std::array<RadioGroup, 6> g_radioGroups = {{
    {RadioKind::Algorithm, 0, 5, {1065, 1068, 1069, 1070, 1075}, true},
    {RadioKind::Wave, 0, 6, {1001, 1002, 1003, 1004, 1005, 1006}, true},
    {RadioKind::Wave, 1, 6, {1008, 1009, 1010, 1011, 1012, 1013}, true},
    {RadioKind::Wave, 2, 6, {1023, 1024, 1025, 1026, 1027, 1028}, true},
    {RadioKind::Wave, 3, 6, {1034, 1035, 1036, 1037, 1038, 1039}, true},
    {RadioKind::Octave, 0, 8, {1046, 1047, 1048, 1049, 1050, 1051, 1052, 1076}, true},
}};

namespace
{
// Stages 0..2 pick attack, decay and sustain; any other stage, including 3, gives the release
// field.
double& EnvelopeStage(EnvParams& env, int nStage)
{
    switch (nStage)
    {
    case 0:
        return env.m_dAttack;
    case 1:
        return env.m_dDecay;
    case 2:
        return env.m_dSustain;
    default:
        return env.m_dRelease;
    }
}
} // namespace

const SliderControl* FindSliderControl(int nControl)
{
    // Without this check a search for 0 would match the first row whose edit box or button is 0,
    // which is the duty row of 1007.
    if (nControl == 0)
        return nullptr;
    for (const SliderControl& control : g_sliderControls)
    {
        // The slider, the box and the reset button of a row all find the same row. For example,
        // 1060 (a box) and 1078 (a button) both give the Mod1Lv depth row.
        if (control.nSlider == nControl || control.nEdit == nControl || control.nButton == nControl)
            return &control;
    }
    return nullptr;
}

const RadioGroup* FindRadioGroup(int nButton, int& nIndex)
{
    for (const RadioGroup& group : g_radioGroups)
    {
        for (int i = 0; i < group.nCount; ++i)
        {
            if (group.nButtons[static_cast<std::size_t>(i)] == nButton)
            {
                // nIndex is written only on a match; when the result is null the caller's value is
                // left as it was. For example, button 1047 gives the octave group with index 1.
                nIndex = i;
                return &group;
            }
        }
    }
    return nullptr;
}

double& ToneField(CTone& tone, const SliderControl& control)
{
    // For operator kinds, nIndex indexes m_op directly, so those rows must hold 0..3.
    switch (control.kind)
    {
    case K::Level:
        return tone.m_op[control.nIndex].m_dLevel;
    case K::Freq:
        return tone.m_op[control.nIndex].m_dFreq;
    case K::Phase:
        return tone.m_op[control.nIndex].m_dPhase;
    case K::Duty:
        return tone.m_op[control.nIndex].m_dDuty;
    case K::Pitch:
        return tone.m_dPitch;
    case K::AmpEnvelope:
        return EnvelopeStage(tone.m_ampEnv, control.nIndex);
    case K::ModEnvelope:
        return EnvelopeStage(tone.m_modEnv, control.nIndex);
    case K::ModDepth:
        // Index 1 selects m_dMod1Lv; any other index selects m_dMod2Lv.
        return control.nIndex == 1 ? tone.m_dMod1Lv : tone.m_dMod2Lv;
    case K::Volume:
        return tone.m_dVolume;
    case K::Pan:
        break;
    }
    // Pan leaves the switch and lands here, as would any kind not listed above.
    return tone.m_dPan;
}

int& ToneField(CTone& tone, const RadioGroup& group)
{
    switch (group.kind)
    {
    case RadioKind::Algorithm:
        return tone.m_nAlgorithm;
    case RadioKind::Wave:
        return tone.m_op[group.nOperator].m_nWave;
    case RadioKind::Octave:
        break;
    }
    return tone.m_nOctave;
}

int SliderMaximum(const SliderControl& control)
{
    return control.kind == K::Pitch ? kPitchSliderMax : kSliderMax;
}

SliderChange ValueFromSlider(const SliderControl& control, int nPos, bool bFine)
{
    switch (control.kind)
    {
    case K::Level:
    {
        const double d = LevelFromSlider(nPos);
        return {d, FormatEditDouble(d)};
    }
    case K::Freq:
    {
        const double d = FreqFromSlider(nPos, bFine);
        return {d, FormatEditDouble(d)};
    }
    case K::Phase:
    {
        const double q = PhaseFromSlider(nPos);
        // The field is kept in cycles while the box shows degrees: q = 0.25 gives "90.000000".
        return {q, FormatEditDouble(q * 360.0)};
    }
    case K::Pitch:
    {
        const int a = PitchFromSlider(nPos, bFine);
        return {static_cast<double>(a), FormatEditInt(a)};
    }
    case K::ModDepth:
    {
        const double x = ModDepthFromSlider(nPos);
        return {x, FormatEditDouble(x)};
    }
    case K::Duty:
        // Duty and Pan rows have no edit box, so their text stays empty.
        return {DutyFromSlider(nPos), {}};
    case K::Pan:
        return {PanFromSlider(nPos), {}};
    case K::AmpEnvelope:
    case K::ModEnvelope:
    case K::Volume:
        break;
    }
    // The envelope stages and Volume share the generic setting scale and have no box either.
    return {SettingFromSlider(nPos), {}};
}

EditChange ValueFromEditText(const SliderControl& control, std::string_view text)
{
    switch (control.kind)
    {
    case K::Level:
    {
        const double d = ClampLevel(ParseEditDouble(text));
        // The slider position is taken from the clamped value, so the thumb and the stored field
        // agree. For example, "150" becomes 100 and is shown as "100.000000".
        return {d, LevelToSlider(d), FormatEditDouble(d), true};
    }
    case K::Freq:
    {
        const double d = ClampFreq(ParseEditDouble(text));
        return {d, FreqToSlider(d), FormatEditDouble(d), true};
    }
    case K::Phase:
    {
        const double d = ReducePhaseDegrees(ParseEditDouble(text));
        const double q = d / 360.0;
        // "450" reduces to 90 degrees, is stored as 0.25 cycles and is shown as "90.000000".
        return {q, PhaseToSlider(q), FormatEditDouble(d), true};
    }
    case K::Pitch:
    {
        const int a = ClampPitch(ParseEditInt(text));
        return {static_cast<double>(a), PitchToSlider(a), FormatEditInt(a), true};
    }
    case K::ModDepth:
    {
        const double x = ClampModDepth(ParseEditDouble(text));
        // The depth box keeps what the user typed; only the value and the slider follow the clamp.
        return {x, ModDepthToSlider(x), std::string(text), false};
    }
    case K::Duty:
    case K::AmpEnvelope:
    case K::ModEnvelope:
    case K::Volume:
    case K::Pan:
        break;
    }
    // Rows without a box: the number as typed, unclamped.
    const double d = ParseEditDouble(text);
    // The number is used as typed, and the position comes from the same per-kind scale used for
    // reverts.
    return {d, SliderPositionOf(control, d), FormatEditDouble(d), true};
}

std::string EditTextOf(const SliderControl& control, double dField)
{
    switch (control.kind)
    {
    case K::Phase:
        return FormatEditDouble(dField * 360.0);
    case K::Pitch:
        // Truncation goes toward zero, so 12.7 shows "12" and -12.7 shows "-12".
        return FormatEditInt(TruncToInt(dField));
    default:
        return FormatEditDouble(dField);
    }
}

std::array<std::string, 2> EditRangeTexts(const SliderControl& control)
{
    // The ends are those the boxes hold typed values to, found by holding the largest numbers there are.
    constexpr double kHuge = std::numeric_limits<double>::max();
    double dLow = 0.0; // the 0..1 settings, and Phase in cycles
    double dHigh = 1.0;
    switch (control.kind)
    {
    case K::Level:
        // Clamping the largest finite doubles yields each kind's range ends without repeating the
        // limits here.
        dLow = ClampLevel(-kHuge);
        dHigh = ClampLevel(kHuge);
        break;
    case K::Freq:
        dLow = ClampFreq(-kHuge);
        dHigh = ClampFreq(kHuge);
        break;
    case K::Pitch:
        // ClampPitch takes an int, so the int extremes are used instead of doubles.
        dLow = ClampPitch(std::numeric_limits<int>::min());
        dHigh = ClampPitch(std::numeric_limits<int>::max());
        break;
    case K::ModDepth:
        dLow = ClampModDepth(-kHuge);
        dHigh = ClampModDepth(kHuge);
        break;
    default:
        break;
    }
    // The 0..1 default becomes "0.000000" and "1.000000". Phase turns its 0..1 cycles into
    // "0.000000" and "360.000000" through EditTextOf.
    return {EditTextOf(control, dLow), EditTextOf(control, dHigh)};
}

int SliderPositionOf(const SliderControl& control, double dField)
{
    switch (control.kind)
    {
    case K::Level:
        return LevelToSlider(dField);
    case K::Freq:
        return FreqToSlider(dField);
    case K::Phase:
        return PhaseToSlider(dField);
    case K::Pitch:
        return PitchToSlider(TruncToInt(dField));
    case K::Duty:
        return DutyToSlider(dField);
    case K::ModDepth:
        return ModDepthToSlider(dField);
    case K::Pan:
        return PanToSlider(dField);
    case K::AmpEnvelope:
    case K::ModEnvelope:
    case K::Volume:
        break;
    }
    // Envelope stages and Volume use the same generic setting scale here as in ValueFromSlider.
    return SettingToSlider(dField);
}

int RadioValueFromIndex(const RadioGroup& group, int nIndex)
{
    // Only the octave group maps its index through a function (the header gives 6 - index, so
    // index 7 is octave -1); every other group stores the button index itself.
    return group.kind == RadioKind::Octave ? OctaveFromIndex(nIndex) : nIndex;
}

int RadioIndexFromValue(const RadioGroup& group, int nValue)
{
    return group.kind == RadioKind::Octave ? OctaveToIndex(nValue) : nValue;
}
