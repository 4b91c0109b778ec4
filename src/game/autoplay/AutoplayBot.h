#pragma once
// A bot that plays the levels as a player would, through touches only: it taps to throw
// the dice, waits for the towers, plans a road around obstacles and towers and drags a
// finger along it, presses start-wave (or redraw and tries another road when the check
// fails), taps charged towers during the wave, and presses continue or retry at the end.
// It reads the scene to decide; everything it does goes through the finger. It lives
// across scene loads and ends the program after the number of levels it was asked for.
#include <cstdint>
#include <string>
#include <vector>

#include "game/autoplay/FingerGestures.h"
#include "game/autoplay/RoadSurvey.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class ClipCostHandler;
class DrawStageButtons;
class GameStatesManager;
class MenuManager;
class TerrainRestorer;
class Tower;
class TowersRerollButton;
class PlayerMoney;
class UpgradeElement;
class UpgradeManager;
class Unit;
class UnitsDestination;
class UnitsManager;

class AutoplayBot : public Component {
    ROLLWAY_COMPONENT(AutoplayBot)
    template <class V> void Reflect(V& v) {
        v("_moveStep", _moveStep);
        v("_towerKeepOut", _towerKeepOut);
        v("_settleFrames", _settleFrames);
        v("_checkWaitFrames", _checkWaitFrames);
        v("_levelsToPlay", _levelsToPlay);
        v("_slipDistance", _slipDistance);
    }

    enum class Phase {
        WaitLevel,      // no level scene yet
        Throw,          // tap to throw the dice
        WaitTowers,     // the dice roll
        PlanRoad,       // plan and start the next stroke
        Drawing,        // the finger follows the stroke
        AwaitCheck,     // finger lifted: does the start-wave button light up?
        AwaitRestore,   // the road failed or was undone: wait until drawing is possible again
        AwaitWave,      // start-wave pressed
        Defense,        // the wave runs: fire charged towers
        EndMenu,        // the level is over: press continue or retry
        AwaitNextLevel  // pressed: wait for the next scene
    };

    void Awake() override;
    void Update() override;

    Phase CurrentPhase() const { return _phase; }
    int LevelsEnded() const { return _levelsEnded; }
    int RoadAttempts() const { return _attempts; }
    int Rerolls() const { return _rerolls; }
    // The last stroke planned, on the ground (x, z).
    const std::vector<Vector2>& LastRoad() const { return _lastRoad; }

    float _moveStep = 0.3f;      // world units the finger travels per frame while drawing
    float _towerKeepOut = 0.8f;  // half the width of a tower's pedestal
    int _settleFrames = 10;      // frames to let a new stage settle before acting
    int _checkWaitFrames = 45;   // frames to wait for the start-wave button after a stroke
    int _levelsToPlay = -1;      // levels before the program ends; -1: as the program says
    float _slipDistance = 6.0f;  // a unit this near the destination has slipped past the towers

private:
    void StartLevel(GameStatesManager& hub);
    void Decide(GameStatesManager& hub);
    void EnterPhase(Phase phase);
    static const char* PhaseName(Phase phase);
    std::string LevelName() const;
    int FramesInPhase() const;

    void Throw();
    // Before the first tap from level 2 on: buys the cheapest upgrade the money covers while
    // keeping enough for one reroll. False when there is nothing to buy now.
    bool BuyUpgrade();
    // What keeps the finger from carving now, or null.
    const char* DrawingBlockedBy() const;
    void PlanAndDraw();
    void SayTowers();
    // Pays for new dice when the towers leave no way; false when that cannot be done now.
    bool PressReroll();
    void DismissTowerTap();
    // Opens the tower selector on the tower a tutorial hint points at.
    void TapTheHintedTower();
    // During the wave: fires the charged tower the skill hint points at, once the hint has
    // been shown a moment; false when there is none to fire.
    bool FireHintedSkill();
    void AwaitCheck(GameStatesManager& hub);
    void FireChargedTowers();
    // Taps the unit nearest the destination among those that have slipped past the towers;
    // false when there is none to tap.
    bool TapSlippingUnit();
    void ReportUnitsLeft();
    void PressEndMenuButton();
    void RoadFailed(const char* why);

    autoplay::FingerGestures _finger;
    Phase _phase = Phase::WaitLevel;
    int64_t _phaseFrame = 0;
    Ref<GameStatesManager> _hub;
    ScopedConnection _victory;
    ScopedConnection _defeat;
    Ref<ClipCostHandler> _budget;
    Ref<TerrainRestorer> _restorer;
    Ref<DrawStageButtons> _drawButtons;
    Ref<TowersRerollButton> _reroll;
    Ref<MenuManager> _menus;
    Ref<UpgradeManager> _upgrades;
    Ref<PlayerMoney> _money;
    int64_t _lastPurchaseFrame = -1000000;
    int _levelNumber = 0;
    int _levelsEnded = 0;
    bool _won = false;
    bool _endPressed = false;

    // The road.
    autoplay::LevelSurvey _survey;
    int _attempts = 0;  // plans tried for this level's towers; picks the next variant
    int _rerolls = 0;
    size_t _route = 0;
    std::vector<std::vector<Vector2>> _carved;
    std::vector<Vector2> _lastRoad;
    std::vector<Vector2> _screenStroke;

    // The wave.
    std::vector<Ref<Tower>> _towers;
    std::vector<int64_t> _lastTapFrame;
    int _towerClickMask = 0;
    Ref<UnitsManager> _units;
    Ref<UnitsDestination> _destination;
    int _unitsMask = 0;  // what a tap on a unit hits; 0 when the level has no tap damage
    int64_t _lastUnitTapFrame = -1000000;
    int64_t _lastHintedSkillFrame = -1000000;
    int64_t _skillHintSeenFrame = -1;  // when the skill pointer was first seen, -1 while none shows
    int _throwTaps = 0;
    Ref<Unit> _lastTappedUnit;
};

}  // namespace rollway
