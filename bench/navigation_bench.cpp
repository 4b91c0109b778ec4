// Rebuild of the board's navigation mesh after a road is carved, plus the road check's path query.
#include <benchmark/benchmark.h>

#include <vector>

#include "NavTestGeometry.h"
#include "engine/navigation/NavMesh.h"

namespace {

using rollway::Vector3;
using rollway::nav::NavMesh;
using rollway::nav::PathStatus;

void BM_NavRebuild(benchmark::State& state) {
    const rollway::navtest::Soup soup = rollway::navtest::CarvedBoard(rollway::navtest::kBentRoad);
    const Vector3 start{4.5f, rollway::navtest::kFloorY, 18.0f};
    const Vector3 end{2.0f, rollway::navtest::kFloorY, -1.5f};
    NavMesh mesh;
    std::vector<Vector3> corners;
    if (!mesh.Build(soup.vertices, soup.indices) || mesh.FindPath(start, end, corners) != PathStatus::Complete) {
        state.SkipWithError("the bent road gives no complete path");
        return;
    }
    for (auto _ : state) {
        bool built = mesh.Build(soup.vertices, soup.indices);
        PathStatus status = mesh.FindPath(start, end, corners);
        benchmark::DoNotOptimize(built);
        benchmark::DoNotOptimize(status);
    }
    state.counters["triangles"] = static_cast<double>(soup.indices.size() / 3);
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_NavRebuild)->Unit(benchmark::kMillisecond);

}  // namespace
