#pragma once
// One GPU handle per mesh, however many objects share it (every "cube" MeshFilter holds
// the same built-in mesh), so shared meshes upload once and draw instanced.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/GpuHandle.h"
#include "platform/MeshData.h"

namespace rollway::render {

class Renderer;

class MeshHandleTable {
public:
    // The handle for this mesh. A mesh freed and another made at the same address get
    // different handles.
    GpuHandle& HandleFor(Renderer& renderer, const std::shared_ptr<MeshData>& mesh) { return Find(renderer, mesh); }
    GpuHandle& HandleFor(Renderer& renderer, const std::shared_ptr<const MeshData>& mesh) { return Find(renderer, mesh); }
    // Frees the GPU copies of meshes nobody holds any more.
    void ReleaseExpired(Renderer& renderer);
    void Clear(Renderer& renderer);
    size_t Size() const { return entries_.size(); }

private:
    template <class Shared>
    GpuHandle& Find(Renderer& renderer, const Shared& mesh);
    void Release(Renderer& renderer, GpuHandle& handle);

    struct Entry {
        std::weak_ptr<const MeshData> mesh;
        GpuHandle handle;
    };
    std::unordered_map<const MeshData*, Entry> entries_;
};

}  // namespace rollway::render
