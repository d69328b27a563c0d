// Built with the program's own flags: the kernels every processor can run.
#include "MakeKernelTable.h"
#include "SimdScalar.h"

constinit const KernelTable g_kernelsScalar = MakeKernelTable<SimdScalar>();
