/*
 * Ties the game's component classes to the text names that data files use for them, and gives a
 * few of their methods names by which they can be called. It is one flat list, run from top to
 * bottom when the function is called rather than during static initialisation, so nothing here is
 * registered until then. The includes are needed because taking a method's address requires the
 * complete class. In this list each callback method comes after the registration of its own class;
 * new entries should keep that order.
 */
#include "game/GameComponents.h"

#include "game/autoplay/AutoplayBot.h"
#include "game/autoplay/AutoplayLauncher.h"
#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectsPool.h"
#include "game/core/PoolManager.h"
#include "game/core/StartupOrder.h"
#include "game/core/TimescaleManager.h"
#include "game/dice/CubeCollisionsHandler.h"
#include "game/dice/CubeFacetPoint.h"
#include "game/dice/CubeFacetsHandler.h"
#include "game/dice/CubeThrowSimulator.h"
#include "game/dice/CubeThrower.h"
#include "game/dice/CubesManager.h"
#include "game/dice/TowerSpawnPoint.h"
#include "game/dice/TowerClickCatcher.h"
#include "game/dice/TowerPedestal.h"
#include "game/dice/TowerSelector.h"
#include "game/dice/TowerSelectorElement.h"
#include "game/dice/TowersRerollButton.h"
#include "game/dice/TowersSpawner.h"
#include "game/economy/PlayerHitPoints.h"
#include "game/economy/PlayerMoney.h"
#include "game/economy/UpgradeElement.h"
#include "game/economy/UpgradeManager.h"
#include "game/ui/hud/LevelTitle.h"
#include "game/ui/hud/PlayerHitPointsBar.h"
#include "game/ui/hud/WalletUI.h"
#include "game/ui/menus/EndgameMenu.h"
#include "game/ui/menus/MenuController.h"
#include "game/ui/menus/MenuManager.h"
#include "game/ui/menus/PauseButton.h"
#include "game/ui/menus/SpeedButton.h"
#include "game/ui/menus/TowerUnlockMenu.h"
#include "game/ui/menus/TowerUnlockProgressElement.h"
#include "game/ui/menus/UnlockProgress.h"
#include "game/progress/GameProgressManager.h"
#include "game/services/HapticManager.h"
#include "game/services/SDKEvents.h"
#include "game/services/SocialInit.h"
#include "game/tutorials/HandTapAnimation.h"
#include "game/tutorials/SkillHintPointer.h"
#include "game/tutorials/StrokeTraceAnimation.h"
#include "game/tutorials/TowerClickTutorial.h"
#include "game/tutorials/TutorialShowing.h"
#include "game/tutorials/TutorialShowingWithDisappear.h"
#include "game/tutorials/TutorialsManager.h"
#include "game/towers/EffectControllers.h"
#include "game/towers/TowerProjectile.h"
#include "game/towers/ArrowAnimatorEventLauncher.h"
#include "game/towers/ArrowProjectile.h"
#include "game/towers/ArrowsRainSkill.h"
#include "game/towers/Ballista.h"
#include "game/towers/BowAnimator.h"
#include "game/towers/Cannon.h"
#include "game/towers/CannonProjectile.h"
#include "game/towers/Catapult.h"
#include "game/towers/CatapultProjectile.h"
#include "game/towers/ChargeRingSprite.h"
#include "game/towers/EffectLifetime.h"
#include "game/towers/Flamethrower.h"
#include "game/towers/LightningSkill.h"
#include "game/towers/Mortar.h"
#include "game/towers/MortarProjectile.h"
#include "game/towers/RadiusVisualizer.h"
#include "game/towers/Tesla.h"
#include "game/towers/TeslaDischargeController.h"
#include "game/towers/TowerEnemyDetecter.h"
#include "game/towers/TowerSkillProgressBar.h"
#include "game/units/DisappearingWeapon.h"
#include "game/units/TapDamager.h"
#include "game/units/Unit.h"
#include "game/units/UnitBlotchController.h"
#include "game/units/AimPoints.h"
#include "game/units/BarFillSprite.h"
#include "game/units/MoveAndAnimSpeedRatio.h"
#include "game/units/SpawnerIndicator.h"
#include "game/units/SpawnerIndicatorManager.h"
#include "game/units/UnitAnimator.h"
#include "game/units/UnitHitPointsBar.h"
#include "game/units/UnitProjectileCatcher.h"
#include "game/units/UnitSpawnPoint.h"
#include "game/units/UnitSpawner.h"
#include "game/units/UnitWaypointsHandler.h"
#include "game/units/UnitsDestination.h"
#include "game/units/UnitsManager.h"
#include "game/core/CallbackList.h"
#include "game/core/InteractableCollision.h"
#include "game/ui/presentation/AdaptiveScreen.h"
#include "game/ui/presentation/CustomButton.h"
#include "game/ui/presentation/FPS_Counter.h"
#include "game/ui/presentation/FirstTapHandler.h"
#include "game/ui/presentation/HideAtLevelEnd.h"
#include "game/ui/presentation/GraphicAlphaController.h"
#include "game/ui/presentation/HapticButton.h"
#include "game/ui/presentation/IdleScaler.h"
#include "game/ui/presentation/OutlinedText.h"
#include "game/ui/presentation/RotateToCamera.h"
#include "game/ui/presentation/SafeArea.h"
#include "game/ui/presentation/TouchTargetSize.h"
#include "game/ui/presentation/ScaleController.h"
#include "game/ui/presentation/SlideController.h"
#include "game/ui/presentation/UIElement.h"
#include "game/ui/presentation/UIRotator.h"
#include "game/terrain/CircleClipper.h"
#include "game/terrain/ClipCostBar.h"
#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleBlock.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/DrawStageButtons.h"
#include "game/terrain/Obstacle.h"
#include "game/terrain/PathChecker.h"
#include "game/terrain/RuntimeCircleClipper.h"
#include "game/terrain/TerrainCombiner.h"
#include "game/terrain/TerrainRestorer.h"
#include "platform/ComponentTypes.h"

namespace rollway {

// Must run before anything looks up one of these components by name. Each line pairs a C++ type,
// which the compiler checks, with a string, which it does not: a misspelt "Unit" would still build
// and would just no longer match the data. When a class is renamed, keep the old string or change
// the data files along with it. A new component needs its include and a line here, plus a callback
// line for each method to be reached by name. The function keeps no state, so a second call would
// repeat the whole list.
void RegisterGameComponents() {
    RegisterComponent<DontDestroy>("DontDestroy");
    RegisterComponent<CustomBehaviour>("CustomBehaviour");
    RegisterComponent<StartAndAwakeQueue>("StartAndAwakeQueue");
    // AutoplayBot recognises a new level by this component: when Instance differs from the hub it
    // holds, it starts the level over and subscribes to the new hub's Victory and Defeat.
    RegisterComponent<GameStatesManager>("GameStatesManager");
    RegisterComponent<CubeFacetPoint>("CubeFacetPoint");
    RegisterComponent<CubeFacetsHandler>("CubeFacetsHandler");
    RegisterComponent<CubeCollisionsHandler>("CubeCollisionsHandler");
    RegisterComponent<CubeThrowSimulator>("CubeThrowSimulator");
    RegisterComponent<CubeThrower>("CubeThrower");
    RegisterComponent<TowerSpawnPoint>("TowerSpawnPoint");
    RegisterComponent<CubesManager>("CubesManager");
    RegisterComponent<TowersSpawner>("TowersSpawner");
    RegisterComponent<TowerPedestal>("TowerPedestal");
    RegisterComponent<TowersRerollButton>("TowersRerollButton");
    // AutoplayBot copies _towerClickLayer from the level's catcher. Where a level has none, it
    // keeps the mask it already had, which at first is the TowerClick layer.
    RegisterComponent<TowerClickCatcher>("TowerClickCatcher");
    RegisterComponent<TowerSelector>("TowerSelector");
    RegisterComponent<TowerSelectorElement>("TowerSelectorElement");
    // The string carries the method's name alone, without its class. The callback names in this
    // function are all different, so keep a new one distinct from the rest as well.
    RegisterCallbackMethod<TowersRerollButton, &TowersRerollButton::RerollTowers>("RerollTowers");
    RegisterCallbackMethod<TowerSelectorElement, &TowerSelectorElement::OnElementSelected>("OnElementSelected");
    RegisterComponent<LevelManager>("LevelManager");
    RegisterComponent<AutoplayLauncher>("AutoplayLauncher");
    // A negative _levelsToPlay is replaced in Awake by Application::AutoplayLevels(), and 0 sets
    // no limit. With 2, the bot quits when the level after its second pressed end menu begins; a
    // lost level counts as much as a won one.
    RegisterComponent<AutoplayBot>("AutoplayBot");
    RegisterComponent<TimescaleManager>("TimescaleManager");
    RegisterComponent<GameProgressManager>("GameProgressManager");
    RegisterComponent<SDKEvents>("SDKEvents");
    RegisterComponent<SocialInit>("SocialInit");
    RegisterComponent<HapticManager>("HapticManager");
    // The pools have no headers of their own name among the includes, so look for their classes in
    // the shared pool headers.
    RegisterComponent<EffectsPool>("EffectsPool");
    RegisterComponent<TeslaEffectsPool>("TeslaEffectsPool");
    RegisterComponent<TowerProjectilePool>("TowerProjectilePool");
    RegisterComponent<UnitsPool>("UnitsPool");
    RegisterComponent<WeaponsPool>("WeaponsPool");
    RegisterComponent<BlotchesPool>("BlotchesPool");
    RegisterComponent<PoolManager>("PoolManager");
    RegisterComponent<EffectController>("EffectController");
    RegisterComponent<FlamethrowerEffectController>("FlamethrowerEffectController");
    RegisterComponent<TeslaEffectController>("TeslaEffectController");
    RegisterComponent<TowerProjectile>("TowerProjectile");
    RegisterComponent<CatapultProjectile>("CatapultProjectile");
    RegisterComponent<MortarProjectile>("MortarProjectile");
    // Concrete towers are registered under their own names. Tower, the type AutoplayBot searches
    // for when it lists, taps and fires towers, gets no name in this list.
    RegisterComponent<Catapult>("Catapult");
    RegisterComponent<Mortar>("Mortar");
    RegisterComponent<ArrowProjectile>("ArrowProjectile");
    RegisterComponent<CannonProjectile>("CannonProjectile");
    RegisterComponent<BowAnimator>("BowAnimator");
    RegisterComponent<ArrowAnimatorEventLauncher>("ArrowAnimatorEventLauncher");
    RegisterComponent<ArrowsRainSkill>("ArrowsRainSkill");
    RegisterComponent<LightningSkill>("LightningSkill");
    RegisterComponent<TeslaDischargeController>("TeslaDischargeController");
    RegisterComponent<Ballista>("Ballista");
    RegisterComponent<Cannon>("Cannon");
    RegisterComponent<Flamethrower>("Flamethrower");
    RegisterComponent<Tesla>("Tesla");
    RegisterComponent<TowerEnemyDetecter>("TowerEnemyDetecter");
    RegisterComponent<RadiusVisualizer>("RadiusVisualizer");
    RegisterComponent<TowerSkillProgressBar>("TowerSkillProgressBar");
    RegisterComponent<ChargeRingSprite>("ChargeRingSprite");
    RegisterComponent<EffectLifetime>("EffectLifetime");
    RegisterComponent<Unit>("Unit");
    // AutoplayBot takes the layers for tapping units from this component's _unitsLayer. In a level
    // without one its mask is 0, and it leaves slipping units alone.
    RegisterComponent<TapDamager>("TapDamager");
    RegisterComponent<DisappearingWeapon>("DisappearingWeapon");
    RegisterComponent<UnitBlotchController>("UnitBlotchController");
    RegisterComponent<AimPoints>("AimPoints");
    RegisterComponent<BarFillSprite>("BarFillSprite");
    RegisterComponent<MoveAndAnimSpeedRatio>("MoveAndAnimSpeedRatio");
    RegisterComponent<UnitAnimator>("UnitAnimator");
    RegisterComponent<UnitHitPointsBar>("UnitHitPointsBar");
    RegisterComponent<UnitProjectileCatcher>("UnitProjectileCatcher");
    // Its position is the point from which AutoplayBot measures how far a unit has slipped
    // through. Only x and z count: a unit 3 away along x and 4 along z is 5 away at whatever
    // height.
    RegisterComponent<UnitsDestination>("UnitsDestination");
    RegisterComponent<UnitWaypointsHandler>("UnitWaypointsHandler");
    RegisterComponent<UnitSpawnPoint>("UnitSpawnPoint");
    RegisterComponent<UnitSpawner>("UnitSpawner");
    RegisterComponent<UnitsManager>("UnitsManager");
    RegisterComponent<SpawnerIndicator>("SpawnerIndicator");
    RegisterComponent<SpawnerIndicatorManager>("SpawnerIndicatorManager");
    RegisterComponent<InteractableCollision>("InteractableCollision");
    RegisterComponent<GraphicAlphaController>("GraphicAlphaController");
    RegisterComponent<ScaleController>("ScaleController");
    RegisterComponent<SlideController>("SlideController");
    RegisterComponent<UIElement>("UIElement");
    // AutoplayBot finds what to press on an end menu by collecting the CustomButton components
    // beneath it, and buys an upgrade only if the element's button object carries one.
    RegisterComponent<CustomButton>("CustomButton");
    RegisterComponent<HapticButton>("HapticButton");
    RegisterComponent<FirstTapHandler>("FirstTapHandler");
    RegisterComponent<HideAtLevelEnd>("HideAtLevelEnd");
    RegisterComponent<IdleScaler>("IdleScaler");
    // Without an instance of this manager, AutoplayBot does not wait for the hand that shows the
    // first throw and picks a tap point itself.
    RegisterComponent<TutorialsManager>("TutorialsManager");
    RegisterComponent<TowerClickTutorial>("TowerClickTutorial");
    RegisterComponent<SkillHintPointer>("SkillHintPointer");
    RegisterComponent<TutorialShowing>("TutorialShowing");
    RegisterComponent<TutorialShowingWithDisappear>("TutorialShowingWithDisappear");
    RegisterComponent<HandTapAnimation>("HandTapAnimation");
    RegisterComponent<StrokeTraceAnimation>("StrokeTraceAnimation");
    RegisterComponent<OutlinedText>("OutlinedText");
    RegisterComponent<UIRotator>("UIRotator");
    RegisterComponent<RotateToCamera>("RotateToCamera");
    RegisterComponent<SafeArea>("SafeArea");
    RegisterComponent<TouchTargetSize>("TouchTargetSize");
    // The only type here that needs a namespace qualifier. The registered string leaves it out, so
    // data must say "AdaptiveScreen" and not "Inputs::AdaptiveScreen".
    RegisterComponent<Inputs::AdaptiveScreen>("AdaptiveScreen");
    RegisterComponent<FPS_Counter>("FPS_Counter");
    RegisterCallbackMethod<HapticButton, &HapticButton::SwitchHapticActivity>("SwitchHapticActivity");
    // Lets tools and tests drive a level past the dice stage from a script.
    RegisterCallbackMethod<GameStatesManager, &GameStatesManager::CallTowersSpawned>("CallTowersSpawned");
    // And to the end of a level, to look at its menus.
    RegisterCallbackMethod<GameStatesManager, &GameStatesManager::CallVictory>("CallVictory");
    // MenuManager holds separate victory and defeat menus, so each outcome needs its own callback
    // for a script to reach both.
    RegisterCallbackMethod<GameStatesManager, &GameStatesManager::CallDefeat>("CallDefeat");
    RegisterComponent<DestructibleTerrain>("DestructibleTerrain");
    RegisterComponent<DestructibleBlock>("DestructibleBlock");
    RegisterComponent<RuntimeCircleClipper>("RuntimeCircleClipper");
    RegisterComponent<CircleClipper>("CircleClipper");
    // AutoplayBot will not plan a stroke while HavePoints() is false. A level without this
    // component is never held up by the budget.
    RegisterComponent<ClipCostHandler>("ClipCostHandler");
    RegisterComponent<ClipCostBar>("ClipCostBar");
    RegisterComponent<PathChecker>("PathChecker");
    // After a failed road AutoplayBot plans again only once the stage is back to DrawingPath,
    // IsRestoring() is false and its settle time has passed.
    RegisterComponent<TerrainRestorer>("TerrainRestorer");
    RegisterComponent<TerrainCombiner>("TerrainCombiner");
    RegisterComponent<Obstacle>("Obstacle");
    RegisterComponent<DrawStageButtons>("DrawStageButtons");
    RegisterComponent<PlayerHitPoints>("PlayerHitPoints");
    RegisterComponent<PlayerMoney>("PlayerMoney");
    // AutoplayBot reads the price and level from here and always keeps the price of a reroll in
    // hand. With 100 money and a reroll at 50, an upgrade for 60 is passed over because 40 would
    // remain, while one for 50 is allowed.
    RegisterComponent<UpgradeElement>("UpgradeElement");
    RegisterComponent<UpgradeManager>("UpgradeManager");
    // A registration holds just a class, a method and a name, with no argument to say which
    // upgrade is meant. That is why each of the manager's three elements, _health, _pathLength and
    // _towerDamage, has a method of its own. A fourth upgrade would need another line here.
    RegisterCallbackMethod<UpgradeManager, &UpgradeManager::UpgradeHealth>("UpgradeHealth");
    RegisterCallbackMethod<UpgradeManager, &UpgradeManager::UpgradePathLength>("UpgradePathLength");
    RegisterCallbackMethod<UpgradeManager, &UpgradeManager::UpgradeTowerDamage>("UpgradeTowerDamage");
    RegisterComponent<PlayerHitPointsBar>("PlayerHitPointsBar");
    RegisterComponent<WalletUI>("WalletUI");
    RegisterComponent<MenuController>("MenuController");
    RegisterComponent<EndgameMenu>("EndgameMenu");
    RegisterComponent<MenuManager>("MenuManager");
    RegisterComponent<PauseButton>("PauseButton");
    RegisterComponent<SpeedButton>("SpeedButton");
    // No included header is named after RetryButton; its declaration arrives through one of the
    // others, so removing a menu include that looks unrelated can break this line.
    RegisterComponent<RetryButton>("RetryButton");
    RegisterComponent<TowerUnlockMenu>("TowerUnlockMenu");
    RegisterComponent<UnlockProgress>("UnlockProgress");
    RegisterComponent<TowerUnlockProgressElement>("TowerUnlockProgressElement");
    RegisterComponent<LevelTitle>("LevelTitle");
    RegisterCallbackMethod<MenuManager, &MenuManager::ShowPauseMenu>("ShowPauseMenu");
    RegisterCallbackMethod<MenuManager, &MenuManager::Resume>("Resume");
    RegisterCallbackMethod<MenuManager, &MenuManager::LoadLevel>("LoadLevel");
    // Reloading is registered on RetryButton, whereas LoadLevel above belongs to MenuManager. The
    // class given here has to be the one that declares the method, whichever menu shows the
    // button.
    RegisterCallbackMethod<RetryButton, &RetryButton::ReloadLevel>("ReloadLevel");
    RegisterCallbackMethod<SpeedButton, &SpeedButton::NextSpeed>("NextSpeed");
}

}  // namespace rollway
