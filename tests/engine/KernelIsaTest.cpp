#include "KernelIsa.h"

#include <gtest/gtest.h>

namespace
{
// Scalar kernels exist in every build; the best instruction set is available and nothing wider is.
TEST(KernelChoice, BestIsTheWidestAvailable)
{
    EXPECT_TRUE(IsKernelIsaAvailable(KernelIsa::kScalar));
    const KernelIsa best = BestKernelIsa();
    EXPECT_TRUE(IsKernelIsaAvailable(best));
    for (KernelIsa isa : kKernelIsas)
        EXPECT_FALSE(static_cast<int>(isa) > static_cast<int>(best) && IsKernelIsaAvailable(isa))
            << KernelIsaName(isa);
}

// A choice takes effect only for an available instruction set; a refused one changes nothing.
TEST(KernelChoice, ChoiceHoldsOnlyWhenAvailable)
{
    for (KernelIsa isa : kKernelIsas)
    {
        ASSERT_TRUE(UseKernelIsa(KernelIsa::kScalar));
        EXPECT_EQ(UseKernelIsa(isa), IsKernelIsaAvailable(isa)) << KernelIsaName(isa);
        EXPECT_EQ(CurrentKernelIsa(), IsKernelIsaAvailable(isa) ? isa : KernelIsa::kScalar)
            << KernelIsaName(isa);
    }
    UseKernelIsa(BestKernelIsa());
}
} // namespace
