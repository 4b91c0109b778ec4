#pragma once
// Start-up facilities: DontDestroy keeps its object across scene loads; components
// deriving from CustomBehaviour are started in four ordered phases by the scene's
// StartAndAwakeQueue, so every early step of every such component runs before any
// late step.
#include <vector>

#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class DontDestroy : public Component {
    ROLLWAY_COMPONENT(DontDestroy)
    void Awake() override;
};

class CustomBehaviour : public Component {
    ROLLWAY_COMPONENT(CustomBehaviour)
    virtual void EarlyAwake() {}
    virtual void LateAwake() {}
    virtual void EarlyStart() {}
    virtual void LateStart() {}
};

class StartAndAwakeQueue : public Component {
    ROLLWAY_COMPONENT(StartAndAwakeQueue)
    void Awake() override;
    void Start() override;
    const std::vector<Ref<CustomBehaviour>>& Initializers() const { return _initializers; }

private:
    // Every CustomBehaviour in the loaded scenes (inactive included) when the queue woke.
    std::vector<Ref<CustomBehaviour>> _initializers;
};

}  // namespace rollway
