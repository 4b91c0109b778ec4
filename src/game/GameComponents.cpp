#include "game/GameComponents.h"

#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/core/StartupOrder.h"
#include "game/core/TimescaleManager.h"
#include "game/progress/GameProgressManager.h"
#include "game/services/HapticManager.h"
#include "game/services/SDKEvents.h"
#include "game/services/SocialInit.h"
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
}

}  // namespace rollway
