/*
 * Walks the object trees of the persistent and the active scene and piles the meshes it accepts
 * into one world-space triangle soup. Each object passes the activity, modifier and layer tests
 * before its mesh is checked and appended, and then its children are walked in turn. The two
 * output vectors are shared by the whole recursion, so the index offset of a mesh depends on what
 * was appended before it.
 */
#include "engine/navigation/SceneMeshCollector.h"

#include <string>

#include "engine/scene/SceneAccess.h"
#include "engine/scene/World.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Rendering.h"

namespace rollway::nav {
namespace {

// The range test comes first because shifting a 32-bit value by a negative amount or by 32 and
// more is undefined. Mask 5 (bits 0 and 2) accepts layers 0 and 2.
bool OnLayers(int layer, int layerMask) {
    return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(layerMask) >> layer) & 1u) != 0;
}

bool Append(const SceneObject& object, const MeshData& mesh, std::vector<Vector3>& vertices,
            std::vector<uint32_t>& indices) {
    const size_t count = mesh.vertices.size();
    // Indices are checked before anything is appended, so a rejected mesh leaves both vectors as
    // they were.
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3)
        if (mesh.triangles[t] >= count || mesh.triangles[t + 1] >= count || mesh.triangles[t + 2] >= count) {
            LogError("NavMeshSurface: the mesh of '" + object.Path() + "' has a triangle index out of range; left out");
            return false;
        }
    const Matrix4& toWorld = object.GetTransform().LocalToWorld();
    // Mesh indices count from the mesh's own first vertex: with 100 vertices already collected,
    // index 3 becomes 103.
    const auto base = static_cast<uint32_t>(vertices.size());
    for (const Vector3& v : mesh.vertices) vertices.push_back(toWorld.MultiplyPoint(v));
    // A mirrored transform turns the faces inside out: the top of a block would face down.
    const bool mirrored = toWorld.Determinant3x3() < 0.0f;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        indices.push_back(base + mesh.triangles[t]);
        indices.push_back(base + mesh.triangles[t + (mirrored ? 2 : 1)]);
        indices.push_back(base + mesh.triangles[t + (mirrored ? 1 : 2)]);
    }
    return true;
}

int CollectTree(const SceneObject& object, int layerMask, std::vector<Vector3>& vertices,
                std::vector<uint32_t>& indices) {
    // Children of an inactive or doomed object are inactive or doomed too.
    if (!object.ActiveInHierarchy() || object.IsDestroyed() || detail::SceneAccess::PendingDestroy(object)) return 0;
    // An enabled modifier that ignores cuts off the whole subtree, while a layer mismatch below
    // skips just this object and still visits its children.
    if (const NavMeshModifier* modifier = object.GetComponent<NavMeshModifier>();
        modifier && modifier->_ignoreFromBuild && modifier->Enabled())
        return 0;
    int taken = 0;
    if (OnLayers(object.Layer(), layerMask)) {
        MeshFilter* filter = object.GetComponent<MeshFilter>();
        if (filter && !detail::SceneAccess::PendingDestroyComponent(*filter)) {
            const std::shared_ptr<MeshData>& mesh = filter->Mesh();
            if (mesh && !mesh->Empty() && Append(object, *mesh, vertices, indices)) ++taken;
        }
    }
    for (const Transform* child : object.GetTransform().Children())
        taken += CollectTree(child->Object(), layerMask, vertices, indices);
    return taken;
}

}  // namespace

int CollectSceneMeshes(int layerMask, std::vector<Vector3>& vertices, std::vector<uint32_t>& indices) {
    vertices.clear();
    indices.clear();
    World* world = World::Current();
    if (!world) return 0;
    int taken = 0;
    for (Scene* scene : {&world->PersistentScene(), &world->ActiveScene()})
        for (const SceneObject* root : scene->Roots()) taken += CollectTree(*root, layerMask, vertices, indices);
    return taken;
}

}  // namespace rollway::nav
