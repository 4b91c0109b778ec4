/*
 * Keeps an entry for each collider that takes part and turns it into a backend body. Register
 * picks the role from the nearest usable rigid body up the hierarchy, and Build makes the body
 * from the values cached in the entry. SyncEntry compares that cache with the components, pushes
 * small changes and rebuilds for the others. Colliders hold their index into the entry array and
 * rigid bodies hold a body id, so code that moves an entry or replaces a body must update these
 * links. A registry shared by all worlds maps each world to its runtime.
 */
#include "engine/physics/PhysicsRuntime.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/data/SceneLoader.h"
#include "engine/scene/World.h"
#include "platform/Log.h"

namespace rollway::physics {

namespace {

struct Installed {
    const World* world;
    PhysicsRuntime* runtime;
};

// The list holds plain pointers and owns nothing; each runtime takes its own line out in its
// destructor.
std::vector<Installed>& Registry() {
    static std::vector<Installed> installed;
    return installed;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Compares bits so that a NaN equals itself. With == a NaN mass would look changed at every sync
// and rebuild the body each time. The price is that 0 and -0 count as different.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(Vector3 a, Vector3 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y) && SameBits(a.z, b.z); }

BodySettings SettingsOf(const Rigidbody& body) {
    BodySettings s;
    s.mass = body._mass;
    s.drag = body._drag;
    s.angularDrag = body._angularDrag;
    s.maxAngularVelocity = body._maxAngularVelocity;
    s.constraints = body._constraints;
    s.useGravity = body._useGravity;
    s.kinematic = body._isKinematic;
    s.continuous = body._continuous;
    return s;
}

// Game constraint bits start one bit higher than the world's freeze flags.
uint8_t FreezeOf(int constraints) { return static_cast<uint8_t>((constraints >> 1) & (kFreezePosition | kFreezeRotation)); }

// The leaving body is named by the caller because it may still report itself as enabled while it
// is being switched off.
bool Usable(const Rigidbody& body, const Rigidbody* leaving) {
    return &body != leaving && !body.IsDestroyed() && body.Enabled();
}

// Where a mesh collider's shape comes from now: its own mesh, else its mesh filter's.
const MeshData* CurrentMesh(const ColliderEntry& e) {
    // The cast holds only for entries of type TriangleMesh, so callers must check the type first.
    const auto& collider = static_cast<const MeshCollider&>(*e.collider);
    if (collider._mesh) return collider._mesh.get();
    MeshFilter* filter = e.meshFilter.Get();
    return filter ? filter->Mesh().get() : nullptr;
}

}  // namespace

// Installation ----------------------------------------------------------------------------

std::shared_ptr<PhysicsRuntime> PhysicsRuntime::Install(World& world) {
    // Installing twice is harmless: the second call returns the runtime already there.
    if (PhysicsRuntime* existing = For(&world)) return existing->shared_from_this();
    auto runtime = std::make_shared<PhysicsRuntime>(world);
    // The runtime is listed and has its layer table before any collider registers, so the first
    // bodies already meet the right layer rules.
    Registry().push_back({&world, runtime.get()});
    runtime->RefreshLayerTable();
    // Colliders that went live before the system came.
    world.ForEachLoadedRoot([&](SceneObject& root) { runtime->RegisterTree(root); });
    return runtime;
}

PhysicsRuntime* PhysicsRuntime::For(const World* world) {
    if (!world) return nullptr;
    for (const Installed& i : Registry())
        if (i.world == world) return i.runtime;
    return nullptr;
}

PhysicsRuntime* PhysicsRuntime::Current() {
    PhysicsRuntime* runtime = For(World::Current());
    if (!runtime) {
        // One flag serves the whole process, so the error appears once and not once for each
        // world.
        static bool told = false;
        if (!told) {
            told = true;
            LogError("Physics: no physics system in this world; colliders and bodies stay inert");
        }
    }
    return runtime;
}

PhysicsRuntime::PhysicsRuntime(World& world) : world_(world) {
    backend_.SetGravity({0.0f, -9.81f, 0.0f});
}

PhysicsRuntime::~PhysicsRuntime() {
    // The world's objects are gone by now: nothing here touches a component.
    auto& all = Registry();
    all.erase(std::remove_if(all.begin(), all.end(), [this](const Installed& i) { return i.runtime == this; }),
              all.end());
}

float PhysicsRuntime::StepLength() const { return world_.TimeConst().fixedDeltaTime; }

void PhysicsRuntime::RegisterTree(SceneObject& root) {
    // An inactive object makes everything below it inactive too, so the descent stops here.
    if (!root.ActiveInHierarchy()) return;
    for (const auto& component : root.Components())
        if (auto* collider = dynamic_cast<Collider*>(component.get()); collider && collider->IsActiveAndEnabled())
            Register(*collider);
    for (Transform* child : root.GetTransform().Children()) RegisterTree(child->Object());
}

// Layers ----------------------------------------------------------------------------------

void PhysicsRuntime::RefreshLayerTable() {
    const auto& pairs = data::LayerTable::InForce().ignoredPairs;
    // With an unchanged table nothing is touched, which keeps pairs set through SetLayersCollide
    // as they are.
    if (pairs == appliedIgnoredPairs_) return;
    // Old pairs are released before new ones are applied. Going from {1-2, 3-4} to {3-4, 5-6}
    // frees 1-2 and 3-4 and then ignores 3-4 and 5-6; the other way round 3-4 would end up
    // colliding.
    for (const auto& [a, b] : appliedIgnoredPairs_) backend_.SetLayersCollide(a, b, true);
    for (const auto& [a, b] : pairs) backend_.SetLayersCollide(a, b, false);
    appliedIgnoredPairs_ = pairs;
}

void PhysicsRuntime::SetLayersCollide(int a, int b, bool collide) {
    // A pending table change is applied first, since applying it later could overwrite the choice
    // made here.
    RefreshLayerTable();
    backend_.SetLayersCollide(a, b, collide);
}

// Registration ----------------------------------------------------------------------------

ColliderEntry* PhysicsRuntime::EntryOf(const Collider& collider) {
    // The stored index is checked against the array size and the entry's own collider, so a stale
    // index gives null. The returned pointer lasts only until an entry is added or removed.
    int32_t i = collider._entry;
    if (i < 0 || static_cast<size_t>(i) >= entries_.size() || entries_[static_cast<size_t>(i)].collider != &collider)
        return nullptr;
    return &entries_[static_cast<size_t>(i)];
}

ColliderEntry* PhysicsRuntime::EntryOf(const Rigidbody& body) {
    if (body._bodyId == kNoBody || !backend_.IsValid(body._bodyId)) return nullptr;
    // Build stores the collider's address as the body's user value, so the way back runs from id
    // to collider to entry. The links are then checked against each other, and a mismatch gives
    // null.
    auto* collider = reinterpret_cast<Collider*>(backend_.User(body._bodyId));
    ColliderEntry* e = collider ? EntryOf(*collider) : nullptr;
    if (!e || e->role != ColliderRole::Body || e->attached != &body || e->id != body._bodyId) return nullptr;
    return e;
}

Rigidbody* PhysicsRuntime::FindAttached(const Collider& collider, const Rigidbody* leaving) {
    // The search starts at the collider's own object and goes up, so the nearest usable body wins.
    for (const Transform* t = &collider.Object().GetTransform(); t; t = t->Parent())
        for (const auto& component : t->Object().Components())
            if (auto* body = dynamic_cast<Rigidbody*>(component.get()); body && Usable(*body, leaving)) return body;
    return nullptr;
}

Rigidbody* PhysicsRuntime::AttachedOf(const Collider& collider) {
    ColliderEntry* e = EntryOf(collider);
    return e ? e->attached : FindAttached(collider, nullptr);
}

// Looks at the role and not at the body id, so a collider whose shape cannot be built at the
// moment still holds its place as the body's collider.
bool PhysicsRuntime::HasBodyCollider(const Rigidbody& body) const {
    for (const ColliderEntry& e : entries_)
        if (e.role == ColliderRole::Body && e.attached == &body) return true;
    return false;
}

void PhysicsRuntime::WarnExtraCollider(const Rigidbody& body, const Collider& collider) {
    // The insert fails for a body already in the set, which limits the message to one for each
    // body.
    if (!warnedBodies_.insert(&body).second) return;
    LogError("Physics: \"" + collider.Object().Path() + "\" has more than one collider on its rigid body; only the "
             "first one takes part");
}

void PhysicsRuntime::Register(Collider& collider, const Rigidbody* leaving) {
    // Registering twice does nothing. Past this point the handles are cleared first, so every
    // early return leaves the collider without an entry or a body id.
    if (EntryOf(collider)) return;
    collider._entry = -1;
    collider._bodyId = kNoBody;
    if (collider.IsDestroyed() || !collider.IsActiveAndEnabled()) return;

    ColliderEntry e;
    if (!ShapeTypeOf(collider, e.fields.type)) {
        LogError("Physics: \"" + collider.Object().Path() + "\" has a collider with no shape (use a box, sphere, "
                 "capsule or mesh collider)");
        return;
    }
    const bool isMesh = e.fields.type == ShapeType::TriangleMesh;
    e.collider = &collider;
    e.transform = &collider.Object().GetTransform();
    e.attached = FindAttached(collider, leaving);
    if (!e.attached) {
        e.role = ColliderRole::Static;
    } else if (&e.attached->Object() == &collider.Object()) {
        if (isMesh) {
            LogError("Physics: the mesh collider on \"" + collider.Object().Path() +
                     "\" cannot move with a rigid body; it stays a fixed collider");
            e.role = ColliderRole::Static;
        } else if (HasBodyCollider(*e.attached)) {
            // The extra collider stays unregistered, which is how Unregister can later find it as
            // a replacement.
            WarnExtraCollider(*e.attached, collider);
            return;
        } else {
            e.role = ColliderRole::Body;
            e.settings = SettingsOf(*e.attached);
        }
    } else {
        // Meshes cannot be kinematic bodies; a fixed collider follows its transform too.
        e.role = isMesh ? ColliderRole::Static : ColliderRole::Follower;
        // The insert stands last in the condition, so a body is marked as warned only when the
        // message really applies.
        if (!e.attached->_isKinematic && !collider._isTrigger && warnedParts_.insert(e.attached).second)
            LogError("Physics: \"" + collider.Object().Path() + "\" is a solid collider under the dynamic body of \"" +
                     e.attached->Object().Path() + "\"; it only follows that body (put it on the body's object)");
    }
    e.layer = collider.Object().Layer();
    if (isMesh && !static_cast<MeshCollider&>(collider)._mesh) e.meshFilter = collider.GetComponent<MeshFilter>();
    // The mesh must be read before the fields, because ReadColliderFields is given its pointer.
    if (isMesh) ReadMesh(e);
    ReadColliderFields(collider, e.fields.type, e.mesh.get(), e.fields);
    e.scale = e.transform->LossyScale();
    // The result is not checked: an entry without a body is kept, so that SyncEntry can build it
    // once its fields or scale change.
    Build(e);
    collider._entry = static_cast<int32_t>(entries_.size());
    entries_.push_back(std::move(e));
}

void PhysicsRuntime::Unregister(Collider& collider, bool allowTakeOver) {
    ColliderEntry* e = EntryOf(collider);
    collider._bodyId = kNoBody;
    if (!e) {
        collider._entry = -1;
        return;
    }
    // Saved now, because the entry that e points to is overwritten or removed below.
    Rigidbody* body = e->role == ColliderRole::Body ? e->attached : nullptr;
    if (e->id != kNoBody) backend_.DestroyBody(e->id);
    if (body && body->_bodyId == e->id) body->_bodyId = kNoBody;
    size_t i = static_cast<size_t>(collider._entry);
    // The last entry fills the gap: with A, B, C and A leaving, C moves to slot 0 and its
    // collider's index becomes 0. Without that update EntryOf would no longer find C.
    if (i + 1 != entries_.size()) {
        entries_[i] = std::move(entries_.back());
        entries_[i].collider->_entry = static_cast<int32_t>(i);
    }
    entries_.pop_back();
    collider._entry = -1;

    // Another collider on the body's object takes over.
    if (!body || !allowTakeOver || !Usable(*body, nullptr) || !body->Object().ActiveInHierarchy()) return;
    for (const auto& component : body->Object().Components()) {
        auto* other = dynamic_cast<Collider*>(component.get());
        // Colliders that already have an entry are passed over, such as a mesh collider that stays
        // static on the same object.
        if (!other || other == &collider || !other->IsActiveAndEnabled() || EntryOf(*other)) continue;
        Register(*other);
        // Register can refuse a collider or make it static, so the search goes on until one really
        // holds the body's place.
        if (HasBodyCollider(*body)) return;
    }
}

void PhysicsRuntime::Reattach(SceneObject& root, const Rigidbody* leaving) { ReattachTree(root, leaving); }

void PhysicsRuntime::ReattachTree(SceneObject& object, const Rigidbody* leaving) {
    if (!object.ActiveInHierarchy()) return;
    const auto& components = object.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        auto* collider = dynamic_cast<Collider*>(components[i].get());
        if (!collider || collider->IsDestroyed() || !collider->IsActiveAndEnabled()) continue;
        ColliderEntry* e = EntryOf(*collider);
        // With the same owner as before the entry stays as it is and keeps its backend body.
        if (e && e->attached == FindAttached(*collider, leaving)) continue;
        // Take-over is off because it would search without the leaving body in mind and could
        // attach a sibling to it. The loop reaches the siblings by itself.
        if (e) Unregister(*collider, false);
        Register(*collider, leaving);
    }
    for (Transform* child : object.GetTransform().Children()) ReattachTree(child->Object(), leaving);
}

void PhysicsRuntime::Refresh(Collider& collider) {
    ColliderEntry* e = EntryOf(collider);
    if (!e) return;
    // The mesh comes first, as in Register. The rebuild then happens even if the fields turn out
    // the same.
    if (e->fields.type == ShapeType::TriangleMesh) ReadMesh(*e);
    ReadColliderFields(collider, e->fields.type, e->mesh.get(), e->fields);
    Rebuild(*e);
}

void PhysicsRuntime::ReadMesh(ColliderEntry& e) {
    auto& collider = static_cast<MeshCollider&>(*e.collider);
    // The entry shares ownership of the mesh, so the plain pointer kept in its fields stays valid
    // while the entry uses it.
    if (collider._mesh) e.mesh = collider._mesh;
    else if (MeshFilter* filter = e.meshFilter.Get()) e.mesh = filter->Mesh();
    else e.mesh.reset();
}

// Bodies ----------------------------------------------------------------------------------

bool PhysicsRuntime::Build(ColliderEntry& e) {
    // The ids are cleared before anything can fail, so an early return leaves no id of a destroyed
    // body behind. The caller must have destroyed the old body already.
    e.id = kNoBody;
    // Read clean, so that any later move of this transform or a parent bumps its version.
    e.transform->LocalToWorld();
    e.version = e.transform->WorldVersion();
    Collider& collider = *e.collider;
    collider._bodyId = kNoBody;
    if (e.role == ColliderRole::Body) e.attached->_bodyId = kNoBody;
    // A mesh collider waits quietly for its mesh (terrain is merged after start-up), and
    // an object scaled to nothing has no shape until it grows again.
    if (e.fields.type == ShapeType::TriangleMesh && (!e.fields.mesh || e.fields.mesh->Empty())) return false;
    if (e.scale.x == 0.0f || e.scale.y == 0.0f || e.scale.z == 0.0f) return false;

    BodyDesc d;
    d.shape = ShapeOf(e.fields);
    d.isTrigger = e.fields.trigger;
    d.friction = e.fields.friction;
    d.restitution = e.fields.bounciness;
    // EntryOf for a rigid body reads this address back to find the collider.
    d.user = reinterpret_cast<uintptr_t>(&collider);
    d.position = e.transform->Position();
    d.rotation = e.transform->Rotation();
    d.scale = e.scale;
    if (ValidLayer(e.layer)) {
        d.layer = e.layer;
    } else {
        LogError("Physics: \"" + collider.Object().Path() + "\" is on layer " + std::to_string(e.layer) +
                 ", outside 0..31; its collider uses layer 0");
    }
    if (e.role == ColliderRole::Body) {
        const BodySettings& s = e.settings;
        d.hasRigidBody = true;
        d.isKinematic = s.kinematic;
        d.mass = s.mass;
        // The negated comparison also catches a NaN mass.
        if (!(s.mass > 0.0f)) {
            LogError("Physics: the rigid body on \"" + collider.Object().Path() + "\" needs a positive mass; using 1");
            d.mass = 1.0f;
        }
        d.useGravity = s.useGravity;
        d.linearDrag = s.drag;
        d.angularDrag = s.angularDrag;
        d.freeze = FreezeOf(s.constraints);
        d.maxAngularSpeed = s.maxAngularVelocity;
        d.continuousCollision = s.continuous;
    } else if (e.role == ColliderRole::Follower) {
        // A follower is a kinematic body without gravity; SyncEntry moves it by writing its
        // transform's pose.
        d.hasRigidBody = true;
        d.isKinematic = true;
        d.useGravity = false;
    }
    e.id = backend_.CreateBody(d);
    if (e.id == kNoBody) {
        LogError("Physics: the collider on \"" + collider.Object().Path() + "\" cannot be built (see above); it "
                 "takes no part until its fields change");
        return false;
    }
    e.written = backend_.GetPose(e.id);
    collider._bodyId = e.id;
    if (e.role == ColliderRole::Body) e.attached->_bodyId = e.id;
    return true;
}

void PhysicsRuntime::Rebuild(ColliderEntry& e) {
    Vector3 velocity, angularVelocity, acceleration;
    bool moving = false;
    // Velocities and constant acceleration live only in the backend body, so they are read before
    // it is destroyed.
    if (e.id != kNoBody) {
        moving = backend_.IsDynamic(e.id);
        if (moving) {
            velocity = backend_.Velocity(e.id);
            angularVelocity = backend_.AngularVelocity(e.id);
        }
        if (e.role == ColliderRole::Body) acceleration = backend_.ConstantAcceleration(e.id);
        backend_.DestroyBody(e.id);
    }
    // If no body comes out of this, the saved motion is dropped, and a body built later does not
    // get it back.
    if (!Build(e)) return;
    if (e.role == ColliderRole::Body && acceleration != Vector3{}) backend_.SetConstantAcceleration(e.id, acceleration);
    // Velocities are restored only if the body was dynamic and still is; one that was or has
    // become kinematic is left as built.
    if (moving && backend_.IsDynamic(e.id)) {
        backend_.SetVelocity(e.id, velocity);
        backend_.SetAngularVelocity(e.id, angularVelocity);
    }
}

void PhysicsRuntime::ApplySettings(ColliderEntry& e) {
    if (e.role != ColliderRole::Body) return;
    const BodySettings now = SettingsOf(*e.attached);
    BodySettings& was = e.settings;
    if (!SameBits(now.mass, was.mass) || !SameBits(now.drag, was.drag) || !SameBits(now.angularDrag, was.angularDrag) ||
        now.continuous != was.continuous) {
        // The world takes these only when a body is made.
        was = now;
        // Build reads e.settings, which was refers to, so the new values had to be stored before
        // this call.
        Rebuild(e);
        return;
    }
    if (e.id != kNoBody) {
        if (now.kinematic != was.kinematic) backend_.SetKinematic(e.id, now.kinematic);
        if (now.useGravity != was.useGravity) backend_.SetUseGravity(e.id, now.useGravity);
        if (now.constraints != was.constraints) backend_.SetFreeze(e.id, FreezeOf(now.constraints));
        if (!SameBits(now.maxAngularVelocity, was.maxAngularVelocity))
            backend_.SetMaxAngularSpeed(e.id, now.maxAngularVelocity);
        if (now.kinematic != was.kinematic) e.written = backend_.GetPose(e.id);
    }
    // Stored even when there is no body, so that a later build starts from the current settings.
    was = now;
}

void PhysicsRuntime::SyncEntry(ColliderEntry& e) {
    ColliderFields now;
    // This only looks at the mesh in use now; the entry takes a share in it below, once something
    // has changed.
    const MeshData* mesh = e.fields.type == ShapeType::TriangleMesh ? CurrentMesh(e) : nullptr;
    ReadColliderFields(*e.collider, e.fields.type, mesh, now);
    if (!SameFields(now, e.fields)) {
        // Everything else is read afresh too, as for a new body.
        if (mesh != e.mesh.get()) ReadMesh(e);
        e.fields = now;
        // Points the fields at the mesh the entry itself holds, so that the pointer and its owner
        // agree.
        e.fields.mesh = e.mesh.get();
        e.layer = e.collider->Object().Layer();
        e.scale = e.transform->LossyScale();
        if (e.role == ColliderRole::Body) e.settings = SettingsOf(*e.attached);
        Rebuild(e);
        // The rebuild has used the new layer, scale, pose and settings, so the checks below have
        // nothing left to do.
        return;
    }
    int layer = e.collider->Object().Layer();
    if (layer != e.layer) {
        // The number is stored even when it is out of range, so the error is logged once for each
        // change and not at every sync.
        e.layer = layer;
        if (e.id != kNoBody) {
            if (!ValidLayer(layer))
                LogError("Physics: \"" + e.collider->Object().Path() + "\" moved to layer " + std::to_string(layer) +
                         ", outside 0..31; its collider uses layer 0");
            backend_.SetLayer(e.id, ValidLayer(layer) ? layer : 0);
        }
    }
    if (e.transform->WorldVersion() != e.version) {
        Vector3 scale = e.transform->LossyScale();
        // The backend takes scale only when a body is made, so a new scale needs a rebuild, which
        // also stores the new version. A pure move just sets the pose.
        if (!SameBits(scale, e.scale)) {
            e.scale = scale;
            Rebuild(e);
        } else if (e.id != kNoBody) {
            backend_.SetPose(e.id, e.transform->Position(), e.transform->Rotation());
            // The version is read after the pose, because reading the pose can bring the transform
            // up to date.
            e.version = e.transform->WorldVersion();
        } else {
            // Without a body the transform is still read, so that the stored version is a clean
            // one and the next move shows up as a change.
            e.transform->LocalToWorld();
            e.version = e.transform->WorldVersion();
        }
    }
    // After the pose, so that a body switched to dynamic starts where its transform is.
    if (e.role == ColliderRole::Body) ApplySettings(e);
}

void PhysicsRuntime::SyncFromScene() {
    // Entries without a body are included; this is how a mesh that arrives late or an object grown
    // from zero scale gets its body.
    for (size_t i = 0; i < entries_.size(); ++i) SyncEntry(entries_[i]);
}

}  // namespace rollway::physics
