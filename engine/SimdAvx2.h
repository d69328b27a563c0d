#pragma once

#include <cstdint>
#include <immintrin.h>
#include <sleef.h>

// Four frames at a time with AVX2 (and FMA, which the vector sine uses inside; the kernels' own
// arithmetic is never contracted).
struct SimdAvx2
{
    static constexpr int kWidth = 4;
    using Reg = __m256d;
    using Mask = __m256d;

    static Reg Load(const double* p) { return _mm256_load_pd(p); }
    static void Store(double* p, Reg a) { _mm256_store_pd(p, a); }
    static Reg Set(double d) { return _mm256_set1_pd(d); }
    static Reg Add(Reg a, Reg b) { return _mm256_add_pd(a, b); }
    static Reg Sub(Reg a, Reg b) { return _mm256_sub_pd(a, b); }
    static Reg Mul(Reg a, Reg b) { return _mm256_mul_pd(a, b); }
    static Reg Div(Reg a, Reg b) { return _mm256_div_pd(a, b); }
    static Reg Neg(Reg a) { return _mm256_xor_pd(a, _mm256_set1_pd(-0.0)); }
    static Reg Floor(Reg a) { return _mm256_round_pd(a, _MM_FROUND_TO_NEG_INF | _MM_FROUND_NO_EXC); }
    static Reg Sin(Reg a) { return Sleef_sind4_u10avx2(a); }
    static Mask Less(Reg a, Reg b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static Mask Equal(Reg a, Reg b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static Reg Select(Mask m, Reg a, Reg b) { return _mm256_blendv_pd(b, a, m); }
    static bool Any(Mask m) { return _mm256_movemask_pd(m) != 0; }
    static bool All(Mask m) { return _mm256_movemask_pd(m) == 0xF; }

    // Four frames, interleaved: each value truncated toward zero, held within the 16-bit range, NaN
    // as 0. A frame is stored as one 32-bit word, left in its low half.
    static void StoreFrames(int16_t* pOut, Reg left, Reg right)
    {
        const __m128i l = _mm256_cvttpd_epi32(Clamp(left));
        const __m128i r = _mm256_cvttpd_epi32(Clamp(right));
        const __m128i frames = _mm_or_si128(_mm_and_si128(l, _mm_set1_epi32(0xFFFF)), _mm_slli_epi32(r, 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(pOut), frames);
    }

private:
    static Reg Clamp(Reg a)
    {
        const Reg number = _mm256_and_pd(a, _mm256_cmp_pd(a, a, _CMP_ORD_Q));
        return _mm256_min_pd(_mm256_max_pd(number, _mm256_set1_pd(-32768.0)), _mm256_set1_pd(32767.0));
    }
};
