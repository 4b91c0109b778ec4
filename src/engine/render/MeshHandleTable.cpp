/*
 * Keeps a GpuHandle for each shared mesh, keyed by its address, without keeping the mesh alive.
 * Find returns the handle, while ReleaseExpired and Clear give the GPU copies back through the
 * renderer.
 */
#include "engine/render/MeshHandleTable.h"

#include "engine/render/Renderer.h"

namespace rollway::render {

template <class Shared>
GpuHandle& MeshHandleTable::Find(Renderer& renderer, const Shared& mesh) {
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // Same address, other owner: the old mesh died and a new one took its place.
    bool sameOwner = !e.mesh.owner_before(mesh) && !mesh.owner_before(e.mesh);
    if (added || !sameOwner) {
        // The dead mesh's copy is released before its entry, handle included, passes to the new
        // mesh.
        if (!added) Release(renderer, e.handle);
        e.mesh = mesh;
    }
    return e.handle;
}

template GpuHandle& MeshHandleTable::Find(Renderer&, const std::shared_ptr<MeshData>&);
template GpuHandle& MeshHandleTable::Find(Renderer&, const std::shared_ptr<const MeshData>&);

void MeshHandleTable::Release(Renderer& renderer, GpuHandle& handle) { renderer.ReleaseMesh(handle); }

void MeshHandleTable::ReleaseExpired(Renderer& renderer) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Release(renderer, it->second.handle);
            // erase returns the next entry, so the loop advances itself only when nothing was
            // removed.
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void MeshHandleTable::Clear(Renderer& renderer) {
    for (auto& entry : entries_) Release(renderer, entry.second.handle);
    entries_.clear();
}

}  // namespace rollway::render
