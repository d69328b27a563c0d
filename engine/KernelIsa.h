#pragma once

struct KernelTable;

// The instruction sets the block kernels are built for. One generic x86-64 build carries the vector
// ones (where the vector sine library was found) and uses the widest the processor has.
enum class KernelIsa
{
    kScalar, // plain doubles and the standard library's sin: every processor, every build
    kSse2,   // 2 frames at a time
    kAvx2,   // 4 frames at a time (with FMA)
    kAvx512, // 8 frames at a time
};

constexpr KernelIsa kKernelIsas[] = {KernelIsa::kScalar, KernelIsa::kSse2, KernelIsa::kAvx2,
                                     KernelIsa::kAvx512};

const char* KernelIsaName(KernelIsa isa);

// Whether this build has the kernels of isa and this processor can run them.
bool IsKernelIsaAvailable(KernelIsa isa);

// The widest available instruction set.
KernelIsa BestKernelIsa();

// Makes later chunks use the kernels of isa (tests and benchmarks compare them); false, changing
// nothing, when isa is not available. Meant to be called while no chunk renders.
bool UseKernelIsa(KernelIsa isa);

// The instruction set in use: the one last given to UseKernelIsa, else the best one.
KernelIsa CurrentKernelIsa();

// The kernels in use, read once per chunk.
const KernelTable& CurrentKernels();
