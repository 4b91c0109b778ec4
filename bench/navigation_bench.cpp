// Rebuild of the board's navigation mesh after a road is carved, plus the road check's path query.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>
#include <vector>

#include "NavTestGeometry.h"
#include "engine/navigation/NavMesh.h"

namespace {

using rollway::Vector3;
using rollway::nav::NavMesh;
using rollway::nav::PathStatus;

void BM_NavRebuild(benchmark::State& state) {
    // Two carved boards in turn, so every build is a real one: the mesh puts the tile of
    // the ground it already stands on back without building it again.
    const rollway::navtest::Soup soups[2] = {rollway::navtest::CarvedBoard(rollway::navtest::kBentRoad),
                                             rollway::navtest::CarvedBoard(rollway::navtest::kStraightRoad)};
    const Vector3 start{4.5f, rollway::navtest::kFloorY, 18.0f};
    const Vector3 end{2.0f, rollway::navtest::kFloorY, -1.5f};
    NavMesh mesh;
    std::vector<Vector3> corners;
    for (const auto& soup : soups)
        if (!mesh.Build(soup.vertices, soup.indices) || mesh.FindPath(start, end, corners) != PathStatus::Complete) {
            state.SkipWithError("a carved road gives no complete path");
            return;
        }
    size_t next = 0;
    for (auto _ : state) {
        const rollway::navtest::Soup& soup = soups[next];
        next ^= 1;
        bool built = mesh.Build(soup.vertices, soup.indices);
        PathStatus status = mesh.FindPath(start, end, corners);
        benchmark::DoNotOptimize(built);
        benchmark::DoNotOptimize(status);
    }
    state.counters["triangles"] = static_cast<double>(soups[0].indices.size() / 3);
}
BENCHMARK(BM_NavRebuild)->Unit(benchmark::kMillisecond);

// The road check after the finger-lift check on the same ground: the tile is put back as
// it was, plus the path query.
void BM_NavRebuildSameGround(benchmark::State& state) {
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
}
BENCHMARK(BM_NavRebuildSameGround)->Unit(benchmark::kMillisecond);

// A build offered to the worker thread and taken a moment later, as the stroke check does:
// the frame pays the copy of the soup and what is left of the build when it is taken.
void BM_NavPrebuiltTake(benchmark::State& state) {
    const rollway::navtest::Soup soups[2] = {rollway::navtest::CarvedBoard(rollway::navtest::kBentRoad),
                                             rollway::navtest::CarvedBoard(rollway::navtest::kStraightRoad)};
    NavMesh mesh;
    size_t next = 0;
    for (auto _ : state) {
        const rollway::navtest::Soup& soup = soups[next];
        next ^= 1;
        mesh.Prebuild(soup.vertices, soup.indices);
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // the frames in between
        state.ResumeTiming();
        benchmark::DoNotOptimize(mesh.Build(soup.vertices, soup.indices));
    }
}
// A fixed count: each iteration also sleeps, untimed, for the frames in between.
BENCHMARK(BM_NavPrebuiltTake)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
