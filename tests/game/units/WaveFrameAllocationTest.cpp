// A running wave on a level loaded from its data takes no memory from the heap frame after
// frame: units walk the carved road (movement routines, animation, crowd, bodies, the
// registry) once they are all on the field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/core/GameStatesManager.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "support/LevelSession.h"

// Counting allocations replaces the global allocator; the sanitizer build keeps its own
// (libraries that allocate through it would be freed through ours).
#if !defined(__SANITIZE_ADDRESS__)

#include "support/CountingAllocator.h"

namespace rollway {
namespace {

class WaveFrameAllocationTest : public testing_support::LevelSession {};

TEST_F(WaveFrameAllocationTest, WalkingWaveFramesAllocateNothing) {
    OpenLevel(1, 11, Dice::Off);
    ASSERT_FALSE(HasFatalFailure());
    auto* spawner = FindObjectOfType<UnitSpawner>();
    auto* manager = FindObjectOfType<UnitsManager>();
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    ASSERT_TRUE(spawner && manager && hub);
    if (auto* hp = FindObjectOfType<PlayerHitPoints>()) hp->InitValue(1000);
    UnitsSpawnSettings row;
    row.SpawnersUnitsCount.assign(spawner->SpawnPoints().size(), 0);
    row.SpawnersUnitsCount[0] = 40;
    row.SpawnCooldown = 0.2f;
    spawner->InitializeSettings(row);
    Tap(Vector2{540.0f, 960.0f});
    hub->CallTowersSpawned();
    Frame();
    ASSERT_NO_FATAL_FAILURE(CarveMiddleRoadAndStartTheWave());
    for (int i = 0; i < 60 * 20 && spawner->HasUnits(); ++i) Frame();
    ASSERT_FALSE(spawner->HasUnits());
    Frame(30);
    const int onField = manager->UnitsOnField();
    ASSERT_GT(onField, 30) << "the wave is on the field, its head not yet arrived";

    g_allocations = 0;
    g_counting = true;
    Frame(60);
    g_counting = false;
    EXPECT_EQ(manager->UnitsOnField(), onField) << "nobody arrived in the measured second";
    EXPECT_EQ(g_allocations, 0) << "allocations in 60 frames of a walking wave";
}

}  // namespace
}  // namespace rollway

#endif
