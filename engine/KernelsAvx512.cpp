// Built with the compiler flags of its instruction set (engine/CMakeLists.txt).
#include "MakeKernelTable.h"
#include "SimdAvx512.h"

constinit const KernelTable g_kernelsAvx512 = MakeKernelTable<SimdAvx512>();
