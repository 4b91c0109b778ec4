#pragma once
// The points of a unit that towers aim at: its head, its hips and its feet.
#include <cstdint>

#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

enum class AimPointTypes : int32_t { Head = 0, Hips = 1, Foots = 2, TerrainLevel = 3 };

class AimPoints : public Component {
    ROLLWAY_COMPONENT(AimPoints)
    template <class V> void Reflect(V& v) {
        v("Head", Head);
        v("Hips", Hips);
        v("Foots", Foots);
    }

    // Shots aimed at the ground level go for the hips: towers lower the point themselves.
    // Falls back to the unit's own transform when the point is not set.
    Transform& GetAimPoint(AimPointTypes type) const;

    Ref<SceneObject> Head;
    Ref<SceneObject> Hips;
    Ref<SceneObject> Foots;
};

}  // namespace rollway
