// Built with the compiler flags of its instruction set (engine/CMakeLists.txt).
#include "MakeKernelTable.h"
#include "SimdAvx2.h"

constinit const KernelTable g_kernelsAvx2 = MakeKernelTable<SimdAvx2>();
