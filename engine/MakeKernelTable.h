#pragma once

#include "BlockKernel.h"
#include "KernelTable.h"

// The table of block kernels for vector type V; included by each processor-specific source file.
template <class V> constexpr KernelTable MakeKernelTable()
{
    using namespace BlockKernel;
    return {
        {&RenderBlock<V, 0>, &RenderBlock<V, 1>, &RenderBlock<V, 2>, &RenderBlock<V, 3>, &RenderBlock<V, 4>},
        {&WaveBlock<V, 0>, &WaveBlock<V, 1>, &WaveBlock<V, 2>, &WaveBlock<V, 3>, &WaveBlock<V, 4>,
         &WaveBlock<V, 5>},
        &ZeroBlock<V>,
    };
}
