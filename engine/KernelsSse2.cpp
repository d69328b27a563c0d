// Built with the compiler flags of its instruction set (engine/CMakeLists.txt).
#include "MakeKernelTable.h"
#include "SimdSse2.h"

constinit const KernelTable g_kernelsSse2 = MakeKernelTable<SimdSse2>();
