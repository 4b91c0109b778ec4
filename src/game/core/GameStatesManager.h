#pragma once
// The level's stage machine and event hub. The component that detects a happening calls
// the matching Call operation, which sets the stage and then fires the event to its
// subscribers in subscription order. The hub never refuses a call: guards against
// repeated or out-of-order happenings live in the callers.
#include <cstdint>

#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

enum class LevelStages : int32_t {
    LevelStart = 0,
    TowersRolling = 1,
    TowersSpawned = 2,
    DrawingPath = 3,
    RestoringFailedPath = 4,
    Defense = 5,
    Endgame = 6,
};

const char* LevelStageName(LevelStages stage);

class GameStatesManager : public Component {
    ROLLWAY_COMPONENT(GameStatesManager)
    static inline Ref<GameStatesManager> Instance;

    LevelStages Stage() const { return _stage; }

    Event<> TowersRollingStarted;
    Event<> TowersReroll;
    Event<> TowersSpawned;
    Event<> BeginDrawPath;
    Event<> FinishDrawPath;
    Event<> PathDrawingFailed;
    Event<> FailedPathRestored;
    Event<> ManuallyTerrainRestore;
    Event<> StartSpawnEnemies;
    Event<int> PlayerAttacked;
    Event<> Victory;
    Event<> Defeat;

    void CallTowersRollingStarted();
    void CallTowersReroll();
    void CallTowersSpawned();
    void CallBeginDrawPath();
    void CallFinishDrawPath();
    void CallPathDrawingFailed();
    void CallFailedPathRestored();
    void CallManuallyTerrainRestore();
    void CallStartSpawnEnemies();
    void CallPlayerAttacked(int damage);
    void CallVictory();
    void CallDefeat();

    void Awake() override;

private:
    void SetStage(LevelStages stage);
    // The level number the analytics report names (only read when analytics exist).
    static int ReportedLevel();

    LevelStages _stage = LevelStages::LevelStart;
};

}  // namespace rollway
