#include "game/GameComponents.h"

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/core/ObjectsPool.h"
#include "game/core/PoolManager.h"
#include "game/core/StartupOrder.h"
#include "game/core/TimescaleManager.h"
#include "game/progress/GameProgressManager.h"
#include "game/services/HapticManager.h"
#include "game/services/SDKEvents.h"
#include "game/services/SocialInit.h"
#include "game/towers/EffectControllers.h"
#include "game/towers/TowerProjectile.h"
#include "game/units/DisappearingWeapon.h"
#include "game/units/Unit.h"
#include "game/units/UnitBlotchController.h"
#include "game/core/CallbackList.h"
#include "game/core/InteractableCollision.h"
#include "game/ui/presentation/AdaptiveScreen.h"
#include "game/ui/presentation/CustomButton.h"
#include "game/ui/presentation/FPS_Counter.h"
#include "game/ui/presentation/FirstTapHandler.h"
#include "game/ui/presentation/GraphicAlphaController.h"
#include "game/ui/presentation/HapticButton.h"
#include "game/ui/presentation/IdleScaler.h"
#include "game/ui/presentation/OutlinedText.h"
#include "game/ui/presentation/RotateToCamera.h"
#include "game/ui/presentation/SafeArea.h"
#include "game/ui/presentation/ScaleController.h"
#include "game/ui/presentation/SlideController.h"
#include "game/ui/presentation/UIElement.h"
#include "game/ui/presentation/UIRotator.h"
#include "platform/ComponentTypes.h"

namespace rollway {

void RegisterGameComponents() {
    RegisterComponent<DontDestroy>("DontDestroy");
    RegisterComponent<CustomBehaviour>("CustomBehaviour");
    RegisterComponent<StartAndAwakeQueue>("StartAndAwakeQueue");
    RegisterComponent<GameStatesManager>("GameStatesManager");
    RegisterComponent<LevelManager>("LevelManager");
    RegisterComponent<TimescaleManager>("TimescaleManager");
    RegisterComponent<GameProgressManager>("GameProgressManager");
    RegisterComponent<SDKEvents>("SDKEvents");
    RegisterComponent<SocialInit>("SocialInit");
    RegisterComponent<HapticManager>("HapticManager");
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
    RegisterComponent<Unit>("Unit");
    RegisterComponent<DisappearingWeapon>("DisappearingWeapon");
    RegisterComponent<UnitBlotchController>("UnitBlotchController");
    RegisterComponent<InteractableCollision>("InteractableCollision");
    RegisterComponent<GraphicAlphaController>("GraphicAlphaController");
    RegisterComponent<ScaleController>("ScaleController");
    RegisterComponent<SlideController>("SlideController");
    RegisterComponent<UIElement>("UIElement");
    RegisterComponent<CustomButton>("CustomButton");
    RegisterComponent<HapticButton>("HapticButton");
    RegisterComponent<FirstTapHandler>("FirstTapHandler");
    RegisterComponent<IdleScaler>("IdleScaler");
    RegisterComponent<OutlinedText>("OutlinedText");
    RegisterComponent<UIRotator>("UIRotator");
    RegisterComponent<RotateToCamera>("RotateToCamera");
    RegisterComponent<SafeArea>("SafeArea");
    RegisterComponent<Inputs::AdaptiveScreen>("AdaptiveScreen");
    RegisterComponent<FPS_Counter>("FPS_Counter");
    RegisterCallbackMethod<HapticButton, &HapticButton::SwitchHapticActivity>("SwitchHapticActivity");
}

}  // namespace rollway
