#pragma once
// When the wave starts, the carved blocks become one static mesh with a collider, and the
// blocks go: nothing is carved after that.
#include "game/terrain/DestructibleTerrain.h"
#include "platform/Event.h"
#include "platform/Physics.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class TerrainCombiner : public Component {
    ROLLWAY_COMPONENT(TerrainCombiner)
    template <class V> void Reflect(V& v) {
        v("_meshFilter", _meshFilter);
        v("_meshCollider", _meshCollider);
        v("_terrain", _terrain);
    }

    void Start() override;
    void OnDestroy() override;

    // Merges every block's mesh in world coordinates (32-bit indices) and destroys the terrain.
    void Combine();

    Ref<MeshFilter> _meshFilter;
    Ref<MeshCollider> _meshCollider;
    Ref<DestructibleTerrain> _terrain;

private:
    ScopedConnection _startSpawnEnemies;
};

}  // namespace rollway
