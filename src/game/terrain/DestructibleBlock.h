#pragma once
// One square block of the destructible terrain on its own scene object: shows its ground
// as a mesh and holds the outlines and surface measures the carving works on.
#include <memory>

#include "game/terrain/BlockGeometry.h"
#include "game/terrain/DestructibleBlockData.h"
#include "game/terrain/RendererMaterial.h"
#include "platform/IntGeometry.h"
#include "platform/Ref.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"

namespace rollway {

class DestructibleBlock : public Component {
    ROLLWAY_COMPONENT(DestructibleBlock)

    // The layer the navigation build collects the ground from.
    static constexpr int kLayer = 7;

    DestructibleBlock();

    // Puts the object on the blocks' layer and adds the filter and renderer of the mesh.
    void Awake() override;
    // Both measures start as the mesh's own, so the first carve charges only what it takes.
    void Start() override;

    // Shows geometry kept elsewhere (the terrain keeps all its blocks in one grid) instead
    // of the block's own.
    void AttachGeometry(std::shared_ptr<BlockGeometry> geometry);

    void UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width, float height, float depth);
    DestructibleBlockData GetBlockData() const { return _geometry->GetBlockData(); }
    void LoadBlockData(const DestructibleBlockData& data) { _geometry->LoadBlockData(data); }

    const PolygonSet& Polygons() const { return _geometry->Polygons(); }
    // The ground left in the block, outline by outline.
    void HashState(StateHasher& hasher) const override;
    const MeshData& SharedMesh() const { return _geometry->SharedMesh(); }
    float SubstractedSurfaceVolume() const { return _geometry->SubstractedSurfaceVolume(); }
    float CurrentSurfaceVolume() const { return _geometry->CurrentSurfaceVolume(); }
    float PreviousSurfaceVolume() const { return _geometry->PreviousSurfaceVolume(); }

    void SetMaterial(const RendererMaterial& material);
    MeshRenderer* Renderer() const { return _meshRenderer.Get(); }
    MeshFilter* Filter() const { return _meshFilter.Get(); }

private:
    void ShowMesh();

    std::shared_ptr<BlockGeometry> _geometry;
    Ref<MeshFilter> _meshFilter;
    Ref<MeshRenderer> _meshRenderer;
    RendererMaterial _material;
    bool _hasMaterial = false;
};

}  // namespace rollway
