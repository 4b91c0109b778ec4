// Once the lightning has been used, using it again takes nothing from the heap: its
// strikes, forks and bolts reuse what the first use made. Every operator new is counted
// while the second use and its forks run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "FlameAndTeslaKit.h"

// The sanitizer build keeps its own allocator.
#if !defined(__SANITIZE_ADDRESS__)

#include "support/CountingAllocator.h"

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
