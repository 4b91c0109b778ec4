#include "game/autoplay/AutoplayBot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "game/autoplay/HintTargets.h"
#include "game/autoplay/ScreenTargets.h"
#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/dice/TowerClickCatcher.h"
#include "game/dice/TowerSelector.h"
#include "game/dice/TowersRerollButton.h"
#include "game/economy/PlayerMoney.h"
#include "game/economy/UpgradeManager.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DrawStageButtons.h"
#include "game/terrain/TerrainRestorer.h"
#include "game/towers/Tower.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/units/TapDamager.h"
#include "game/units/Unit.h"
#include "game/units/UnitsDestination.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitsManager.h"
#include "game/ui/menus/MenuManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/RunReport.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace rollway {

namespace {

// A tap that did not take is tried again after this many frames.
constexpr int kRetapFrames = 90;
// Frames between the towers standing (or the ground coming back) and the next plan.
constexpr int kPlanSettleFrames = 30;
// A phase this long (other than the wave) is worth a line in the log.
constexpr int kStuckFrames = 600;
// A wave this long gets a line about the units still on the field, every so often.
constexpr int kLongWaveFrames = 60 * 60 * 3;
// A charged tower is tapped at most this often.
constexpr int kTowerTapFrames = 30;
// Frames the bot waits for the first-throw hand to show where to tap.
constexpr int kHandWaitFrames = 180;
// Frames a hint pointer shows before the bot does what it asks.
constexpr int kHintReadFrames = 40;
// A unit that slipped past the towers is tapped at most this often (a quick thumb).
constexpr int kUnitTapFrames = 10;
// Plans tried within one decision before the bot falls back to a straight stroke.
constexpr int kPlansPerDecision = 5;

template <class... A>
std::string Format(const char* format, A... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// One developer line per decision, with the frame it was taken in (for screenshots).
void Say(const std::string& line) { Log("autoplay [frame " + std::to_string(Time::FrameCount()) + "]: " + line); }

}  // namespace

void AutoplayBot::Awake() {
    if (_levelsToPlay < 0) _levelsToPlay = Application::AutoplayLevels();
    _towerClickMask = Layers::Mask({"TowerClick"});
    _towers.reserve(16);
    _lastTapFrame.reserve(16);
    _screenStroke.reserve(256);
}

std::string AutoplayBot::LevelName() const {
    return _levelNumber > 0 ? "level " + std::to_string(_levelNumber) : std::string("the level");
}

int AutoplayBot::FramesInPhase() const { return static_cast<int>(Time::FrameCount() - _phaseFrame); }

void AutoplayBot::EnterPhase(Phase phase) {
    _phase = phase;
    _phaseFrame = Time::FrameCount();
}

void AutoplayBot::Update() {
    // The bot's own time is reported apart from the game's: its planning is not a hitch
    // a player would see.
    const auto start = std::chrono::steady_clock::now();
    bool decided = false;
    GameStatesManager* hub = GameStatesManager::Instance.Get();
    if (hub && hub != _hub.Get()) {
        StartLevel(*hub);
        decided = true;
    }
    if (_finger.Busy()) {
        _finger.Play();
    } else {
        if (hub && hub == _hub.Get() && _phase != Phase::WaitLevel) {
            Decide(*hub);
            decided = true;
        }
        if (_finger.Busy()) _finger.Play();
    }
    RunReport::AddBotMs(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count(),
                        decided);
}

void AutoplayBot::StartLevel(GameStatesManager& hub) {
    const bool pressedOn = _phase == Phase::AwaitNextLevel;
    _hub = &hub;
    _finger.Abort();
    if (pressedOn && _levelsToPlay > 0 && _levelsEnded >= _levelsToPlay) {
        Say(std::to_string(_levelsEnded) + " level(s) played; ending the program");
        Application::Quit();
        EnterPhase(Phase::WaitLevel);
        return;
    }
    _levelNumber = LevelManager::Instance ? LevelManager::Instance->CurrentLevel() : 0;
    _won = false;
    _endPressed = false;
    // The level's parts the bot looks at while it plays, found once.
    _budget = FindObjectOfType<ClipCostHandler>(true);
    _restorer = FindObjectOfType<TerrainRestorer>(true);
    _drawButtons = FindObjectOfType<DrawStageButtons>(true);
    _reroll = FindObjectOfType<TowersRerollButton>(true);
    _menus = FindObjectOfType<MenuManager>(true);
    _upgrades = FindObjectOfType<UpgradeManager>(true);
    _money = FindObjectOfType<PlayerMoney>(true);
    _lastPurchaseFrame = -1000000;
    // The layers a tap on a tower is looked for on: the level's own catcher says.
    if (const TowerClickCatcher* catcher = FindObjectOfType<TowerClickCatcher>(true))
        _towerClickMask = catcher->_towerClickLayer;
    _units = FindObjectOfType<UnitsManager>(true);
    _destination = FindObjectOfType<UnitsDestination>(true);
    const TapDamager* tapDamage = FindObjectOfType<TapDamager>(true);
    _unitsMask = tapDamage ? tapDamage->_unitsLayer : 0;
    _lastUnitTapFrame = -1000000;
    _lastTappedUnit = nullptr;
    _lastHintedSkillFrame = -1000000;
    _skillHintSeenFrame = -1;
    _throwTaps = 0;
    _victory = hub.Victory.Subscribe([this] { _won = true; });
    _defeat = hub.Defeat.Subscribe([this] { _won = false; });
    _attempts = 0;
    _rerolls = 0;
    _route = 0;
    _carved.clear();
    _lastRoad.clear();
    _towers.clear();
    _lastTapFrame.clear();
    Say(LevelName() + " begins (scene " + std::to_string(SceneManager::ActiveSceneIndex()) + ")");
    EnterPhase(Phase::Throw);
}

const char* AutoplayBot::PhaseName(Phase phase) {
    switch (phase) {
        case Phase::WaitLevel: return "waiting for a level";
        case Phase::Throw: return "throwing";
        case Phase::WaitTowers: return "waiting for the towers";
        case Phase::PlanRoad: return "planning the road";
        case Phase::Drawing: return "drawing";
        case Phase::AwaitCheck: return "waiting for the road check";
        case Phase::AwaitRestore: return "waiting for the terrain to be restored";
        case Phase::AwaitWave: return "waiting for the wave";
        case Phase::Defense: return "defending";
        case Phase::EndMenu: return "pressing the end menu";
        case Phase::AwaitNextLevel: return "waiting for the next level";
    }
    return "?";
}

void AutoplayBot::Decide(GameStatesManager& hub) {
    const LevelStages stage = hub.Stage();
    if (FramesInPhase() == kStuckFrames && _phase != Phase::Defense)
        Say(std::string("still ") + PhaseName(_phase) + " in stage " + LevelStageName(stage));
    if (stage == LevelStages::Endgame && _phase != Phase::EndMenu && _phase != Phase::AwaitNextLevel) {
        Say(LevelName() + (_won ? " won" : " lost"));
        EnterPhase(Phase::EndMenu);
        return;
    }
    switch (_phase) {
        case Phase::WaitLevel:
            break;
        case Phase::Throw:
            if (stage != LevelStages::LevelStart) {
                Say("the dice are rolling; waiting for the towers");
                EnterPhase(Phase::WaitTowers);
            } else {
                Throw();
            }
            break;
        case Phase::WaitTowers:
            if (stage == LevelStages::LevelStart) {
                EnterPhase(Phase::Throw);
            } else if (stage == LevelStages::TowersSpawned || stage == LevelStages::DrawingPath) {
                SayTowers();
                EnterPhase(Phase::PlanRoad);
            }
            break;
        case Phase::PlanRoad:
            if (stage == LevelStages::TowersRolling) EnterPhase(Phase::WaitTowers);
            else if (stage == LevelStages::Defense) EnterPhase(Phase::AwaitWave);
            else if (stage == LevelStages::RestoringFailedPath) EnterPhase(Phase::AwaitRestore);
            // The towers' own interface (the reroll button) comes in meanwhile.
            else if (FramesInPhase() >= kPlanSettleFrames) {
                if (const char* blocker = DrawingBlockedBy()) {
                    if (FramesInPhase() == kPlanSettleFrames + kRetapFrames)
                        Say(std::string("drawing waits for ") + blocker);
                    if (TowerSelector::IsEnabled || TowerClickCatcher::Pressed) DismissTowerTap();
                    else if (TutorialsManager::DrawingBlocked) TapTheHintedTower();
                } else {
                    PlanAndDraw();
                }
            }
            break;
        case Phase::Drawing:
            // The stroke is over (the finger is up).
            if (const ClipCostHandler* budget = _budget.Get())
                Say(Format("the finger is up; %.1f of %d drawing points left", static_cast<double>(budget->CurrentPoints()),
                           budget->MaxPoints()));
            _carved.push_back(_lastRoad);
            if (_route + 1 < _survey.routes.size() &&
                (stage == LevelStages::TowersSpawned || stage == LevelStages::DrawingPath)) {
                ++_route;
                EnterPhase(Phase::PlanRoad);
            } else {
                EnterPhase(Phase::AwaitCheck);
            }
            break;
        case Phase::AwaitCheck:
            AwaitCheck(hub);
            break;
        case Phase::AwaitRestore: {
            const TerrainRestorer* restorer = _restorer.Get();
            if (stage == LevelStages::Defense) {
                EnterPhase(Phase::AwaitWave);
            } else if (stage == LevelStages::DrawingPath && !(restorer && restorer->IsRestoring()) &&
                       FramesInPhase() >= _settleFrames) {
                _carved.clear();
                _route = 0;
                EnterPhase(Phase::PlanRoad);
            }
            break;
        }
        case Phase::AwaitWave:
            if (stage == LevelStages::Defense) {
                Say("the road is accepted; the wave starts");
                _towers.clear();
                for (Tower* tower : FindObjectsOfType<Tower>()) _towers.push_back(tower);
                _lastTapFrame.assign(_towers.size(), -1000000);
                EnterPhase(Phase::Defense);
            } else if (stage == LevelStages::RestoringFailedPath) {
                RoadFailed("the road failed the check at the start of the wave");
            } else if (FramesInPhase() > kRetapFrames) {
                EnterPhase(Phase::AwaitCheck);  // the press did not take
            }
            break;
        case Phase::Defense:
            if (FramesInPhase() > 0 && FramesInPhase() % kLongWaveFrames == 0) ReportUnitsLeft();
            if (!TapSlippingUnit() && !FireHintedSkill()) FireChargedTowers();
            break;
        case Phase::EndMenu:
            PressEndMenuButton();
            break;
        case Phase::AwaitNextLevel:
            if (FramesInPhase() > kRetapFrames) EnterPhase(Phase::EndMenu);  // the press did not take
            break;
    }
}

bool AutoplayBot::BuyUpgrade() {
    const UpgradeManager* upgrades = _upgrades.Get();
    const PlayerMoney* money = _money.Get();
    if (!upgrades || !money || _levelNumber < 2) return false;
    // One purchase at a time: the wallet and the buttons settle between two.
    if (Time::FrameCount() - _lastPurchaseFrame < _settleFrames) return true;
    const TowersRerollButton* reroll = _reroll.Get();
    const int reserve = reroll ? reroll->RerollPrice() : 0;
    struct Offer {
        const Ref<UpgradeElement>& element;
        const char* name;
    };
    // Ties go to the towers' damage first: it pays in every level.
    const Offer offers[] = {{upgrades->_towerDamage, "tower damage"},
                            {upgrades->_health, "hit points"},
                            {upgrades->_pathLength, "drawing budget"}};
    const Offer* best = nullptr;
    Vector2 bestPoint;
    for (const Offer& offer : offers) {
        const UpgradeElement* e = offer.element.Get();
        if (!e || !e->Active() || !e->_button || money->Value() - e->UpgradePrice() < reserve) continue;
        if (best && best->element->UpgradePrice() <= e->UpgradePrice()) continue;
        const CustomButton* button = e->_button->GetComponent<CustomButton>();
        Vector2 p;
        if (!button || !autoplay::ButtonTapPoint(*button, p)) continue;
        best = &offer;
        bestPoint = p;
    }
    if (!best) return false;
    const UpgradeElement& e = *best->element.Get();
    Say(Format("buying %s grade %d for %d (money %d, %d kept for a reroll)", best->name, e.Level() + 1,
               e.UpgradePrice(), money->Value(), reserve));
    _finger.Tap(bestPoint);
    _lastPurchaseFrame = Time::FrameCount();
    return true;
}

void AutoplayBot::Throw() {
    const int since = FramesInPhase() - _settleFrames;
    if (since < 0) return;
    if (BuyUpgrade()) {
        // The throw comes as soon as nothing more is bought.
        _phaseFrame = Time::FrameCount() - _settleFrames + 1;
        return;
    }
    // A first-time player taps where the hand shows them, once it has come.
    Vector2 p;
    const TutorialsManager* tutorials = TutorialsManager::Instance.Get();
    if (tutorials && autoplay::FirstTapHandPoint(*tutorials, p)) {
        if (_throwTaps > 0 && since % kRetapFrames != 0) return;
        Say(_throwTaps == 0 ? "tapping where the hand taps, to throw the dice" : "the throw did not start; tapping again");
        ++_throwTaps;
        _finger.Tap(p);
        return;
    }
    if (tutorials && autoplay::FirstTapHandStillToCome(*tutorials) && since < kHandWaitFrames) return;
    if (since % kRetapFrames != 0) return;
    if (!autoplay::FirstTapPoint(p)) return;
    Say(_throwTaps == 0 ? "tapping to throw the dice" : "the throw did not start; tapping again");
    ++_throwTaps;
    _finger.Tap(p);
}

const char* AutoplayBot::DrawingBlockedBy() const {
    const ClipCostHandler* budget = _budget.Get();
    const TerrainRestorer* restorer = _restorer.Get();
    if (TutorialsManager::DrawingBlocked) return "a tutorial hint";
    if (TowerSelector::IsEnabled) return "the open tower selector";
    if (TowerClickCatcher::Pressed) return "a pressed tower";
    if (budget && !budget->HavePoints()) return "an empty budget";
    if (restorer && restorer->IsRestoring()) return "the terrain's restoration";
    return nullptr;
}

void AutoplayBot::SayTowers() {
    // Where each tower stands, so that a layout can be rebuilt from a run's log.
    const auto towers = FindObjectsOfType<Tower>();
    std::string where;
    for (const Tower* tower : towers) {
        const Vector3 p = tower->GetTransform().Position();
        where += Format(" (%.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.z));
    }
    Say(std::to_string(towers.size()) + " tower(s) stand at" + where);
}

void AutoplayBot::PlanAndDraw() {
    using namespace autoplay;
    _survey = SurveyLevel();
    if (!_survey.ok) {
        if (FramesInPhase() == kPlanSettleFrames) Say("cannot plan a road: " + _survey.problem);
        return;
    }
    if (_route >= _survey.routes.size()) _route = 0;
    const RoadRoute& route = _survey.routes[_route];

    RoadPlan plan;
    bool crossesTowers = false;
    for (int tries = 0; tries < kPlansPerDecision && !plan.found; ++tries) {
        const PlanVariant variant = VariantForAttempt(_attempts);
        plan = PlanRoad(BuildRequest(_survey, route, variant, _carved, _towerKeepOut));
        crossesTowers = variant.softKeepOut;
        if (!plan.found) {
            Say("plan " + std::to_string(_attempts) + " found no road (" + plan.failure + ")");
            ++_attempts;
        }
    }
    // A road only found across a pedestal is a poor one (pedestals stand in the units'
    // way): while the towers still stand untouched, new dice are the better buy.
    if ((!plan.found || crossesTowers) && _route == 0 && _carved.empty() && PressReroll()) return;
    if (!plan.found) {
        std::string towers;
        for (const GroundDisc& t : _survey.towers)
            towers += Format(" (%.1f, %.1f)", static_cast<double>(t.center.x), static_cast<double>(t.center.y));
        Say("no clear way past the towers at" + towers + "; drawing straight across");
        plan.points = {route.start, route.goal};
        plan.length = plan.paidLength = Vector2::Distance(route.start, route.goal);
    }

    // The finger's path on the screen. A touch that begins on the interface or on a tower
    // draws nothing, so the stroke starts at whichever end is clear, the entrance's first;
    // later the finger may pass over both.
    _screenStroke.clear();
    for (const Vector2 p : ResampleStroke(StrokeWithMouth(route, plan.points, _survey.planeHeight, _survey.obstacleMask),
                                          _moveStep)) {
        Vector2 screen;
        if (ScreenPointOf({p.x, _survey.planeHeight, p.y}, screen)) _screenStroke.push_back(screen);
    }
    const char* from = "the entrance";
    if (!_screenStroke.empty() && !StrokeCanStartAt(_screenStroke.front(), _towerClickMask)) {
        std::reverse(_screenStroke.begin(), _screenStroke.end());
        from = "the destination";
    }
    size_t clear = 0;
    while (clear < _screenStroke.size() && !StrokeCanStartAt(_screenStroke[clear], _towerClickMask)) ++clear;
    _screenStroke.erase(_screenStroke.begin(), _screenStroke.begin() + static_cast<std::ptrdiff_t>(clear));
    if (_screenStroke.size() < 2) {
        if (FramesInPhase() % kRetapFrames == kPlanSettleFrames % kRetapFrames)
            Say("both ends of the road are covered by the interface or towers; waiting");
        return;
    }
    Say(Format("drawing road of %.0f points (route %.0f of %.0f, %.1f long, %.1f over the terrain, "
               "the budget pays %.1f; attempt %.0f; from %s)",
               static_cast<double>(_screenStroke.size()), static_cast<double>(_route + 1),
               static_cast<double>(_survey.routes.size()), static_cast<double>(plan.length),
               static_cast<double>(plan.paidLength),
               static_cast<double>(std::min(_survey.budgetLength, 1e6f)), static_cast<double>(_attempts), from));
    _lastRoad = plan.points;
    _finger.Stroke(_screenStroke);
    EnterPhase(Phase::Drawing);
}

bool AutoplayBot::PressReroll() {
    const GameStatesManager* hub = _hub.Get();
    if (!hub || hub->Stage() != LevelStages::TowersSpawned) return false;
    const TowersRerollButton* reroll = _reroll.Get();
    Vector2 p;
    if (!reroll || !reroll->_button || !autoplay::ButtonTapPoint(*reroll->_button, p)) return false;
    Say("the towers close every way; paying " + std::to_string(reroll->RerollPrice()) + " for a reroll");
    _finger.Tap(p);
    _attempts = 0;
    ++_rerolls;
    EnterPhase(Phase::WaitTowers);
    return true;
}

void AutoplayBot::DismissTowerTap() {
    // A tap on open ground beside the board closes the selector and releases a pressed
    // tower; there it carves nothing.
    if ((FramesInPhase() - kPlanSettleFrames) % kRetapFrames != 0) return;
    const autoplay::LevelSurvey survey = autoplay::SurveyLevel();
    if (!survey.ok) return;
    Vector2 p;
    if (!autoplay::ScreenPointOf({survey.routes[0].goal.x, survey.planeHeight, survey.routes[0].goal.y - 0.6f}, p) ||
        !autoplay::StrokeCanStartAt(p, _towerClickMask))
        return;
    Say("tapping beside the board to close the tower selector");
    _finger.Tap(p);
}

void AutoplayBot::TapTheHintedTower() {
    // The switch hint points at a tower and lets the finger draw once the selector has
    // been opened: tap the tower nearest to the pointer (the selector is closed again
    // by DismissTowerTap).
    if ((FramesInPhase() - kPlanSettleFrames) % kRetapFrames != 0) return;
    const TutorialsManager* tutorials = TutorialsManager::Instance.Get();
    const Tower* tower = autoplay::TowerAtHintPointer(tutorials ? tutorials->_towerSwitchTutorial.Get() : nullptr);
    Vector2 p;
    if (!tower || !autoplay::TowerTapPoint(*tower, _towerClickMask, p)) return;
    Say("tapping " + tower->Object().Name() + ", which the tower switch hint points at");
    _finger.Tap(p);
}

bool AutoplayBot::FireHintedSkill() {
    const TutorialsManager* tutorials = TutorialsManager::Instance.Get();
    Tower* tower = autoplay::TowerAtHintPointer(tutorials ? tutorials->_towerSkillTutorial.Get() : nullptr);
    const int64_t now = Time::FrameCount();
    if (!tower) {
        _skillHintSeenFrame = -1;
        return false;
    }
    // The pointer grows in and the title fades in: a player reads them before tapping.
    if (_skillHintSeenFrame < 0) _skillHintSeenFrame = now;
    if (now - _skillHintSeenFrame < kHintReadFrames) return true;
    if (!tower->SkillIsReady() || now - _lastHintedSkillFrame < kTowerTapFrames) return false;
    Vector2 p;
    if (!autoplay::TowerTapPoint(*tower, _towerClickMask, p)) return false;
    Say("firing the skill of " + tower->Object().Name() + ", which the skill hint points at");
    _lastHintedSkillFrame = now;
    _finger.Tap(p);
    return true;
}

void AutoplayBot::AwaitCheck(GameStatesManager& hub) {
    const LevelStages stage = hub.Stage();
    if (stage == LevelStages::Defense) {
        EnterPhase(Phase::AwaitWave);  // the budget ran dry and the road was accepted
        return;
    }
    if (stage == LevelStages::RestoringFailedPath) {
        RoadFailed("the budget ran dry on a road that failed the check");
        return;
    }
    const DrawStageButtons* buttons = _drawButtons.Get();
    Vector2 p;
    if (FramesInPhase() >= _settleFrames && buttons && buttons->_startWaveButton &&
        autoplay::ButtonTapPoint(*buttons->_startWaveButton, p)) {
        Say("the road reaches the destination; pressing start wave");
        _finger.Tap(p);
        EnterPhase(Phase::AwaitWave);
        return;
    }
    if (FramesInPhase() <= _checkWaitFrames) return;
    ++_attempts;
    if (buttons && buttons->_redrawButton && autoplay::ButtonTapPoint(*buttons->_redrawButton, p)) {
        Say("the road does not reach the destination; pressing redraw");
        _finger.Tap(p);
        EnterPhase(Phase::AwaitRestore);
    } else {
        Say("the road does not reach the destination; drawing another stroke over it");
        _route = 0;
        EnterPhase(Phase::PlanRoad);
    }
}

void AutoplayBot::RoadFailed(const char* why) {
    Say(std::string(why) + "; trying another road");
    ++_attempts;
    EnterPhase(Phase::AwaitRestore);
}

void AutoplayBot::ReportUnitsLeft() {
    // A wave this long usually means a unit is stuck somewhere: say where they all are.
    std::string where;
    int count = 0;
    for (const Unit* unit : FindObjectsOfType<Unit>()) {
        const Vector3 p = unit->GetTransform().Position();
        if (count++ < 8)
            where += Format(" (%.1f, %.1f, %.1f)", static_cast<double>(p.x), static_cast<double>(p.y),
                            static_cast<double>(p.z));
    }
    Say("the wave goes on; " + std::to_string(count) + " unit(s) on the field:" + where);
}

void AutoplayBot::FireChargedTowers() {
    const int64_t now = Time::FrameCount();
    bool lost = false;
    for (size_t i = 0; i < _towers.size(); ++i) {
        Tower* tower = _towers[i].Get();
        if (!tower) {
            lost = true;
            continue;
        }
        if (!tower->SkillIsReady() || !tower->CurrentTarget() || now - _lastTapFrame[i] < kTowerTapFrames) continue;
        Vector2 p;
        if (!autoplay::TowerTapPoint(*tower, _towerClickMask, p)) continue;
        _lastTapFrame[i] = now;
        Say("firing the skill of " + tower->Object().Name());
        _finger.Tap(p);
        return;
    }
    if (lost) {  // a tower was replaced: look again
        _towers.clear();
        for (Tower* tower : FindObjectsOfType<Tower>()) _towers.push_back(tower);
        _lastTapFrame.assign(_towers.size(), -1000000);
    }
}

bool AutoplayBot::TapSlippingUnit() {
    const int64_t now = Time::FrameCount();
    const UnitsManager* units = _units.Get();
    const UnitsDestination* destination = _destination.Get();
    if (!units || !destination || _unitsMask == 0 || now - _lastUnitTapFrame < kUnitTapFrames) return false;
    const Vector3 goal = destination->GetTransform().Position();
    Unit* nearest = nullptr;
    float nearestSqr = _slipDistance * _slipDistance;
    for (const Ref<Unit>& ref : units->Units()) {
        Unit* unit = ref.Get();
        if (!unit || unit->IsDead()) continue;
        const Vector3 d = unit->GetTransform().Position() - goal;
        const float sqr = d.x * d.x + d.z * d.z;
        if (sqr < nearestSqr) {
            nearestSqr = sqr;
            nearest = unit;
        }
    }
    Vector2 p;
    if (!nearest || !autoplay::UnitTapPoint(*nearest, _unitsMask, p)) return false;
    if (nearest != _lastTappedUnit.Get())
        Say(Format("tapping a unit that slipped past the towers, %.1f from the destination",
                   static_cast<double>(std::sqrt(nearestSqr))));
    _lastTappedUnit = nearest;
    _lastUnitTapFrame = now;
    _finger.Tap(p);
    return true;
}

void AutoplayBot::PressEndMenuButton() {
    if (FramesInPhase() % std::max(1, _settleFrames) != 0) return;  // the menu comes in over several frames
    const MenuManager* menus = _menus.Get();
    const EndgameMenu* menu = menus ? (_won ? menus->_victoryMenu.Get() : menus->_defeatMenu.Get()) : nullptr;
    if (!menu) {
        if (FramesInPhase() == 0) Say("the level has no end menu to press");
        return;
    }
    if (menu->Enabling()) return;
    for (const CustomButton* button : menu->GetComponentsInChildren<CustomButton>()) {
        Vector2 p;
        if (!autoplay::ButtonTapPoint(*button, p)) continue;
        Say(_won ? "pressing continue" : "pressing retry");
        // Counted once per level, however often a press has to be repeated.
        if (!_endPressed) ++_levelsEnded;
        _endPressed = true;
        _finger.Tap(p);
        EnterPhase(Phase::AwaitNextLevel);
        return;
    }
}

}  // namespace rollway
