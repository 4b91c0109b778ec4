#include "game/GameComponents.h"

#include "game/core/StartupOrder.h"
#include "platform/ComponentTypes.h"

namespace rollway {

void RegisterGameComponents() {
    RegisterComponent<DontDestroy>("DontDestroy");
    RegisterComponent<CustomBehaviour>("CustomBehaviour");
    RegisterComponent<StartAndAwakeQueue>("StartAndAwakeQueue");
}

}  // namespace rollway
