/*
 * Chooses the block-kernel table that chunks use: a set is available when this build has its table
 * and the processor passes a run-time check, and the widest available set is taken when none was
 * chosen.
 */
#include "KernelIsa.h"

#include "KernelTable.h"

#include <atomic>

#if defined(_MSC_VER) && defined(_M_X64)
#include <immintrin.h>
#include <intrin.h>
#endif

namespace
{
#if VELMORA_SIMD_KERNELS
#if defined(__GNUC__)
bool ProcessorHas(KernelIsa isa)
{
    // The compiler's run-time checks include the operating system's support for the wide registers.
    __builtin_cpu_init();
    switch (isa)
    {
    case KernelIsa::kAvx512:
        return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2") &&
               __builtin_cpu_supports("fma");
    case KernelIsa::kAvx2:
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    default:
        return true; // SSE2 and plain doubles are part of x86-64
    }
}
#elif defined(_MSC_VER)
// Reads the feature bits directly; AVX2 and AVX-512 also need the operating system to save their
// registers.
bool ProcessorHas(KernelIsa isa)
{
    int regs[4];
    __cpuid(regs, 1);
    const bool bFma = (regs[2] >> 12) & 1;
    const bool bOsSaves = (regs[2] >> 27) & 1;
    if (isa != KernelIsa::kAvx2 && isa != KernelIsa::kAvx512)
        return true;
    // Reading the extended-state register without that support would fault.
    if (!bOsSaves)
        return false;
    const unsigned long long xcr0 = _xgetbv(0);
    __cpuidex(regs, 7, 0);
    const bool bAvx2 = bFma && ((regs[1] >> 5) & 1) && (xcr0 & 0x6) == 0x6;
    if (isa == KernelIsa::kAvx2)
        return bAvx2;
    // AVX-512 needs everything AVX2 needs, plus its own feature bit and further register state
    // enabled.
    return bAvx2 && ((regs[1] >> 16) & 1) && (xcr0 & 0xE6) == 0xE6;
}
#endif
#endif

// Returns nullptr for a set this build lacks, which keeps that set from being available.
const KernelTable* TableOf(KernelIsa isa)
{
    switch (isa)
    {
#if VELMORA_SIMD_KERNELS
    case KernelIsa::kAvx512:
        return &g_kernelsAvx512;
    case KernelIsa::kAvx2:
        return &g_kernelsAvx2;
    case KernelIsa::kSse2:
        return &g_kernelsSse2;
#endif
    case KernelIsa::kScalar:
        return &g_kernelsScalar;
    default:
        return nullptr;
    }
}

// Chosen by UseKernelIsa, or at the first chunk rendered without such a choice.
std::atomic<KernelIsa> g_currentIsa{KernelIsa::kScalar};
// Stored with release after g_currentIsa, so an acquire load that sees true also sees the set.
std::atomic<bool> g_bIsaChosen{false};
} // namespace

const char* KernelIsaName(KernelIsa isa)
{
    switch (isa)
    {
    case KernelIsa::kSse2:
        return "sse2";
    case KernelIsa::kAvx2:
        return "avx2";
    case KernelIsa::kAvx512:
        return "avx512";
    default:
        return "scalar";
    }
}

bool IsKernelIsaAvailable(KernelIsa isa)
{
#if VELMORA_SIMD_KERNELS
    return TableOf(isa) != nullptr && ProcessorHas(isa);
#else
    return isa == KernelIsa::kScalar;
#endif
}

// Widest first; scalar is the fallback.
KernelIsa BestKernelIsa()
{
    for (KernelIsa isa : {KernelIsa::kAvx512, KernelIsa::kAvx2, KernelIsa::kSse2})
        if (IsKernelIsaAvailable(isa))
            return isa;
    return KernelIsa::kScalar;
}

bool UseKernelIsa(KernelIsa isa)
{
    // Fails without storing anything, so the set in use stays.
    if (!IsKernelIsaAvailable(isa))
        return false;
    g_currentIsa.store(isa, std::memory_order_relaxed);
    g_bIsaChosen.store(true, std::memory_order_release);
    return true;
}

KernelIsa CurrentKernelIsa()
{
    // Threads racing here all store the same best set.
    if (!g_bIsaChosen.load(std::memory_order_acquire))
        UseKernelIsa(BestKernelIsa());
    return g_currentIsa.load(std::memory_order_relaxed);
}

const KernelTable& CurrentKernels()
{
    // Never null: only available sets, which have tables, are ever stored.
    return *TableOf(CurrentKernelIsa());
}
