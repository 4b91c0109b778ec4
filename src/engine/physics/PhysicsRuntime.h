#pragma once
// What binds one world's collider and rigid-body components to its rigid-body world.
//
// Every active and enabled collider has a row in the table. Its role follows from the
// rigid body it is attached to (on its object or the nearest parent):
//   Static    no rigid body: a fixed collider that follows its transform when moved
//   Body      the rigid body is on its own object: the collider is that body, dynamic
//             or kinematic; one collider per body (others on the object are left out)
//   Follower  the rigid body is on a parent: a kinematic body that follows its transform
// The attachment is decided when a collider or a rigid body is enabled or disabled.
//
// Each step: transforms that changed since the last sync are pushed into the world
// (static and kinematic bodies move there, dynamic bodies are placed there), collider
// and body fields changed by game code are applied, the world steps once, dynamic poses
// go back to their transforms, then the notifications are delivered. A collider whose
// shape changed (its fields, its mesh or its scale) gets a new body: like a collider
// enabled again, it leaves without exits and its overlaps are entered on the next step.
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/physics/ColliderFields.h"
#include "engine/physics/PhysicsWorld.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace rollway {
class World;
}

namespace rollway::physics {

enum class ColliderRole : uint8_t { Static, Body, Follower };

// The rigid-body fields a body was built or last updated with.
struct BodySettings {
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float maxAngularVelocity = kDefaultMaxAngularSpeed;
    int constraints = 0;
    bool useGravity = true;
    bool kinematic = false;
    bool continuous = false;
};

struct ColliderEntry {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    Rigidbody* attached = nullptr;  // the body it moves with; for Body, the one it became
    ColliderRole role = ColliderRole::Static;
    BodyId id = kNoBody;            // kNoBody while the fields cannot make a shape (e.g. no mesh yet)
    uint32_t version = 0;           // the transform's world version when last synced
    int layer = 0;                  // the object's layer when last synced
    ColliderFields fields;
    Vector3 scale{1, 1, 1};         // lossy scale baked into the shape
    BodySettings settings;
    Pose written;                   // dynamic bodies: the pose last written to the transform
    Ref<MeshFilter> meshFilter;     // mesh colliders without their own mesh
    std::shared_ptr<const MeshData> mesh;  // the mesh the shape was built from

    bool Dynamic() const { return role == ColliderRole::Body && !settings.kinematic; }
};

class PhysicsRuntime : public std::enable_shared_from_this<PhysicsRuntime> {
public:
    // The world's runtime, made on first call (with the layer table in force).
    static std::shared_ptr<PhysicsRuntime> Install(World& world);
    // The runtime of the current world, or null (logged once) when none was installed.
    static PhysicsRuntime* Current();
    static PhysicsRuntime* For(const World* world);

    explicit PhysicsRuntime(World& world);
    ~PhysicsRuntime();
    PhysicsRuntime(const PhysicsRuntime&) = delete;
    PhysicsRuntime& operator=(const PhysicsRuntime&) = delete;

    PhysicsWorld& Backend() { return backend_; }
    World& Owner() { return world_; }
    float StepLength() const;

    // Components -------------------------------------------------------------------------
    void Register(Collider& collider, const Rigidbody* leaving = nullptr);
    void Unregister(Collider& collider, bool allowTakeOver = true);
    // A rigid body came or is going: colliders under root pick their body again.
    void Reattach(SceneObject& root, const Rigidbody* leaving);
    // Rebuilds the collider's body (a new mesh).
    void Refresh(Collider& collider);
    ColliderEntry* EntryOf(const Collider& collider);
    ColliderEntry* EntryOf(const Rigidbody& body);
    // The nearest usable rigid body on the collider's object or its parents.
    static Rigidbody* FindAttached(const Collider& collider, const Rigidbody* leaving);
    // Pushes the entry's transform and fields now (before a motion switch, say).
    void SyncEntry(ColliderEntry& entry);
    // Applies the rigid body's fields to its body.
    void ApplySettings(ColliderEntry& entry);

    // Stepping ---------------------------------------------------------------------------
    void Step(float dt);
    // Transforms and fields into the world; queries call it too.
    void SyncFromScene();

    // Queries (results in collider creation order) ----------------------------------------
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t mask, ::rollway::RaycastHit& hit);
    int OverlapSphere(Vector3 center, float radius, uint32_t mask, Collider** out, int capacity);
    int SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, uint32_t mask,
                   ::rollway::RaycastHit* out, int capacity);

    // Layers -----------------------------------------------------------------------------
    // Follows data::LayerTable::InForce() (it may be loaded after the install).
    void RefreshLayerTable();
    void SetLayersCollide(int a, int b, bool collide);

    const std::vector<ColliderEntry>& Entries() const { return entries_; }

private:
    // A notification's place in delivery order: exits, then enters, by collider creation.
    struct QueuedEvent {
        uint8_t phase;
        uint64_t first;
        uint64_t second;
        uint8_t type;
        uint32_t index;
    };
    // A query result's place: by collider creation.
    struct QueryHit {
        uint64_t order;
        uint32_t index;
    };

    bool Build(ColliderEntry& entry);   // creates the body from the entry's fields
    void Rebuild(ColliderEntry& entry); // dynamic bodies keep their motion
    void ReadMesh(ColliderEntry& entry);
    bool HasBodyCollider(const Rigidbody& body) const;
    void RegisterTree(SceneObject& root);
    void ReattachTree(SceneObject& object, const Rigidbody* leaving);
    void PullPoses();
    void Deliver();
    void DeliverOne(const ContactEvent& event);
    bool Notify(SceneObject& receiver, const ContactEvent& event, Collider& other, const Collision& collision);
    bool Alive(const ContactEvent& event) const;
    Rigidbody* AttachedOf(const Collider& collider);
    void WarnExtraCollider(const Rigidbody& body, const Collider& collider);
    void SortQueryHits(int found);

    World& world_;
    PhysicsWorld backend_;
    std::vector<ColliderEntry> entries_;
    std::vector<std::pair<int, int>> appliedIgnoredPairs_;
    std::unordered_set<const Rigidbody*> warnedBodies_;  // told about a second collider
    std::unordered_set<const Rigidbody*> warnedParts_;   // told about a solid child collider
    bool dispatching_ = false;

    // Scratch, grown with the world and kept.
    std::vector<ContactEvent> pending_;
    std::vector<QueuedEvent> queue_;
    std::vector<QueryHit> queryHits_;
    std::vector<BodyId> overlapIds_;
    std::vector<RaycastHit> sweepHits_;
};

}  // namespace rollway::physics
