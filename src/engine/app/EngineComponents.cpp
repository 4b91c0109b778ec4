#include "engine/app/EngineComponents.h"

namespace rollway::app {

void RegisterEngineComponents() {
    // The physics, navigation and rendering components register here as they arrive.
}

}  // namespace rollway::app
