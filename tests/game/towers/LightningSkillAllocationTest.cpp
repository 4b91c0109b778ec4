// Once the lightning has been used, using it again takes nothing from the heap: its
// strikes, forks and bolts reuse what the first use made. Every operator new is counted
// while the second use and its forks run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "FlameAndTeslaKit.h"

// Counting replaces the global allocator; the sanitizer build keeps its own.
#if !defined(__SANITIZE_ADDRESS__)

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

// Kept out of line: inlined into callers, GCC takes malloc/free here for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace rollway;
using namespace rollway::towerkit;

using LightningSkillAllocationTest = FlameAndTeslaTest;

TEST_F(LightningSkillAllocationTest, SecondUseAllocatesNothing) {
    Rig rig = MakeTower({20, 0, 20});
    LightningSkill& skill = CreateObject("Lightning").AddComponent<LightningSkill>();
    skill._enemyLayer = kUnits;
    skill._enemyDetecter = rig.detecter;
    Unit* units[] = {&MakeUnit("A", {0, 0, 0}, 100000), &MakeUnit("B", {1, 0, 0}, 100000),
                     &MakeUnit("C", {0, 0, 1}, 100000)};
    for (Unit* u : units) Enter(*rig.detecter, *u);
    Frames(1);

    // Each use: three strikes on A (nobody stands far enough), each forking to B and C.
    auto use = [&] {
        skill.EnableSkill(units[0], AimPointTypes::Hips);
        EXPECT_EQ(skill.RunningForks(), 6);
        for (int i = 0; i < 100 && skill.RunningForks() > 0; ++i) Frames(1);
        EXPECT_EQ(skill.RunningForks(), 0);
    };
    use();
    Frames(50);  // the flashes and bolts are back in their pools
    const int hp = units[1]->CurrentHitPoints();

    g_allocations = 0;
    g_counting = true;
    use();
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_LT(units[1]->CurrentHitPoints(), hp) << "the second use's forks struck";
}

}  // namespace

#endif
