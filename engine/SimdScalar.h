#pragma once

#include <cmath>
#include <cstdint>

// One frame at a time in plain doubles with the standard library's sin and floor: the block
// kernels' portable fallback, for processors or builds without a vector sine.
struct SimdScalar
{
    static constexpr int kWidth = 1;
    using Reg = double;
    using Mask = bool;

    static Reg Load(const double* p) { return *p; }
    static void Store(double* p, Reg a) { *p = a; }
    static Reg Set(double d) { return d; }
    static Reg Add(Reg a, Reg b) { return a + b; }
    static Reg Sub(Reg a, Reg b) { return a - b; }
    static Reg Mul(Reg a, Reg b) { return a * b; }
    static Reg Div(Reg a, Reg b) { return a / b; }
    static Reg Neg(Reg a) { return -a; }
    static Reg Floor(Reg a) { return std::floor(a); }
    static Reg Sin(Reg a) { return std::sin(a); }
    static Mask Less(Reg a, Reg b) { return a < b; }
    static Mask Equal(Reg a, Reg b) { return a == b; }
    static Reg Select(Mask m, Reg a, Reg b) { return m ? a : b; }
    static bool Any(Mask m) { return m; }
    static bool All(Mask m) { return m; }

    // One frame: each value truncated toward zero, held within the 16-bit range, NaN as 0.
    static void StoreFrames(int16_t* pOut, Reg left, Reg right)
    {
        pOut[0] = ToSample(left);
        pOut[1] = ToSample(right);
    }

private:
    static int16_t ToSample(double v)
    {
        if (v != v)
            return 0;
        if (v >= 32767.0)
            return 32767;
        if (v <= -32768.0)
            return -32768;
        return static_cast<int16_t>(static_cast<int>(v));
    }
};
