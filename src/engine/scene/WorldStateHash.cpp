/*
 * Folds the live state of the loaded scene trees, then the random generator, into one 64-bit
 * value, visiting an object's components before its children.
 */
#include "engine/scene/WorldStateHash.h"

#include <cstdio>

#include "engine/scene/World.h"
#include "engine/storage/RandomState.h"
#include "platform/StateHasher.h"

namespace rollway {
namespace {

void HashTree(const SceneObject& object, StateHasher& hasher) {
    // Returning here leaves out the whole subtree, so children of a destroyed object add nothing
    // either.
    if (object.IsDestroyed()) return;
    for (const auto& component : object.Components())
        if (!component->IsDestroyed()) component->HashState(hasher);
    for (const Transform* child : object.GetTransform().Children()) HashTree(child->Object(), hasher);
}

}  // namespace

std::uint64_t HashWorldState(World& world) {
    StateHasher hasher;
    world.ForEachLoadedRoot([&](SceneObject& root) { HashTree(root, hasher); });
    storage::HashRandomState(hasher);
    return hasher.Value();
}

std::string StateHashText(std::uint64_t hash) {
    // Sixteen digits plus the terminator; 255 becomes 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace rollway
