/*
 * Lays out tone-file bytes field by field in little-endian order, without using the program's own
 * writer. It also makes tones to feed both that builder and the code under test: one fixed tone
 * whose fields are set apart, and random ones drawn from awkward reals. ToneFieldBits flattens a
 * tone into named bit patterns in one fixed order, and ExpectSameTone compares two tones through
 * it so that each differing field is named.
 */
#include "TestToneFile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace
{
// Two's-complement bits, low byte first: -1 gives FF FF FF FF and 3 gives 03 00 00 00.
void PutInt(std::vector<std::uint8_t>& bytes, int n)
{
    const auto u = static_cast<std::uint32_t>(n);
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu));
}

// The double's raw bits, low byte first, so 1.0 (0x3FF0000000000000) gives 00 00 00 00 00 00 F0
// 3F.
void PutReal(std::vector<std::uint8_t>& bytes, double d)
{
    const auto u = std::bit_cast<std::uint64_t>(d);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<std::uint8_t>((u >> (8 * i)) & 0xFFu));
}

void PutEnvelope(std::vector<std::uint8_t>& bytes, const EnvParams& env)
{
    PutReal(bytes, env.m_dAttack);
    PutReal(bytes, env.m_dDecay);
    PutReal(bytes, env.m_dSustain);
    PutReal(bytes, env.m_dRelease);
}

double RandomReal(std::mt19937_64& random)
{
    static const double kAwkward[] = {
        -0.0,
        std::numeric_limits<double>::denorm_min(),
        -std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(),
        std::numeric_limits<double>::max(),
        std::numeric_limits<double>::lowest(),
        std::nextafter(1.0, 2.0),
        0.1,
        1.0 / 3.0,
        -600.0,
    };
    // Draws one of four ways: 0 picks an awkward value, 1 a uniform real in [-1, 1), and 2 or 3
    // raw random bits, so half the draws cover the whole range of finite doubles.
    const std::uint64_t nChoice = random() % 4;
    if (nChoice == 0)
        return kAwkward[random() % std::size(kAwkward)];
    if (nChoice == 1)
        return std::uniform_real_distribution<double>(-1.0, 1.0)(random);
    for (;;)
    {
        // Bits whose exponent is all ones are infinite or NaN and are drawn again; about one draw
        // in 2048 is rejected.
        const double d = std::bit_cast<double>(random());
        if (std::isfinite(d))
            return d;
    }
}

void FillEnvelope(EnvParams& env, double dBase)
{
    // The offsets keep the four fields apart: a base of 0.5 gives 0.51, 0.52, 0.53 and 0.54.
    env.m_dAttack = dBase + 0.01;
    env.m_dDecay = dBase + 0.02;
    env.m_dSustain = dBase + 0.03;
    env.m_dRelease = dBase + 0.04;
}
} // namespace

// Layout 3 takes 1 + 4 + 4 + 8 + 8 + 8 = 33 bytes before the operators, 36 per operator, 64 for
// the two envelopes and 16 for the two modulation levels: 113 bytes plus 36 per operator.
std::vector<std::uint8_t> BuildToneFile(int nVersionByte, int nLayout, const CTone& tone)
{
    // The version byte is set apart from the layout, so a test can pair any version byte with any
    // field layout; values above 255 keep only their low byte.
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(nVersionByte)};
    PutInt(bytes, tone.m_nAlgorithm);
    PutInt(bytes, tone.m_nOctave);
    PutReal(bytes, tone.m_dPitch);
    PutReal(bytes, tone.m_dVolume);
    if (nLayout >= 3)
        PutReal(bytes, tone.m_dPan);
    for (const ToneOperator& op : tone.m_op)
    {
        PutInt(bytes, op.m_nWave);
        PutReal(bytes, op.m_dFreq);
        PutReal(bytes, op.m_dLevel);
        // The operator phase is missing only from layout 0.
        if (nLayout >= 1)
            PutReal(bytes, op.m_dPhase);
        PutReal(bytes, op.m_dDuty);
    }
    PutEnvelope(bytes, tone.m_ampEnv);
    PutEnvelope(bytes, tone.m_modEnv);
    PutReal(bytes, tone.m_dMod1Lv);
    // m_dMod2Lv is present from layout 2 on.
    if (nLayout >= 2)
        PutReal(bytes, tone.m_dMod2Lv);
    return bytes;
}

CTone DistinctTone()
{
    CTone tone;
    tone.m_nAlgorithm = 3;
    tone.m_nOctave = -1;
    tone.m_dPitch = -123.0;
    tone.m_dVolume = 0.625;
    tone.m_dPan = -0.375;
    // For k = 1 the operator gets wave 4, freq 3.0, level 11.5, phase 0.25 and duty 0.1875.
    for (int k = 0; k < kOperatorCount; ++k)
    {
        ToneOperator& op = tone.m_op[k];
        op.m_nWave = 5 - k;
        op.m_dFreq = 2.0 + k;
        op.m_dLevel = 10.5 + k;
        op.m_dPhase = 0.125 * (k + 1);
        op.m_dDuty = 0.0625 * (k + 2);
    }
    FillEnvelope(tone.m_ampEnv, 0.5);
    FillEnvelope(tone.m_modEnv, 0.7);
    tone.m_dMod1Lv = -0.8125;
    tone.m_dMod2Lv = 0.4375;
    return tone;
}

CTone RandomTone(std::mt19937_64& random)
{
    CTone tone;
    // The modulo keeps the index within 0 to kAlgorithmCount - 1.
    tone.m_nAlgorithm = static_cast<int>(random() % kAlgorithmCount);
    // The low 32 bits are taken as an int, so any value can come out, negatives included.
    tone.m_nOctave = static_cast<int>(static_cast<std::uint32_t>(random()));
    tone.m_dPitch = RandomReal(random);
    tone.m_dVolume = RandomReal(random);
    tone.m_dPan = RandomReal(random);
    for (ToneOperator& op : tone.m_op)
    {
        op.m_nWave = static_cast<int>(random() % kWaveCount);
        op.m_dFreq = RandomReal(random);
        op.m_dLevel = RandomReal(random);
        op.m_dPhase = RandomReal(random);
        op.m_dDuty = RandomReal(random);
    }
    // The amplitude envelope is filled first and then the modulation envelope, the order
    // BuildToneFile writes them in.
    for (EnvParams* pEnv : {&tone.m_ampEnv, &tone.m_modEnv})
    {
        pEnv->m_dAttack = RandomReal(random);
        pEnv->m_dDecay = RandomReal(random);
        pEnv->m_dSustain = RandomReal(random);
        pEnv->m_dRelease = RandomReal(random);
    }
    tone.m_dMod1Lv = RandomReal(random);
    tone.m_dMod2Lv = RandomReal(random);
    return tone;
}

std::vector<std::pair<std::string, std::uint64_t>> ToneFieldBits(const CTone& tone)
{
    std::vector<std::pair<std::string, std::uint64_t>> fields;
    // Reals keep their bits, so -0.0 and 0.0 differ and a NaN equals only a NaN with the same
    // bits.
    const auto add = [&](std::string strName, double d)
    { fields.emplace_back(strName, std::bit_cast<std::uint64_t>(d)); };
    // Ints go through uint32, so -1 becomes 0xFFFFFFFF, the same 32-bit pattern PutInt writes,
    // rather than a 64-bit sign extension.
    const auto addInt = [&](std::string strName, int n)
    { fields.emplace_back(strName, static_cast<std::uint32_t>(n)); };
    // Every field is listed, m_dPan, the phases and m_dMod2Lv included, whatever layout the tone
    // came from.
    addInt("m_nAlgorithm", tone.m_nAlgorithm);
    addInt("m_nOctave", tone.m_nOctave);
    add("m_dPitch", tone.m_dPitch);
    add("m_dVolume", tone.m_dVolume);
    add("m_dPan", tone.m_dPan);
    for (int k = 0; k < kOperatorCount; ++k)
    {
        const std::string strOp = "m_op[" + std::to_string(k) + "].";
        addInt(strOp + "m_nWave", tone.m_op[k].m_nWave);
        add(strOp + "m_dFreq", tone.m_op[k].m_dFreq);
        add(strOp + "m_dLevel", tone.m_op[k].m_dLevel);
        add(strOp + "m_dPhase", tone.m_op[k].m_dPhase);
        add(strOp + "m_dDuty", tone.m_op[k].m_dDuty);
    }
    for (const auto& [strEnv, env] : {std::pair<std::string, EnvParams>{"m_ampEnv.", tone.m_ampEnv},
                                      std::pair<std::string, EnvParams>{"m_modEnv.", tone.m_modEnv}})
    {
        add(strEnv + "m_dAttack", env.m_dAttack);
        add(strEnv + "m_dDecay", env.m_dDecay);
        add(strEnv + "m_dSustain", env.m_dSustain);
        add(strEnv + "m_dRelease", env.m_dRelease);
    }
    add("m_dMod1Lv", tone.m_dMod1Lv);
    add("m_dMod2Lv", tone.m_dMod2Lv);
    return fields;
}

void ExpectSameTone(const CTone& expected, const CTone& actual)
{
    const auto expectedFields = ToneFieldBits(expected);
    const auto actualFields = ToneFieldBits(actual);
    // Both lists come from ToneFieldBits, so their sizes match; the assertion only guards the
    // indexing below.
    ASSERT_EQ(expectedFields.size(), actualFields.size());
    // EXPECT rather than ASSERT, so checking goes on after a mismatch and each differing field is
    // named.
    for (std::size_t i = 0; i < expectedFields.size(); ++i)
        EXPECT_EQ(expectedFields[i].second, actualFields[i].second) << "field " << expectedFields[i].first;
}
