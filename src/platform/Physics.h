#pragma once
// Rigid-body physics as the game sees it: colliders and bodies as components, queries
// that write into caller-owned buffers, and stepping the world by hand.
//
// Notifications go to every component of the collider's object (and, when the collider
// belongs to a body on another object, of the body's object): OnTriggerEnter/Exit with
// the other collider, OnCollisionEnter/Exit with the contacts. They are delivered after
// each physics step, exits first, then enters, each in collider creation order. A
// collider that is disabled or deactivated leaves without an exit notification.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/MeshData.h"
#include "platform/Scene.h"

namespace rollway {

class Rigidbody;

class Collider : public Component {
    ROLLWAY_COMPONENT(Collider)
    template <class V> void Reflect(V& v) {
        v("_isTrigger", _isTrigger);
        v("_center", _center);
        v("_friction", _friction);
        v("_bounciness", _bounciness);
    }
    // The body this collider moves with (on its object or a parent), if any.
    Rigidbody* AttachedRigidbody() const;
    bool IsTrigger() const { return _isTrigger; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    bool _isTrigger = false;
    Vector3 _center{};
    float _friction = 0.6f;
    float _bounciness = 0.0f;

    uint32_t _bodyId = 0;  // engine handle while registered
    int32_t _entry = -1;   // engine: row in the physics world's collider table
};

class BoxCollider : public Collider {
    ROLLWAY_COMPONENT(BoxCollider)
    template <class V> void Reflect(V& v) {
        Collider::Reflect(v);
        v("_size", _size);
    }
    Vector3 _size{1, 1, 1};
};

class SphereCollider : public Collider {
    ROLLWAY_COMPONENT(SphereCollider)
    template <class V> void Reflect(V& v) {
        Collider::Reflect(v);
        v("_radius", _radius);
    }
    float _radius = 0.5f;
};

class CapsuleCollider : public Collider {
    ROLLWAY_COMPONENT(CapsuleCollider)
    template <class V> void Reflect(V& v) {
        Collider::Reflect(v);
        v("_radius", _radius);
        v("_height", _height);
        v("_direction", _direction);
    }
    float _radius = 0.5f;
    float _height = 2.0f;  // including both caps
    int _direction = 1;    // axis: 0 x, 1 y, 2 z
};

// A static triangle mesh: its own mesh, or the MeshFilter's on the same object.
class MeshCollider : public Collider {
    ROLLWAY_COMPONENT(MeshCollider)
    void SetMesh(std::shared_ptr<const MeshData> mesh);
    std::shared_ptr<const MeshData> _mesh;
};

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

enum RigidbodyConstraints : int {
    FreezeNone = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
    ROLLWAY_COMPONENT(Rigidbody)
    template <class V> void Reflect(V& v) {
        v("_mass", _mass);
        v("_drag", _drag);
        v("_angularDrag", _angularDrag);
        v("_useGravity", _useGravity);
        v("_isKinematic", _isKinematic);
        v("_constraints", _constraints);
        v("_maxAngularVelocity", _maxAngularVelocity);
        v("_continuous", _continuous);
    }

    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;  // radians per second
    void SetAngularVelocity(const Vector3& w);
    // VelocityChange and Impulse apply at once; Force and Acceleration over the next step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // An acceleration added on every step until changed (a projectile's drift).
    void SetConstantAcceleration(const Vector3& a);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    void SetUseGravity(bool useGravity);
    void SetConstraints(int constraints);
    bool IsSleeping() const;
    void WakeUp();
    void Sleep();

    void OnEnable() override;
    void OnDisable() override;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.0f;
    bool _useGravity = true;
    bool _isKinematic = false;
    int _constraints = FreezeNone;
    float _maxAngularVelocity = 50.0f;
    bool _continuous = false;

    uint32_t _bodyId = 0;  // engine handle of the body its collider became
};

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other collider towards this one
};

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other body, if any
    static constexpr int kMaxContacts = 4;
    ContactPoint contacts[kMaxContacts];
    int contactCount = 0;
    Vector3 relativeVelocity{};  // the other's velocity minus this one's as they met
    SceneObject& Object() const { return collider->Object(); }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vector3 point{};
    Vector3 normal{};
    float distance = 0.0f;
};

namespace Physics {
constexpr int kAllLayers = -1;
// The closest hit within maxDistance on the masked layers (trigger colliders included).
bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask = kAllLayers);
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask = kAllLayers);
// Colliders overlapping the sphere; at most capacity, in collider creation order.
int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                          int layerMask = kAllLayers);
// Colliders a moving sphere meets; at most capacity, in collider creation order.
int SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* results,
                       int capacity, float maxDistance, int layerMask = kAllLayers);
// One step of the world by hand, notifications included (used with automatic stepping off).
void Simulate(float step);
void SetAutoSimulation(bool on);
bool AutoSimulation();
Vector3 Gravity();
void SetGravity(const Vector3& g);
void IgnoreLayerCollision(int a, int b, bool ignore = true);
bool GetIgnoreLayerCollision(int a, int b);
}  // namespace Physics

// Layer numbers by the names in data/layers.json (-1 when unknown), and masks of them.
namespace Layers {
int NameToLayer(const std::string& name);
int Mask(std::initializer_list<const char*> names);
}  // namespace Layers

}  // namespace rollway
