// The scene-wide operations game code calls (platform/Scene.h, Time.h, SceneManager.h),
// applied to the current world.
#include "engine/scene/SceneAccess.h"
#include "engine/scene/World.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace rollway {

namespace {
// Calls made while no world exists end the process, so the functions below can use the result
// without a null check.
World& W() {
    World* w = World::Current();
    if (!w) {
        Log("No world is running");
        std::abort();
    }
    return *w;
}
}  // namespace

SceneObject& CreateObject(const std::string& name, Transform* parent) { return W().CreateObject(name, parent); }

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    return W().Clone(original, parent, nullptr, true);
}

SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent) {
    World& w = W();
    // Place the copy before it wakes, so Awake/OnEnable see its final pose.
    SceneObject& copy = w.Clone(original, parent, nullptr, false);
    // For a copy under a parent these setters convert the world pose to local values, so the
    // parent must already be attached.
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    w.ActivateTree(copy);
    return copy;
}

// Both overloads only queue the request. The target keeps running until World::EndOfFrame carries
// it out.
void Destroy(SceneObject& object) { W().RequestDestroy(object); }
void Destroy(Component& component) { W().RequestDestroy(component); }
void DontDestroyOnLoad(SceneObject& object) { W().DontDestroyOnLoad(object); }

namespace detail {
// Depth-first walk: an object's own components come before those of its children. With firstOnly
// set, out must be empty on entry, because the loop over children takes any content as a match and
// stops.
void CollectInChildren(const SceneObject& root, bool includeInactive, void* (*cast)(Component*),
                       std::vector<Component*>& out, bool firstOnly) {
    // Template objects never run; for them "active" means active itself.
    bool active = root.IsTemplate() ? root.ActiveSelf() : root.ActiveInHierarchy();
    // Skipping the whole subtree is right, since nothing below an inactive object counts as
    // active.
    if (!includeInactive && !active) return;
    for (const auto& c : root.Components()) {
        // A destroyed component stays in the list until its object is freed. One that is merely
        // queued for destruction is still reported.
        if (c->IsDestroyed()) continue;
        if (void* p = cast(c.get())) {
            out.push_back(static_cast<Component*>(p));
            if (firstOnly) return;
        }
    }
    for (Transform* t : root.GetTransform().Children()) {
        CollectInChildren(t->Object(), includeInactive, cast, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace detail

// Covers the persistent scene first, then the active one; templates are not searched.
std::vector<Component*> FindComponentsOfType(void* (*cast)(Component*), bool includeInactive) {
    std::vector<Component*> out;
    W().ForEachLoadedRoot([&](SceneObject& root) {
        if (root.IsDestroyed()) return;
        detail::CollectInChildren(root, includeInactive, cast, out, false);
    });
    return out;
}

namespace Time {
// Capped and scaled. With a cap of 0.1 and a time scale of 0.5, a frame of 0.5 real seconds gives
// 0.05 here and 0.5 from UnscaledDeltaTime.
float DeltaTime() { return W().Time().deltaTime; }
float UnscaledDeltaTime() { return W().Time().unscaledDeltaTime; }
float FixedDeltaTime() { return W().Time().fixedDeltaTime; }
double TimeSinceStart() { return W().Time().time; }
double RealTimeSinceStart() { return W().Time().realTime; }
float TimeScale() { return W().Time().timeScale; }
// Negative values become 0, which pauses: the next frame's DeltaTime is 0 and no fixed steps run,
// while unscaled time goes on. DeltaTime keeps its value for the rest of the current frame.
void SetTimeScale(float scale) { W().Time().timeScale = scale < 0.0f ? 0.0f : scale; }
int64_t FrameCount() { return W().Time().frameCount; }
void SetTargetFrameRate(int fps) { W().Time().targetFrameRate = fps; }
}  // namespace Time

namespace SceneManager {
int SceneCount() { return W().SceneCount(); }
int ActiveSceneIndex() { return W().ActiveScene().BuildIndex(); }
// The switch happens at the end of the frame, so the code after this call still runs in the old
// scene.
void LoadScene(int index) { W().RequestSceneLoad(index); }
}  // namespace SceneManager

}  // namespace rollway
