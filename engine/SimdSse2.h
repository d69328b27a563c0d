#pragma once

#include <cstdint>
#include <emmintrin.h>
#include <sleef.h>

// Two frames at a time with SSE2, the x86-64 baseline. SSE2 has no rounding instruction, so Floor is
// built from additions that are exact below 2^52.
struct SimdSse2
{
    static constexpr int kWidth = 2;
    using Reg = __m128d;
    using Mask = __m128d;

    static Reg Load(const double* p) { return _mm_load_pd(p); }
    static void Store(double* p, Reg a) { _mm_store_pd(p, a); }
    static Reg Set(double d) { return _mm_set1_pd(d); }
    static Reg Add(Reg a, Reg b) { return _mm_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm_mul_pd(a, b); }
    static Reg Div(Reg a, Reg b) { return _mm_div_pd(a, b); }
    static Reg Neg(Reg a) { return _mm_xor_pd(a, _mm_set1_pd(-0.0)); }
    static Reg Sin(Reg a) { return Sleef_sind2_u10sse2(a); }
    static Mask Less(Reg a, Reg b) { return _mm_cmplt_pd(a, b); }
    static Mask Equal(Reg a, Reg b) { return _mm_cmpeq_pd(a, b); }
    static Reg Select(Mask m, Reg a, Reg b) { return _mm_or_pd(_mm_and_pd(m, a), _mm_andnot_pd(m, b)); }
    static bool Any(Mask m) { return _mm_movemask_pd(m) != 0; }
    static bool All(Mask m) { return _mm_movemask_pd(m) == 0x3; }

    // Largest whole number not above a, exactly. Adding and removing 2^52 (with a's sign) rounds a
    // magnitude below 2^52 to the nearest whole number; one is taken off where that rounded up. The
    // sign bit is put back so that -0 stays -0; magnitudes from 2^52 on are whole already.
    static Reg Floor(Reg a)
    {
        const Reg sign = _mm_and_pd(a, _mm_set1_pd(-0.0));
        const Reg magnitude = _mm_andnot_pd(_mm_set1_pd(-0.0), a);
        const Reg shift = _mm_or_pd(_mm_set1_pd(4503599627370496.0), sign); // +-2^52
        Reg r = _mm_sub_pd(_mm_add_pd(a, shift), shift);
        r = _mm_sub_pd(r, _mm_and_pd(_mm_cmpgt_pd(r, a), _mm_set1_pd(1.0)));
        r = _mm_or_pd(r, sign);
        return Select(_mm_cmplt_pd(magnitude, _mm_set1_pd(4503599627370496.0)), r, a);
    }

    // Two frames, interleaved: each value truncated toward zero, held within the 16-bit range, NaN
    // as 0. A frame is stored as one 32-bit word, left in its low half.
    static void StoreFrames(int16_t* pOut, Reg left, Reg right)
    {
        const __m128i l = _mm_cvttpd_epi32(Clamp(left));
        const __m128i r = _mm_cvttpd_epi32(Clamp(right));
        const __m128i frames = _mm_or_si128(_mm_and_si128(l, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(r, 16));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pOut), frames);
    }

private:
    static Reg Clamp(Reg a)
    {
        const Reg number = _mm_and_pd(a, _mm_cmpord_pd(a, a));
        return _mm_min_pd(_mm_max_pd(number, _mm_set1_pd(-32768.0)), _mm_set1_pd(32767.0));
    }
};
