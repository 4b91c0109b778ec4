// The scene-wide operations game code calls (platform/Scene.h, Time.h, SceneManager.h),
// applied to the current world.
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/SceneAccess.h"
#include "engine/scene/World.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace rollway {

namespace {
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
    copy.GetTransform().SetPosition(position);
    copy.GetTransform().SetRotation(rotation);
    w.ActivateTree(copy);
    return copy;
}

void Destroy(SceneObject& object) { W().RequestDestroy(object); }
void Destroy(Component& component) { W().RequestDestroy(component); }
void DontDestroyOnLoad(SceneObject& object) { W().DontDestroyOnLoad(object); }

namespace {
// Whether a component's type is wanted depends on its type alone, so the answer of the
// cast is kept per (cast, type): searches walk many components of few types, and a cast
// that fails (most of them) costs a walk of the type's bases, name by name.
class CastAnswers {
public:
    bool Matches(void* (*cast)(Component*), Component& c) {
        const Key key{cast, &typeid(c)};
        auto it = answers_.find(key);
        if (it == answers_.end()) it = answers_.emplace(key, cast(&c) != nullptr).first;
        return it->second;
    }

private:
    struct Key {
        void* (*cast)(Component*);
        const std::type_info* type;
        bool operator==(const Key& o) const { return cast == o.cast && type == o.type; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(reinterpret_cast<const void*>(k.cast)) * 31u ^
                   std::hash<const void*>()(k.type);
        }
    };
    std::unordered_map<Key, bool, KeyHash> answers_;
};

CastAnswers& TheCastAnswers() {
    static CastAnswers answers;
    return answers;
}
}  // namespace

namespace detail {
void CollectInChildren(const SceneObject& root, bool includeInactive, void* (*cast)(Component*),
                       std::vector<Component*>& out, bool firstOnly) {
    // Template objects never run; for them "active" means active itself.
    bool active = root.IsTemplate() ? root.ActiveSelf() : root.ActiveInHierarchy();
    if (!includeInactive && !active) return;
    CastAnswers& answers = TheCastAnswers();
    for (const auto& c : root.Components()) {
        if (c->IsDestroyed() || !answers.Matches(cast, *c)) continue;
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

namespace {
// Kept-across-loads roots first, then the active scene's, as ForEachLoadedRoot visits
// them; a search changes no scene, so the root lists are walked as they are.
void CollectInLoadedScenes(void* (*cast)(Component*), bool includeInactive, std::vector<Component*>& out,
                           bool firstOnly) {
    World& w = W();
    for (Scene* s : {&w.PersistentScene(), &w.ActiveScene()})
        for (SceneObject* root : s->Roots()) {
            if (root->IsDestroyed()) continue;
            detail::CollectInChildren(*root, includeInactive, cast, out, firstOnly);
            if (firstOnly && !out.empty()) return;
        }
}
}  // namespace

std::vector<Component*> FindComponentsOfType(void* (*cast)(Component*), bool includeInactive) {
    std::vector<Component*> out;
    CollectInLoadedScenes(cast, includeInactive, out, false);
    return out;
}

Component* FindFirstComponentOfType(void* (*cast)(Component*), bool includeInactive) {
    std::vector<Component*> out;
    CollectInLoadedScenes(cast, includeInactive, out, true);
    return out.empty() ? nullptr : out.front();
}

namespace Time {
float DeltaTime() { return W().Time().deltaTime; }
float UnscaledDeltaTime() { return W().Time().unscaledDeltaTime; }
float FixedDeltaTime() { return W().Time().fixedDeltaTime; }
double TimeSinceStart() { return W().Time().time; }
double RealTimeSinceStart() { return W().Time().realTime; }
float TimeScale() { return W().Time().timeScale; }
void SetTimeScale(float scale) { W().Time().timeScale = scale < 0.0f ? 0.0f : scale; }
int64_t FrameCount() { return W().Time().frameCount; }
void SetTargetFrameRate(int fps) { W().Time().targetFrameRate = fps; }
}  // namespace Time

namespace SceneManager {
int SceneCount() { return W().SceneCount(); }
int ActiveSceneIndex() { return W().ActiveScene().BuildIndex(); }
void LoadScene(int index) { W().RequestSceneLoad(index); }
}  // namespace SceneManager

}  // namespace rollway
