/*
 * Static access to the private fields of SceneObject, Component and Transform for the code that
 * runs the scene. The plain setters write a field and nothing else: they call no hooks and don't
 * recompute who is active, so World has to follow them with the steps that make the change take
 * effect. The awoken, started, live and pending-start flags record how far a component has come,
 * and World reads them to decide which hook is due.
 */
#pragma once
// The engine's access to the private state of objects and components. Only engine code
// includes this header.
#include "platform/Scene.h"

namespace rollway {
class World;
}

namespace rollway::detail {

class SceneAccess {
public:
    // Objects
    static void SetScene(SceneObject& o, Scene* s) { o.scene_ = s; }
    static void MarkTemplate(SceneObject& o, bool t) { o.isTemplate_ = t; }
    static bool PendingDestroy(const SceneObject& o) { return o.pendingDestroy_; }
    static void SetPendingDestroy(SceneObject& o) { o.pendingDestroy_ = true; }
    // Killing the token tells existing handles that the object is gone. The memory itself remains
    // until World sweeps its objects or is torn down.
    static void MarkDestroyed(SceneObject& o) {
        o.destroyed_ = true;
        LifeToken::KillIfAny(o.token_);
    }
    // Whether a handle was ever taken to it (it then has a life token).
    static bool EverPointedAt(const SceneObject& o) { return o.token_ != nullptr; }
    static bool EverPointedAt(const Component& c) { return c.token_ != nullptr; }
    static void SetActiveSelfRaw(SceneObject& o, bool a) { o.activeSelf_ = a; }
    static void SetActiveInHierarchyRaw(SceneObject& o, bool a) { o.activeInHierarchy_ = a; }
    static std::vector<std::unique_ptr<Component>>& ComponentList(SceneObject& o) { return o.components_; }
    // Expects a child without a parent: nothing here removes it from an old list, so it would end
    // up listed under two parents. It becomes the last sibling, and its cached world matrix is
    // dropped because the parent's matrix is a factor of it.
    static void AttachChild(Transform& parent, Transform& child) {
        child.parent_ = &parent;
        parent.children_.push_back(&child);
        child.Invalidate();
    }
    static void DetachFromParent(Transform& child);

    // Components
    static void SetObject(Component& c, SceneObject* o) { c.object_ = o; }
    static bool Awoken(const Component& c) { return c.awoken_; }
    static void SetAwoken(Component& c) { c.awoken_ = true; }
    static bool Started(const Component& c) { return c.started_; }
    static void SetStarted(Component& c) { c.started_ = true; }
    static bool Live(const Component& c) { return c.live_; }
    static void SetLive(Component& c, bool v) { c.live_ = v; }
    // True while the component waits in World's start queue, so disabling and re-enabling it
    // before its Start doesn't queue it twice.
    static bool PendingStart(const Component& c) { return c.pendingStart_; }
    static void SetPendingStart(Component& c, bool v) { c.pendingStart_ = v; }
    static void SetEnabledRaw(Component& c, bool v) { c.enabled_ = v; }
    static void MarkDestroyed(Component& c) {
        c.destroyed_ = true;
        LifeToken::KillIfAny(c.token_);
    }
    static bool PendingDestroyComponent(const Component& c) { return c.pendingDestroy_; }
    static void SetPendingDestroyComponent(Component& c) { c.pendingDestroy_ = true; }
    static uint8_t Hooks(const Component& c) { return c.hooks_; }
    static void SetHooks(Component& c, uint8_t h) { c.hooks_ = h; }
    // Position of the component in one of World's three hook lists (0 to 2), negative when it
    // isn't in that list.
    static int32_t& HookSlot(Component& c, int list) { return c.hookSlot_[list]; }
    static uint64_t CreationIndex(const Component& c) { return c.creationIndex_; }
    static void SetCreationIndex(Component& c, uint64_t i) { c.creationIndex_ = i; }
    static void RoutineStarted(Component& c) { ++c.routineCount_; }
    // The test keeps an unmatched end from taking the count below zero.
    static void RoutineEnded(Component& c) { if (c.routineCount_) --c.routineCount_; }
    static uint32_t RoutineCount(const Component& c) { return c.routineCount_; }
};

}  // namespace rollway::detail
