// Engine core: the frame loop over a large scene and routine restarts.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/scene/World.h"

using namespace rollway;

// Counts heap allocations so the benchmarks can report them per iteration (every
// benchmark file may read it).
size_t g_allocations = 0;

namespace {

class Spinner : public Component {
public:
    ROLLWAY_COMPONENT(Spinner)
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

class Idle : public Component {
public:
    ROLLWAY_COMPONENT(Idle)
};

class Shooter : public Component {
public:
    ROLLWAY_COMPONENT(Shooter)
    RoutineHandle running;
    int shots = 0;
    Routine Shoot() {
        for (;;) {
            ++shots;
            co_await WaitSeconds(0.5f);
        }
    }
    void Restart() {
        StopRoutine(running);
        running = StartRoutine(Shoot());
    }
};

void BM_FrameLoop(benchmark::State& state) {
    World world;
    for (int i = 0; i < 10000; ++i) {
        SceneObject& o = CreateObject("o");
        if (i % 10 == 0) o.AddComponent<Spinner>();
        else o.AddComponent<Idle>();
    }
    world.Frame(1.0f / 60.0f);  // starts everything
    size_t before = g_allocations;
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameLoop)->Unit(benchmark::kMicrosecond);

void BM_RoutineRestart(benchmark::State& state) {
    World world;
    Shooter& s = CreateObject("shooter").AddComponent<Shooter>();
    // Warm up the frame pool and the scheduler's task slots.
    for (int i = 0; i < 8; ++i) {
        s.Restart();
        world.Frame(1.0f / 60.0f);
    }
    size_t before = g_allocations;
    for (auto _ : state) s.Restart();
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RoutineRestart);

}  // namespace

void* operator new(std::size_t n) {
    ++g_allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
