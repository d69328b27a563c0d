#pragma once

#include <cstdint>
#include <immintrin.h>
#include <sleef.h>

// Eight frames at a time with AVX-512F (the frames are packed with AVX2's 256-bit integer operations,
// which every AVX-512 processor has).
struct SimdAvx512
{
    static constexpr int kWidth = 8;
    using Reg = __m512d;
    using Mask = __mmask8;

    static Reg Load(const double* p) { return _mm512_load_pd(p); }
    static void Store(double* p, Reg a) { _mm512_store_pd(p, a); }
    static Reg Set(double d) { return _mm512_set1_pd(d); }
    static Reg Add(Reg a, Reg b) { return _mm512_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm512_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm512_mul_pd(a, b); }
    static Reg Div(Reg a, Reg b) { return _mm512_div_pd(a, b); }
    static Reg Neg(Reg a) { return Sub(Set(-0.0), a); }
    static Reg Floor(Reg a) { return _mm512_roundscale_pd(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static Reg Sin(Reg a) { return Sleef_sind8_u10avx512f(a); }
    static Mask Less(Reg a, Reg b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static Mask Equal(Reg a, Reg b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static Reg Select(Mask m, Reg a, Reg b) { return _mm512_mask_blend_pd(m, b, a); }
    static bool Any(Mask m) { return m != 0; }
    static bool All(Mask m) { return m == 0xFF; }

    // Eight frames, interleaved: each value truncated toward zero, held within the 16-bit range, NaN
    // as 0. A frame is stored as one 32-bit word, left in its low half.
    static void StoreFrames(int16_t* pOut, Reg left, Reg right)
    {
        const __m256i l = _mm512_cvttpd_epi32(Clamp(left));
        const __m256i r = _mm512_cvttpd_epi32(Clamp(right));
        const __m256i frames =
            _mm256_or_si256(_mm256_and_si256(l, _mm256_set1_epi32(0xFFFF)), _mm256_slli_epi32(r, 16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(pOut), frames);
    }

private:
    static Reg Clamp(Reg a)
    {
        const Reg number = _mm512_maskz_mov_pd(_mm512_cmp_pd_mask(a, a, _CMP_ORD_Q), a);
        return _mm512_min_pd(_mm512_max_pd(number, _mm512_set1_pd(-32768.0)), _mm512_set1_pd(32767.0));
    }
};
