/*
 * Owns the scene objects and drives them through their life: creation, activation, the frame's
 * hooks, destruction and scene changes. Frame advances the clock, then runs fixed steps, starts
 * and updates, routines, late updates and rendering, and ends with the queued destroys and any
 * scene load. Activation passes down the tree through RefreshActive, which wakes components and
 * moves them in and out of the hook lists. Hooks may change almost anything while a list is being
 * walked, so leaving a list only blanks a slot, destroying only marks, and both are cleaned up
 * between passes.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <chrono>

#include "engine/scene/SceneAccess.h"
#include "platform/Log.h"

namespace rollway {

using detail::SceneAccess;

namespace {
World*& CurrentWorldSlot() {
    static World* current = nullptr;
    return current;
}
}  // namespace

// Worlds nest: the new one becomes current and remembers the one before it. They must be destroyed
// in reverse order, because the destructor makes previous_ current again.
World::World() {
    activeOwned_ = std::make_unique<Scene>(-1, "Untitled");
    activeScene_ = activeOwned_.get();
    previous_ = CurrentWorldSlot();
    CurrentWorldSlot() = this;
    detail::CurrentScheduler() = &routines_;
}

World::~World() {
    // Routines first: their frames may hold references to components.
    routines_.StopAll();
    // Handles are killed on every object before any memory is freed, so a destructor can't reach a
    // freed neighbour through one. OnDisable and OnDestroy are not called on this path.
    for (auto& o : objects_) {
        for (auto& c : SceneAccess::ComponentList(*o)) SceneAccess::MarkDestroyed(*c);
        SceneAccess::MarkDestroyed(*o);
    }
    objects_.clear();
    CurrentWorldSlot() = previous_;
    detail::CurrentScheduler() = previous_ ? &previous_->routines_ : nullptr;
}

World* World::Current() { return CurrentWorldSlot(); }

// ---------------------------------------------------------------- frame loop

void World::Frame(float realDeltaTime) {
    // Game time must not run backwards, so a negative step counts as 0.
    if (realDeltaTime < 0.0f) realDeltaTime = 0.0f;
    ++time_.frameCount;
    auto& clock = routines_.Clock();
    clock.frame = time_.frameCount;
    // The cap limits how far the simulation moves after a long stall, and with it the number of
    // fixed steps in one frame. Real time is not capped.
    float capped = std::min(realDeltaTime, time_.maximumDeltaTime);
    time_.unscaledDeltaTime = realDeltaTime;
    time_.deltaTime = capped * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += realDeltaTime;
    // Routine waits compare against this clock, so it is set before anything in the frame can
    // start or resume one.
    clock.scaledTime = time_.time;
    clock.realTime = time_.realTime;

    if (systems_.input) systems_.input();
    RunFixedSteps();
    RunStartsAndUpdates();
    routines_.ResumeFrameAndTimeWaits();
    if (systems_.animation) systems_.animation(time_.deltaTime);
    if (systems_.navigation) systems_.navigation(time_.deltaTime);
    RunLateUpdates();
    if (systems_.render) systems_.render();
    EndOfFrame();
}

// Carries leftover time between frames. With a step of 0.02, an accumulated 0.05 runs two steps
// and leaves 0.01 for the next frame. A step of zero or less would never use up the accumulator,
// hence the early return.
void World::RunFixedSteps() {
    if (time_.timeScale <= 0.0f || time_.fixedDeltaTime <= 0.0f) return;
    time_.fixedAccumulator += time_.deltaTime;
    const double step = time_.fixedDeltaTime;
    // A little slack so that 0.02 + 0.02 + ... does not lose a step to rounding.
    while (time_.fixedAccumulator + 1e-7 >= step) {
        time_.fixedAccumulator -= step;
        RunOnePhysicsStep();
    }
    // The slack can let a step run slightly early: 0.01999995 passes, and subtracting 0.02 leaves
    // a tiny negative rest.
    if (time_.fixedAccumulator < 0.0) time_.fixedAccumulator = 0.0;
}

void World::RunOnePhysicsStep() {
    // FixedUpdate comes before the simulation, so what it changes takes part in this same step.
    RunHook(hooks_[kFixedList], &Component::FixedUpdate);
    Compact(hooks_[kFixedList], kFixedList);
    // The step is counted before its contact notifications run, so a routine that starts
    // waiting from inside them resumes after the next step, not after this one.
    ++routines_.Clock().physicsSteps;
    if (autoPhysics_ && systems_.physicsStep) systems_.physicsStep(time_.fixedDeltaTime);
    routines_.ResumeAfterPhysicsStep();
}

void World::RunStartsAndUpdates() {
    // Components enabled during a Start are started in the same pass.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i];
        // Blanked by DeleteObject or DestroyComponentNow when the component was destroyed while
        // waiting.
        if (!c) continue;
        // Cleared even if the component is skipped below, so that one disabled now can be queued
        // again when it is next enabled.
        SceneAccess::SetPendingStart(*c, false);
        if (!SceneAccess::Live(*c) || SceneAccess::Started(*c)) continue;
        // Set before the call: if Start disables and re-enables its component, GoLive then joins
        // the hooks instead of queuing a second Start.
        SceneAccess::SetStarted(*c);
        c->Start();
        // Only now does it receive updates, and the first Update follows in this same frame. If
        // Start disabled it, GoLive joins the hooks on a later enable.
        if (SceneAccess::Live(*c)) JoinHooks(*c);
    }
    pendingStart_.clear();
    RunHook(hooks_[kUpdateList], &Component::Update);
    Compact(hooks_[kUpdateList], kUpdateList);
}

void World::RunLateUpdates() {
    RunHook(hooks_[kLateList], &Component::LateUpdate);
    Compact(hooks_[kLateList], kLateList);
}

// Goes by index because a hook may add to the list and move its storage. Components that left
// during the pass show up as null.
void World::RunHook(HookList& list, void (Component::*hook)()) {
    // Components that join during the pass wait for the next one.
    size_t n = list.items.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = list.items[i]) (c->*hook)();
}

// Closes the gaps in order and tells each moved component its new slot: A, null, C becomes A, C,
// with C's slot going from 2 to 1. Must not run while the same list is being walked.
void World::Compact(HookList& list, int which) {
    if (!list.dirty) return;
    size_t w = 0;
    for (size_t r = 0; r < list.items.size(); ++r) {
        Component* c = list.items[r];
        if (!c) continue;
        SceneAccess::HookSlot(*c, which) = static_cast<int32_t>(w);
        list.items[w++] = c;
    }
    list.items.resize(w);
    list.dirty = false;
}

void World::JoinHooks(Component& c) {
    uint8_t hooks = SceneAccess::Hooks(c);
    // The order has to match the list indices kUpdateList, kLateList and kFixedList, since l
    // selects both the bit and the list.
    static constexpr uint8_t bits[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
    for (int l = 0; l < 3; ++l) {
        if (!(hooks & bits[l])) continue;
        int32_t& slot = SceneAccess::HookSlot(c, l);
        // Already in this list; a second entry would run the hook twice per pass.
        if (slot >= 0) continue;
        slot = static_cast<int32_t>(hooks_[l].items.size());
        hooks_[l].items.push_back(&c);
    }
}

void World::LeaveHooks(Component& c) {
    for (int l = 0; l < 3; ++l) {
        int32_t& slot = SceneAccess::HookSlot(c, l);
        if (slot < 0) continue;
        // Blanked rather than erased, since RunHook may be in the middle of this list and other
        // components' slots must stay valid.
        hooks_[l].items[static_cast<size_t>(slot)] = nullptr;
        hooks_[l].dirty = true;
        slot = -1;
    }
}

void World::EndOfFrame() {
    // Destroys requested by OnDestroy hooks are handled in the same pass.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> comps;
        // The swap leaves an empty queue for requests made by the hooks, which the outer loop
        // picks up next.
        comps.swap(componentDestroyQueue_);
        for (Component* c : comps) DestroyComponentNow(*c);
        std::vector<SceneObject*> objs;
        objs.swap(destroyQueue_);
        for (SceneObject* o : objs) DestroyNow(*o);
    }
    // Memory is freed only after both queues are empty. Until then a queued pointer to an object
    // already destroyed along with its parent stays readable, and DestroyNow returns at once for
    // it.
    SweepDeletedObjects();
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared first, so a load requested while this one runs is kept for the next frame.
        pendingLoad_ = -1;
        if (systems_.beforeSceneLoad) systems_.beforeSceneLoad();
        if (LoadSceneNow(index) && systems_.afterSceneLoad) systems_.afterSceneLoad();
    }
}

// ---------------------------------------------------------------- objects

SceneObject& World::CreateDetachedObject(const std::string& name, Scene* scene) {
    objects_.push_back(std::make_unique<SceneObject>(name));
    SceneObject& o = *objects_.back();
    SceneAccess::SetScene(o, scene ? scene : activeScene_);
    return o;
}

// A parent decides the scene and the template mark, overriding the scene argument. Without one,
// the object becomes a root of the given scene, or of the active scene if none is given.
SceneObject& World::CreateObject(const std::string& name, Transform* parent, Scene* scene) {
    Scene* s = parent ? parent->Object().GetScene() : (scene ? scene : activeScene_);
    SceneObject& o = CreateDetachedObject(name, s);
    if (parent) SceneAccess::AttachChild(*parent, o.GetTransform());
    else s->MutableRoots().push_back(&o);
    if (parent ? parent->Object().IsTemplate() : s == &templates_) SceneAccess::MarkTemplate(o, true);
    ActivateTree(o);
    return o;
}

bool World::ParentActive(const SceneObject& o) const {
    const Transform* p = o.GetTransform().Parent();
    return p ? p->Object().ActiveInHierarchy() : true;
}

void World::ActivateTree(SceneObject& root) { RefreshActive(root, ParentActive(root)); }

// Brings an object and its subtree in line with its own flag and its parent's state. If the result
// is unchanged it stops, since the children then have nothing new to react to. Templates are never
// active, so their components don't wake.
void World::RefreshActive(SceneObject& o, bool parentActive) {
    bool now = o.ActiveSelf() && parentActive && !o.IsTemplate() && !o.IsDestroyed() && o.GetScene() != nullptr;
    if (now == o.ActiveInHierarchy()) return;
    SceneAccess::SetActiveInHierarchyRaw(o, now);
    auto& comps = SceneAccess::ComponentList(o);
    if (now) {
        // By index, because a hook may add components. One added to an active object has already
        // been woken and made live by AddComponent, and is passed over here.
        for (size_t i = 0; i < comps.size(); ++i) {
            Component& c = *comps[i];
            if (!o.ActiveInHierarchy()) break;  // a hook deactivated the object again
            if (SceneAccess::PendingDestroyComponent(c)) continue;
            if (!SceneAccess::Awoken(c)) {
                SceneAccess::SetAwoken(c);
                c.Awake();
            }
            // Awake may have disabled the component or deactivated the object, so both are checked
            // again.
            if (c.Enabled() && o.ActiveInHierarchy()) GoLive(c);
        }
    } else {
        for (size_t i = 0; i < comps.size(); ++i) {
            Component& c = *comps[i];
            GoDormant(c);
            // Deactivating an object ends its routines, whereas SetComponentEnabled leaves them
            // running.
            if (SceneAccess::RoutineCount(c)) routines_.StopAllOf(&c);
        }
    }
    // Children may be reparented by hooks; walk a copy (deeper levels go after it).
    const std::vector<Transform*>& children = o.GetTransform().Children();
    const size_t first = activationWalk_.size();
    // activationWalk_ serves as a stack shared by all levels of the recursion. Each level reads
    // only its range from first to end, and deeper ones append past it and trim back. Access is by
    // index because appending can move the storage.
    activationWalk_.insert(activationWalk_.end(), children.begin(), children.end());
    const size_t end = activationWalk_.size();
    for (size_t i = first; i < end; ++i) {
        Transform* child = activationWalk_[i];
        // A child that a hook has moved elsewhere is skipped; SetParent already refreshed it. The
        // state is read anew because a hook may have changed this object as well.
        if (child->Parent() == &o.GetTransform()) RefreshActive(child->Object(), o.ActiveInHierarchy());
    }
    activationWalk_.resize(first);
}

void World::GoLive(Component& c) {
    if (SceneAccess::Live(c)) return;
    // Set before OnEnable so that IsActiveAndEnabled holds inside it; ParticleSystem::Play, called
    // from OnEnable, depends on that.
    SceneAccess::SetLive(c, true);
    c.OnEnable();
    if (!SceneAccess::Live(c)) return;  // disabled itself
    if (!SceneAccess::Started(c)) {
        // OnEnable may have disabled and re-enabled the component, in which case the inner call
        // has queued it already.
        if (!SceneAccess::PendingStart(c)) {
            SceneAccess::SetPendingStart(c, true);
            pendingStart_.push_back(&c);
        }
    } else {
        JoinHooks(c);
    }
}

void World::GoDormant(Component& c) {
    if (!SceneAccess::Live(c)) return;
    // Cleared before OnDisable, so a nested disable from inside the hook returns at once.
    SceneAccess::SetLive(c, false);
    LeaveHooks(c);
    c.OnDisable();
}

void World::SetActive(SceneObject& o, bool active) {
    if (o.ActiveSelf() == active) return;
    SceneAccess::SetActiveSelfRaw(o, active);
    RefreshActive(o, ParentActive(o));
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.Enabled() == enabled) return;
    SceneAccess::SetEnabledRaw(c, enabled);
    SceneObject& o = c.Object();
    // On an inactive or unwoken component only the flag changes; RefreshActive reads it when the
    // object becomes active.
    if (!o.ActiveInHierarchy() || !SceneAccess::Awoken(c)) return;
    if (enabled) GoLive(c);
    else GoDormant(c);
}

Component& World::AddComponent(SceneObject& o, std::unique_ptr<Component> c) {
    Component& ref = *c;
    SceneAccess::SetObject(ref, &o);
    SceneAccess::SetCreationIndex(ref, nextCreationIndex_++);
    SceneAccess::ComponentList(o).push_back(std::move(c));
    // On an inactive object the component just waits: Awake runs when the object is first
    // activated.
    if (o.ActiveInHierarchy()) {
        SceneAccess::SetAwoken(ref);
        ref.Awake();
        if (ref.Enabled() && o.ActiveInHierarchy()) GoLive(ref);
    }
    return ref;
}

void World::SetParent(Transform& child, Transform* parent, bool worldPositionStays) {
    if (parent == child.Parent()) return;
    // Refuse cycles.
    for (Transform* p = parent; p; p = p->Parent())
        if (p == &child) return;
    SceneObject& o = child.Object();
    // World pose and scale are taken before the links change, since they depend on the old parent.
    Vector3 pos = child.Position();
    Quaternion rot = child.Rotation();
    Vector3 scale = child.LossyScale();
    if (child.Parent()) SceneAccess::DetachFromParent(child);
    else RemoveRoot(o);
    if (parent) {
        SceneAccess::AttachChild(*parent, child);
        Scene* s = parent->Object().GetScene();
        if (s != o.GetScene()) {
            // The new parent lies in another scene, so the whole subtree takes over its scene and
            // template mark.
            std::vector<SceneObject*> stack{&o};
            while (!stack.empty()) {
                SceneObject* x = stack.back();
                stack.pop_back();
                SceneAccess::SetScene(*x, s);
                SceneAccess::MarkTemplate(*x, parent->Object().IsTemplate());
                for (Transform* t : x->GetTransform().Children()) stack.push_back(&t->Object());
            }
        }
    } else {
        Scene* s = o.GetScene() && o.GetScene() != &templates_ ? o.GetScene() : activeScene_;
        // A template taken from its parent stays among the templates.
        if (o.GetScene() == &templates_) s = &templates_;
        s->MutableRoots().push_back(&o);
        child.Invalidate();
    }
    if (worldPositionStays) {
        child.SetPosition(pos);
        child.SetRotation(rot);
        if (Transform* p = child.Parent()) {
            // Local scale is world scale divided by the new parent's: 6 under a parent of 3 gives
            // 2. On an axis where the parent's scale is 0 the world value is stored as it is,
            // avoiding a division by zero.
            Vector3 ps = p->LossyScale();
            child.SetLocalScale({ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                 ps.z != 0 ? scale.z / ps.z : scale.z});
        } else {
            child.SetLocalScale(scale);
        }
    }
    // Comes last, so hooks set off by the new parent's state see the final scene and pose.
    RefreshActive(o, ParentActive(o));
}

void World::RemoveRoot(SceneObject& o) {
    for (Scene* s : {activeScene_, &persistent_, &templates_}) {
        auto& roots = s->MutableRoots();
        auto it = std::find(roots.begin(), roots.end(), &o);
        if (it != roots.end()) {
            roots.erase(it);
            return;
        }
    }
}

void World::DontDestroyOnLoad(SceneObject& o) {
    // The whole tree moves, even when called on a child, because only roots belong to a scene's
    // list.
    SceneObject* root = &o.GetTransform().Root().Object();
    if (root->GetScene() == &persistent_ || root->IsTemplate()) return;
    RemoveRoot(*root);
    persistent_.MutableRoots().push_back(root);
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        SceneAccess::SetScene(*x, &persistent_);
        for (Transform* t : x->GetTransform().Children()) stack.push_back(&t->Object());
    }
}

void World::RequestDestroy(SceneObject& o) {
    // Repeated requests are dropped, so an object is queued once.
    if (o.IsDestroyed() || SceneAccess::PendingDestroy(o)) return;
    SceneAccess::SetPendingDestroy(o);
    destroyQueue_.push_back(&o);
}

void World::RequestDestroy(Component& c) {
    if (c.IsDestroyed() || SceneAccess::PendingDestroyComponent(c)) return;
    SceneAccess::SetPendingDestroyComponent(c);
    componentDestroyQueue_.push_back(&c);
}

// Destroys the subtree at once. Objects are only marked here, and SweepDeletedObjects frees them
// later.
void World::DestroyNow(SceneObject& root) {
    if (root.IsDestroyed()) return;
    // Deactivate the subtree (OnDisable, routines stopped), then OnDestroy top-down.
    if (root.ActiveInHierarchy()) {
        SceneAccess::SetActiveSelfRaw(root, false);
        RefreshActive(root, false);
    }
    std::vector<SceneObject*> order;
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* x = stack.back();
        stack.pop_back();
        order.push_back(x);
        const auto& ch = x->GetTransform().Children();
        // Children are pushed in reverse so they come off the stack in sibling order. For A with
        // children B and C, and D under B, the order is A, B, D, C.
        for (size_t i = ch.size(); i-- > 0;) stack.push_back(&ch[i]->Object());
    }
    for (SceneObject* x : order) {
        for (auto& c : SceneAccess::ComponentList(*x)) {
            if (SceneAccess::RoutineCount(*c)) routines_.StopAllOf(c.get());
            // A component that never woke gets no OnDestroy.
            if (SceneAccess::Awoken(*c) && !c->IsDestroyed()) c->OnDestroy();
        }
    }
    // Unlinked after the hooks, so OnDestroy can still reach the parent.
    if (root.GetTransform().Parent()) SceneAccess::DetachFromParent(root.GetTransform());
    else RemoveRoot(root);
    for (SceneObject* x : order) DeleteObject(*x);
}

void World::SweepDeletedObjects() {
    if (!deletedSinceSweep_) return;
    deletedSinceSweep_ = false;
    objects_.erase(std::remove_if(objects_.begin(), objects_.end(),
                                  [](const std::unique_ptr<SceneObject>& o) { return o->IsDestroyed(); }),
                   objects_.end());
}

void World::DeleteObject(SceneObject& o) {
    deletedSinceSweep_ = true;
    for (auto& c : SceneAccess::ComponentList(o)) {
        LeaveHooks(*c);
        // The start queue holds plain pointers, so the entry is blanked before the component's
        // memory can go.
        for (auto& p : pendingStart_)
            if (p == c.get()) p = nullptr;
        SceneAccess::MarkDestroyed(*c);
    }
    SceneAccess::MarkDestroyed(o);
}

void World::DestroyComponentNow(Component& c) {
    if (c.IsDestroyed()) return;
    // Runs OnDisable first if the component is live, so OnDestroy follows it as it does for whole
    // objects.
    GoDormant(c);
    if (SceneAccess::RoutineCount(c)) routines_.StopAllOf(&c);
    if (SceneAccess::Awoken(c)) c.OnDestroy();
    LeaveHooks(c);
    for (auto& p : pendingStart_)
        if (p == &c) p = nullptr;
    SceneAccess::MarkDestroyed(c);
    // The component object itself stays owned by its scene object until that goes.
}

void World::ForEachLoadedRoot(const std::function<void(SceneObject&)>& fn) {
    for (Scene* s : {&persistent_, activeScene_}) {
        // A copy, so fn may create, move or destroy roots during the walk.
        std::vector<SceneObject*> roots = s->Roots();
        for (SceneObject* r : roots)
            if (!r->IsDestroyed()) fn(*r);
    }
}

// ---------------------------------------------------------------- scenes

void World::SetBuild(int sceneCount, SceneBuilder builder) {
    sceneCount_ = sceneCount;
    builder_ = std::move(builder);
}

void World::RequestSceneLoad(int index) {
    if (index < 0 || index >= sceneCount_) {
        Log("Scene index " + std::to_string(index) + " is not in the build (" + std::to_string(sceneCount_) +
            " scenes); load ignored");
        return;
    }
    // A later request in the same frame replaces an earlier one.
    pendingLoad_ = index;
}

void World::UnloadActiveScene() {
    // A copy, because DestroyNow removes each root from the scene's own list.
    std::vector<SceneObject*> roots = activeScene_->Roots();
    for (SceneObject* r : roots) DestroyNow(*r);
    SweepDeletedObjects();
}

// A bad index or absent builder leaves the current scene in place. If the builder itself fails,
// the old scene is already gone and the partly built one stays active.
bool World::LoadSceneNow(int index) {
    if (!builder_ || index < 0 || index >= sceneCount_) {
        Log("Scene index " + std::to_string(index) + " cannot be loaded");
        loadFailed_ = true;
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    UnloadActiveScene();
    auto scene = std::make_unique<Scene>(index, "Scene " + std::to_string(index));
    Scene* raw = scene.get();
    activeOwned_ = std::move(scene);
    // Set before the builder runs, so objects it creates without naming a scene land in the new
    // one.
    activeScene_ = raw;
    scenesLoaded_.push_back(index);
    const bool built = builder_(*this, index, *raw);
    // The measured time covers unloading the old scene as well as building the new one, and is
    // recorded for failed builds too.
    sceneLoadMs_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!built) {
        loadFailed_ = true;
        return false;
    }
    return true;
}

}  // namespace rollway
