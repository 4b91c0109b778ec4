// Cost of one finger-stroke step on one block: the capsule difference plus the block's
// simplification, triangulation and wall extrusion.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/geometry/ClipperPolygonClipping.h"
#include "game/terrain/BlockClipping.h"
#include "game/terrain/BlockSimplification.h"
#include "game/terrain/CapsuleClipShape.h"
#include "game/terrain/TerrainLayout.h"

namespace {

using namespace rollway;

void BM_BlockClipAndRebuild(benchmark::State& state) {
    const TerrainSettings settings;
    const int64_t blockSize = ScaleBlockSize(settings.blockSize);
    BlockSimplification::epsilon = SimplifyEpsilonFor(settings.simplifyEpsilonPercent, settings.blockSize);
    UpdateBlockBounds(3, 5, settings.resolutionX, settings.resolutionZ, blockSize);

    const PolygonSet fresh{FreshBlockOutline(3, 5, blockSize)};
    BlockGeometry block;
    block.UpdateGeometryWithMoreVertices(fresh, settings.Width(), settings.Height(), settings.depth);
    const DestructibleBlockData untouched = block.GetBlockData();

    // Strokes of the default width through the block at varied angles and offsets, so the
    // output changes from one clip to the next.
    std::vector<CapsuleClipShape> strokes;
    for (int i = 0; i < 32; ++i) {
        const float a = static_cast<float>(i) * 11.25f;
        const float off = 0.25f * SinDeg(static_cast<float>(i) * 47.0f);
        const Vector3 centre{3.5f + off, 0.0f, 5.5f - off};
        const Vector3 dir{0.4f * CosDeg(a), 0.0f, 0.4f * SinDeg(a)};
        strokes.emplace_back(0.6f, 20);
        strokes.back().SetEnds(centre - dir, centre + dir * 0.5f);
    }

    ClipperPolygonClipping clipping;
    PolygonSet scratch;
    size_t next = 0;
    for (auto _ : state) {
        // Restoring the untouched block is a plain copy; the work measured is the clip.
        block.LoadBlockData(untouched);
        const CapsuleClipShape& stroke = strokes[next];
        next = (next + 1) % strokes.size();
        const ClipBlockResult result =
            ClipBlock(block, 3, 5, stroke.GetVertices(), settings, blockSize, clipping, scratch);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_BlockClipAndRebuild);

}  // namespace
