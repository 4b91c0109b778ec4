#pragma once
// Scene objects, their transforms and their components: the game's view of the scene graph.
//
// Life cycle of a component (the engine calls these hooks; override what you need):
//   Awake      once, when it is added to an object that is active in the scene, otherwise
//              at the object's first activation
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update (in the frame after it was enabled)
//   FixedUpdate, Update, LateUpdate  per physics step / per frame / after all updates;
//              only components that override one of them sit on that hook's list
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when its object is destroyed (at the end of the frame)
// Deactivating an object disables its components and stops every routine they own.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

namespace rollway {

class SceneObject;
class Component;
class Scene;
class World;
class StateHasher;
class Collider;
struct Collision;

namespace detail {
class SceneAccess;  // the engine's back door into objects and components
}

enum HookBits : uint8_t {
    kHookUpdate = 1,
    kHookLateUpdate = 2,
    kHookFixedUpdate = 4,
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *owner_; }
    Transform* Parent() const { return parent_; }
    // parent may be null (a root of the object's scene). With worldPositionStays the
    // object keeps its world pose; otherwise its local values are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    Transform& Child(size_t i) const { return *children_[i]; }
    const std::vector<Transform*>& Children() const { return children_; }
    size_t SiblingIndex() const;
    void SetSiblingIndex(size_t index);
    bool IsChildOf(const Transform& ancestor) const;
    Transform* Find(const std::string& path) const;  // "Child/Grandchild"
    Transform& Root();

    const Vector3& LocalPosition() const { return localPosition_; }
    const Quaternion& LocalRotation() const { return localRotation_; }
    const Vector3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vector3& p) { localPosition_ = p; Invalidate(); }
    void SetLocalRotation(const Quaternion& q) { localRotation_ = q; Invalidate(); }
    void SetLocalScale(const Vector3& s) { localScale_ = s; Invalidate(); }
    Vector3 LocalEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    void SetForward(const Vector3& f);  // a zero vector keeps the rotation
    void LookAt(const Vector3& worldPoint, const Vector3& up = Vector3::Up());
    void Translate(const Vector3& worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(const Vector3& eulerDelta) { SetLocalRotation(localRotation_ * Quaternion::Euler(eulerDelta)); }

    const Matrix4& LocalToWorld() const;
    // Kept until the pose changes: a parent's inverse serves every child placed in world
    // space (the walking units under their pool, each frame).
    const Matrix4& WorldToLocal() const;
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorld().MultiplyPoint(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocal().MultiplyPoint(p); }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Rotation().Inverse() * d; }

    // Bumped whenever this transform's world pose may have changed (backends sync on it).
    uint32_t WorldVersion() const;

private:
    friend class detail::SceneAccess;
    friend class World;
    void Invalidate();

    SceneObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{};
    mutable Quaternion worldRotation_{};
    mutable Matrix4 worldInverse_{};
    mutable bool dirty_ = true;
    mutable bool inverseDirty_ = true;  // set whenever dirty_ is
    uint32_t version_ = 1;
};

class Component {
public:
    using LifeTokenOwner = Component;

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the scene.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_; }

    // Component lookups on the same object / in children / in parents.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Routines owned by this component. Refused (with a log line) while the object is
    // not active in the scene. publishTo, when given, is written before the routine
    // first runs, so a routine that ends at once can clear it.
    RoutineHandle StartRoutine(Routine routine, RoutineHandle* publishTo = nullptr);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Made when the first handle is: most components are never pointed at.
    LifeToken* GetLifeToken() const { return token_ ? token_ : MakeLifeToken(this, destroyed_, token_); }

    // Reflection (filled in by ROLLWAY_COMPONENT).
    virtual void VisitFields(FieldVisitor&) {}
    virtual const char* TypeName() const { return "Component"; }
    // A fresh component of the same concrete type (used to copy templates).
    virtual std::unique_ptr<Component> CreateEmpty() const { return nullptr; }
    template <class V> void Reflect(V&) {}

    // Adds what of this component decides the game's course to a state fingerprint (run
    // reports, replays). Most components add nothing.
    virtual void HashState(StateHasher&) const {}

    // Hooks.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

private:
    friend class detail::SceneAccess;
    SceneObject* object_ = nullptr;
    mutable LifeToken* token_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;        // OnEnable has run and OnDisable has not
    bool pendingStart_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    uint8_t hooks_ = 0;        // HookBits this type overrides
    uint32_t routineCount_ = 0;
    int32_t hookSlot_[3] = {-1, -1, -1};
    uint64_t creationIndex_ = 0;
};

class SceneObject {
public:
    using LifeTokenOwner = SceneObject;

    explicit SceneObject(std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    Transform& GetTransform() { return transform_; }
    const Transform& GetTransform() const { return transform_; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyed() const { return destroyed_; }
    // Template objects live outside every scene and never run.
    bool IsTemplate() const { return isTemplate_; }
    Scene* GetScene() const { return scene_; }
    // "Path/To/Object" from the scene root.
    std::string Path() const;

    template <class T, class... A> T& AddComponent(A&&... args);
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Made when the first handle is: most objects are never pointed at.
    LifeToken* GetLifeToken() const { return token_ ? token_ : MakeLifeToken(this, destroyed_, token_); }

    // Adds an already created component (runs its Awake/OnEnable if the object is active).
    Component& AddComponentInstance(std::unique_ptr<Component> component);

private:
    friend class detail::SceneAccess;
    friend class Transform;
    std::string name_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool pendingDestroy_ = false;
    bool isTemplate_ = false;
    Scene* scene_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable LifeToken* token_ = nullptr;
};

// ---- Scene-wide operations (on the running world) ----

// A new empty object, active, at the root of the active scene or under parent.
SceneObject& CreateObject(const std::string& name, Transform* parent = nullptr);
// Copies a template or scene object subtree. References inside the copied subtree point
// to the copies; references outside stay. The copy's Awake/OnEnable run before this
// returns (when it is active in the scene).
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
SceneObject& Instantiate(const SceneObject& original, const Vector3& position, const Quaternion& rotation,
                         Transform* parent = nullptr);
template <class T>
T& Instantiate(const T& originalComponent, Transform* parent = nullptr);
// Destroys at the end of the frame; until then the object stays readable.
void Destroy(SceneObject& object);
void Destroy(Component& component);
// Keeps the object's root alive across scene loads.
void DontDestroyOnLoad(SceneObject& object);

// Every component of type T in the loaded scenes, in hierarchy order.
std::vector<Component*> FindComponentsOfType(void* (*cast)(Component*), bool includeInactive);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (Component* c : FindComponentsOfType(&detail::CastComponent<T>, includeInactive))
        out.push_back(static_cast<T*>(c));
    return out;
}
// The first of them in hierarchy order, or null; the search stops there.
Component* FindFirstComponentOfType(void* (*cast)(Component*), bool includeInactive);
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return static_cast<T*>(FindFirstComponentOfType(&detail::CastComponent<T>, includeInactive));
}

// ---- Implementation details of the templates above ----
namespace detail {
uint8_t RegisterHooks(Component& c, uint8_t hooks);
template <class T>
constexpr uint8_t HookMaskOf() {
    uint8_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>) m |= kHookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>) m |= kHookFixedUpdate;
    return m;
}
// Creates a component of type T with its hook mask set; the one way components are made.
template <class T, class... A>
std::unique_ptr<T> MakeComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    RegisterHooks(*c, HookMaskOf<T>());
    return c;
}
void CollectInChildren(const SceneObject& root, bool includeInactive, void* (*cast)(Component*),
                       std::vector<Component*>& out, bool firstOnly);
}  // namespace detail

template <class T, class... A>
T& SceneObject::AddComponent(A&&... args) {
    auto c = detail::MakeComponent<T>(std::forward<A>(args)...);
    T& ref = *c;
    AddComponentInstance(std::move(c));
    return ref;
}
template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) return t;
    return nullptr;
}
template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyed()) out.push_back(t);
    return out;
}
template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Component*> out;
    detail::CollectInChildren(*this, includeInactive, &detail::CastComponent<T>, out, true);
    return out.empty() ? nullptr : static_cast<T*>(out.front());
}
template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> found;
    detail::CollectInChildren(*this, includeInactive, &detail::CastComponent<T>, found, false);
    std::vector<T*> out;
    out.reserve(found.size());
    for (Component* c : found) out.push_back(static_cast<T*>(c));
    return out;
}
template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
        if (T* c = t->Object().GetComponent<T>()) return c;
    return nullptr;
}
template <class T> T* Component::GetComponent() const { return object_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return object_->GetComponentInParent<T>(); }

template <class T>
T& Instantiate(const T& originalComponent, Transform* parent) {
    const SceneObject& src = originalComponent.Object();
    SceneObject& copy = Instantiate(src, parent);
    // The copy of the component sits at the same index on the copied object.
    const auto& srcList = src.Components();
    for (size_t i = 0; i < srcList.size(); ++i)
        if (srcList[i].get() == &originalComponent) return static_cast<T&>(*copy.Components()[i]);
    return *copy.GetComponent<T>();
}

}  // namespace rollway
