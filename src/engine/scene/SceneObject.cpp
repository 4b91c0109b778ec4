/*
 * Connects the objects and components that game code holds to the current World. Changes of active
 * or enabled state, added components and routines are passed to the world, which runs the hooks
 * that follow from them. With no current world, the state setters and component adding only store
 * the value, and no hook runs.
 */
#include "engine/scene/SceneAccess.h"
#include "engine/scene/World.h"
#include "platform/Log.h"

namespace rollway {

using detail::SceneAccess;

SceneObject::SceneObject(std::string name) : name_(std::move(name)), transform_(*this) {}

// The token exists only if a handle was taken. It is killed before this object lets go of it, so
// handles that outlive the object find it dead.
SceneObject::~SceneObject() {
    if (!token_) return;
    token_->Kill();
    token_->Release();
}

void SceneObject::SetActive(bool active) {
    if (World* w = World::Current()) w->SetActive(*this, active);
    else activeSelf_ = active;
}

// Walks up and prepends each name, so C under B under A gives "A/B/C".
std::string SceneObject::Path() const {
    std::string p = name_;
    for (const Transform* t = transform_.Parent(); t; t = t->Parent()) p = t->Object().Name() + "/" + p;
    return p;
}

Component& SceneObject::AddComponentInstance(std::unique_ptr<Component> component) {
    World* w = World::Current();
    if (!w) {
        // Awake is not called here. World::RefreshActive wakes such a component when it later
        // activates the object.
        SceneAccess::SetObject(*component, this);
        components_.push_back(std::move(component));
        return *components_.back();
    }
    return w->AddComponent(*this, std::move(component));
}

Component::Component() = default;

Component::~Component() {
    if (!token_) return;
    token_->Kill();
    token_->Release();
}

// Valid only once the component has been attached; in its constructor object_ is not yet set.
Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }

void Component::SetEnabled(bool enabled) {
    if (World* w = World::Current()) w->SetComponentEnabled(*this, enabled);
    else enabled_ = enabled;
}

// World sets live_ before OnEnable and clears it before OnDisable, so this is true inside the
// first and false inside the second.
bool Component::IsActiveAndEnabled() const { return live_ && !destroyed_; }

// The object must be active, but the component may be disabled. On refusal the caller gets an
// empty handle.
RoutineHandle Component::StartRoutine(Routine routine, RoutineHandle* publishTo) {
    World* w = World::Current();
    if (!w || destroyed_ || !object_ || !object_->ActiveInHierarchy()) {
        Log(std::string("Routine not started: ") + (object_ ? object_->Name() : std::string("?")) +
            " is not active in the scene");
        return {};
    }
    return w->Routines().Start(this, std::move(routine), publishTo);
}

void Component::StopRoutine(RoutineHandle handle) {
    if (World* w = World::Current()) w->Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    // The count spares the scheduler a search when this component has no routines.
    if (World* w = World::Current(); w && routineCount_) w->Routines().StopAllOf(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    World* w = World::Current();
    return w && w->Routines().IsRunning(handle);
}

uint8_t detail::RegisterHooks(Component& c, uint8_t hooks) {
    SceneAccess::SetHooks(c, hooks);
    return hooks;
}

}  // namespace rollway
