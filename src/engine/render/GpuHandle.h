#pragma once
// Where the renderer keeps the GPU copy of a mesh, texture or font atlas. A default
// handle means "not uploaded yet"; holding one needs no GL context, so objects that
// carry one work the same in headless runs. The renderer fills it at the first draw.
#include <cstdint>

namespace rollway::render {

struct GpuHandle {
    uint32_t slot = 0;   // 1-based index into the renderer's table, 0 = none
    uint32_t stamp = 0;  // unique per table entry, so a stale handle never matches a reused slot
};

}  // namespace rollway::render
