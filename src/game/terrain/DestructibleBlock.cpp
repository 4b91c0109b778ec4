#include "game/terrain/DestructibleBlock.h"

#include "platform/StateHasher.h"

namespace rollway {

DestructibleBlock::DestructibleBlock() : _geometry(std::make_shared<BlockGeometry>()) {}

void DestructibleBlock::HashState(StateHasher& hasher) const {
    hasher.Add(std::string_view("DestructibleBlock"));
    hasher.Add(Object().ActiveInHierarchy());
    hasher.Add(Polygons());
}

void DestructibleBlock::Awake() {
    Object().SetLayer(kLayer);
    MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter) filter = &Object().AddComponent<MeshFilter>();
    _meshFilter = filter;
    MeshRenderer* renderer = GetComponent<MeshRenderer>();
    if (!renderer) renderer = &Object().AddComponent<MeshRenderer>();
    _meshRenderer = renderer;
    // Under the terrain's mirrored parent the top face shows its back to the camera.
    renderer->_doubleSided = true;
    if (_hasMaterial) _material.ApplyTo(*renderer);
    ShowMesh();
}

void DestructibleBlock::Start() { _geometry->ResetSurfaceVolumes(); }

void DestructibleBlock::AttachGeometry(std::shared_ptr<BlockGeometry> geometry) {
    if (!geometry) return;
    _geometry = std::move(geometry);
    ShowMesh();
}

void DestructibleBlock::UpdateGeometryWithMoreVertices(const PolygonSet& inPolygons, float width, float height,
                                                       float depth) {
    _geometry->UpdateGeometryWithMoreVertices(inPolygons, width, height, depth);
}

void DestructibleBlock::SetMaterial(const RendererMaterial& material) {
    _material = material;
    _hasMaterial = true;
    if (MeshRenderer* renderer = _meshRenderer.Get()) material.ApplyTo(*renderer);
}

void DestructibleBlock::ShowMesh() {
    MeshFilter* filter = _meshFilter.Get();
    if (!filter) return;
    // The filter shares the geometry's own mesh (kept alive by the geometry's owner), so a
    // rebuild shows without copying; the mesh's version tells the renderer it changed.
    auto* mesh = const_cast<MeshData*>(&_geometry->SharedMesh());
    mesh->changesOften = true;
    filter->SetMesh(std::shared_ptr<MeshData>(_geometry, mesh));
}

}  // namespace rollway
