/*
 * Wraps a Bullet dynamics world behind integer handles. A handle resolves to a slot and is checked
 * against that slot's generation, so one kept after its body was destroyed finds nothing. Creation
 * checks the description, reuses a spare body of the same shape or builds one, applies mass,
 * freeze, damping and sweep settings, and then enters it into Bullet. Setters write straight
 * through to the Bullet object, while a step advances the world and refills the event list.
 * Broadphase boxes left behind by moves are noted and refreshed on demand or by the next step, so
 * a body leaving the world must also leave that list.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsLog.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace rollway::physics {

namespace {

// Drag in game units (each step v *= 1 / (1 + dt * drag)) as Bullet's damping, which
// scales velocities by (1 - damping)^dt.
float DragToDamping(float drag, float dt) {
    // Written as a negated test so that NaN ends up here too, along with zero and negative drag.
    if (!(drag > 0.0f)) return 0.0f;
    // With dt 0.02 and drag 5, keep is 1 / 1.1 = 0.909 and damping is 1 - 0.909^50 = 0.9915.
    // Bullet then scales by 0.0085^0.02, which is 0.909 again. The large exponent magnifies
    // rounding, hence the doubles.
    double keep = 1.0 / (1.0 + static_cast<double>(dt) * drag);
    double damping = 1.0 - std::pow(keep, 1.0 / static_cast<double>(dt));
    return static_cast<float>(damping < 0.0 ? 0.0 : (damping > 1.0 ? 1.0 : damping));
}

// Every body sleeps by the same rule: 2 s (Bullet's deactivation time) below these.
constexpr float kSleepLinearSpeed = 0.8f;
// In radians per second. Both speeds have to stay low for the sleep timer to run.
constexpr float kSleepAngularSpeed = 1.0f;

// Has to pass before a layer is used as an index into collideMask or as a shift count.
bool ValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }

// Returns the first fault as text for the log, or null when the description passes. The
// comparisons are negated so that NaN fails them. The shape's dimensions are not looked at here;
// BuildBodyShape gets its own chance to report a fault.
const char* DescFault(const BodyDesc& d) {
    if (!ValidLayer(d.layer)) return "the layer is outside 0..31";
    if (!IsFinite(d.position) || !IsFinite(d.rotation)) return "the pose is not finite";
    // Mass is checked for kinematic bodies too, because a later switch to dynamic uses it. A
    // static collider's mass is ignored.
    if (d.hasRigidBody && !(d.mass > 0.0f && std::isfinite(d.mass))) return "a rigid body needs a positive mass";
    if (!(d.linearDrag >= 0.0f) || !(d.angularDrag >= 0.0f) || !std::isfinite(d.linearDrag) ||
        !std::isfinite(d.angularDrag))
        return "drag must be finite and at least 0";
    if (!(d.friction >= 0.0f) || !(d.restitution >= 0.0f) || !std::isfinite(d.friction) ||
        !std::isfinite(d.restitution))
        return "friction and restitution must be finite and at least 0";
    // Infinity passes and means no limit, since no finite speed exceeds it in SetAngular.
    if (!(d.maxAngularSpeed >= 0.0f)) return "the maximum angular speed must be at least 0";
    if (d.shape.type == ShapeType::TriangleMesh && d.hasRigidBody)
        return "a triangle mesh can only be a static collider";
    return nullptr;
}

// Contacts combine the two bodies' materials by their average.
btScalar AverageFriction(const btCollisionObject* a, const btCollisionObject* b) {
    // Friction 0.6 against 0.2 gives 0.4, where Bullet's own rule would multiply them to 0.12.
    return 0.5f * (a->getFriction() + b->getFriction());
}
btScalar AverageRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    return 0.5f * (a->getRestitution() + b->getRestitution());
}

}  // namespace

// Impl --------------------------------------------------------------------------------

PhysicsWorld::Impl::Impl() {
    // These two hooks are Bullet globals, not members of this world, so they hold for each Bullet
    // world in the process.
    gCalculateCombinedFrictionCallback = &AverageFriction;
    gCalculateCombinedRestitutionCallback = &AverageRestitution;
    // Layers start out all colliding with each other; SetLayersCollide takes pairs away.
    for (uint32_t& m : collideMask) m = kAllLayers;
    RegisterSphereCapsule(dispatcher, sphereCapsule);
    // Set before any body is added, because adding a body already makes pairs.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
    // Pair order from the broadphase depends on its history; sorting it makes a throw
    // repeat bit for bit whatever was simulated and removed before.
    world.getDispatchInfo().m_deterministicOverlappingPairs = true;
    // Boxes in the broadphase tree fit their bodies exactly. With Bullet's loose margin a
    // box moves only once its body leaves it, so which pairs exist at a step depended on
    // every pose pushed before: a ray cast between two steps (the bot looking for a unit
    // to tap) changed the next contacts, and a replay without the bot parted from its run.
    gDbvtMargin = 0;
    // Static bodies keep their boxes; moved ones are refreshed where they move.
    world.setForceUpdateAllAabbs(false);
    // Bodies do not take this value from Bullet, since they carry BT_DISABLE_WORLD_GRAVITY;
    // ApplyGravity gives each its own.
    world.setGravity(ToBt(gravity));
}

// The Bullet world keeps raw pointers to the bodies it contains, so they are taken out before
// members are destroyed. Disabled bodies left it earlier, and empty slots hold null.
PhysicsWorld::Impl::~Impl() {
    for (auto& body : slots)
        if (body && body->enabled) world.removeRigidBody(body->rigid.get());
}

// The low bits of an id are the slot index plus one, the bits above are the slot's generation.
// Index 4 at generation 2 is (2 << kIndexBits) | 5. Zero, an index beyond the table, an empty slot
// or another generation gives null without a log line.
Body* PhysicsWorld::Impl::Find(BodyId id) const {
    uint32_t slot = id & kIndexMask;
    if (slot == 0 || slot > slots.size()) return nullptr;
    Body* body = slots[slot - 1].get();
    if (!body || generations[slot - 1] != (id >> kIndexBits)) return nullptr;
    return body;
}

// For operations where a dead handle is a caller's mistake. Simple state queries such as IsEnabled
// use Find and stay silent.
Body* PhysicsWorld::Impl::FindOrLog(BodyId id, const char* operation) const {
    Body* body = Find(id);
    if (!body) LogPhysicsError("%s: no body %u", operation, id);
    return body;
}

Body* PhysicsWorld::Impl::FindRigidOrLog(BodyId id, const char* operation) const {
    Body* body = FindOrLog(id, operation);
    // A missing body was already logged by FindOrLog, so this reports just the static case.
    if (body && !body->hasRigidBody) {
        LogPhysicsError("%s: body %u is a static collider", operation, id);
        return nullptr;
    }
    return body;
}

// Bullet keeps a body's origin at its centre of mass, which here is the shape's centre and not the
// object's origin. With position (1, 0, 0), a quarter turn about z and shape centre (2, 0, 0), the
// Bullet origin is (1, 2, 0). PoseOf undoes this, so poses must pass through the pair.
btTransform PhysicsWorld::Impl::CenterTransform(const Body& body, Vector3 position, Quaternion rotation) const {
    btTransform pose(ToBt(rotation.Normalized()), ToBt(position));
    return btTransform(pose.getBasis(), pose(ToBt(body.shape.center)));
}

Pose PhysicsWorld::Impl::PoseOf(const Body& body) const {
    const btTransform& t = body.rigid->getWorldTransform();
    // The reverse of CenterTransform: (1, 2, 0) minus the turned centre (0, 2, 0) gives back (1,
    // 0, 0).
    btVector3 origin = t.getOrigin() - t.getBasis() * ToBt(body.shape.center);
    return {FromBt(origin), FromBt(t.getRotation())};
}

// Group and mask are worked out on each entry, so layer changes made while the body was disabled
// take effect here.
void PhysicsWorld::Impl::AddToWorld(Body& body) {
    btRigidBody* rigid = body.rigid.get();
    world.addRigidBody(rigid, GroupOf(body), MaskOf(body));
    if (body.kinematic) {
        // Comes after addRigidBody, which puts bodies of mass 0 to sleep. Bullet derives no
        // velocity from the moves of a sleeping kinematic body.
        rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else if (body.hasRigidBody) {
        // Forced, because plain setActivationState does not leave DISABLE_DEACTIVATION, the state
        // a formerly kinematic body is in.
        rigid->forceActivationState(ACTIVE_TAG);
        rigid->setDeactivationTime(0.0f);
    }
}

// Makes the Bullet object static, kinematic or dynamic from the Body's own flags. Run it while the
// body is outside the world, because Bullet decides on entry whether a body joins its list of
// non-static bodies.
void PhysicsWorld::Impl::ApplyMotionType(Body& body) {
    btRigidBody* rigid = body.rigid.get();
    int flags = rigid->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                               btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (body.IsDynamic()) {
        // Flags go in before the mass: setMassProps sets or clears Bullet's static flag itself,
        // and writing the older flags afterwards would undo that.
        rigid->setCollisionFlags(flags);
        rigid->setMassProps(body.mass, body.localInertia);
    } else {
        // Kinematic bodies must have mass 0, or contacts push them like heavy bodies.
        if (body.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        rigid->setCollisionFlags(flags);
        rigid->setMassProps(0.0f, btVector3(0, 0, 0));
    }
    // The world-space inertia and the gravity force both depend on the mass just set, so these two
    // follow it.
    rigid->updateInertiaTensor();
    ApplyGravity(body);
}

void PhysicsWorld::Impl::ApplyGravity(Body& body) {
    if (!body.hasRigidBody) return;
    // The constant acceleration is added even with gravity off. (0, 9.81, 0) on top of gravity (0,
    // -9.81, 0) makes a body float. Both are accelerations, so mass does not matter.
    Vector3 g = (body.useGravity ? gravity : Vector3{}) + body.constantAcceleration;
    body.rigid->setGravity(ToBt(g));
}

void PhysicsWorld::Impl::ApplyDamping(Body& body) {
    // The result is tied to the step length, so Step runs this again for each body when dt
    // changes.
    body.rigid->setDamping(DragToDamping(body.linearDrag, dampingStep), DragToDamping(body.angularDrag, dampingStep));
}

// Turns each freeze bit into a factor of 0 or 1 on a world axis.
void PhysicsWorld::Impl::ApplyFreeze(Body& body) {
    auto axis = [&](uint8_t flag) { return (body.freeze & flag) ? 0.0f : 1.0f; };
    btVector3 linear(axis(kFreezePositionX), axis(kFreezePositionY), axis(kFreezePositionZ));
    btVector3 angular(axis(kFreezeRotationX), axis(kFreezeRotationY), axis(kFreezeRotationZ));
    btRigidBody* rigid = body.rigid.get();
    rigid->setLinearFactor(linear);
    rigid->setAngularFactor(angular);
    // The factors filter forces and impulses but leave existing velocity alone. Without these two
    // lines a moving body would drift on along an axis that was just frozen.
    rigid->setLinearVelocity(rigid->getLinearVelocity() * linear);
    rigid->setAngularVelocity(rigid->getAngularVelocity() * angular);
}

void PhysicsWorld::Impl::ApplyContinuous(Body& body) {
    btRigidBody* rigid = body.rigid.get();
    // For an inner radius of 0.5 the sweep starts at 0.25 units of travel per step, which is 12.5
    // units/s at dt 0.02, and uses a sphere of radius 0.4.
    float inner = body.shape.InnerRadius();
    if (body.continuous && inner > 0.0f) {
        // Sweep when a step moves the body further than half its thickness.
        rigid->setCcdMotionThreshold(0.5f * inner);
        rigid->setCcdSweptSphereRadius(0.8f * inner);
    } else {
        // A threshold of 0 switches Bullet's sweep off. It is written out so that it also clears
        // earlier values.
        rigid->setCcdMotionThreshold(0.0f);
        rigid->setCcdSweptSphereRadius(0.0f);
    }
}

// Brings a body to rest at the given centre-of-mass transform, as on creation, on enabling a
// dynamic body and on a motion switch. Velocities go first, since placing the body copies them
// into the interpolation state.
void PhysicsWorld::Impl::ResetMotion(Body& body, const btTransform& centre) {
    btRigidBody* rigid = body.rigid.get();
    btVector3 zero(0, 0, 0);
    rigid->setLinearVelocity(zero);
    rigid->setAngularVelocity(zero);
    rigid->setPushVelocity(zero);
    rigid->setTurnVelocity(zero);
    rigid->clearForces();
    // Also sets the interpolation pose and refreshes the world inertia tensor, so a
    // reused body starts exactly like a new one.
    rigid->setCenterOfMassTransform(centre);
    rigid->setInterpolationLinearVelocity(zero);
    rigid->setInterpolationAngularVelocity(zero);
    rigid->setDeactivationTime(0.0f);
    rigid->setHitFraction(1.0f);
}

void PhysicsWorld::Impl::RefreshFilter(Body& body) {
    btBroadphaseProxy* proxy = body.rigid->getBroadphaseHandle();
    if (!body.enabled || !proxy) return;
    // Written to the old proxy, because the refresh copies group and mask from it into the new
    // one. A body outside the world has no proxy and gets its filter in AddToWorld.
    proxy->m_collisionFilterGroup = GroupOf(body);
    proxy->m_collisionFilterMask = MaskOf(body);
    // A new proxy drops pairs the new filter forbids and finds the ones it allows.
    world.refreshBroadphaseProxy(body.rigid.get());
}

// Notes that the body's broadphase box lags behind its pose. The flag keeps a body moved several
// times before a step in the list once.
void PhysicsWorld::Impl::MarkMoved(Body& body) {
    if (body.aabbPending) return;
    body.aabbPending = true;
    movedBodies.push_back(&body);
}

// Must run when a body is disabled or destroyed: the list holds raw pointers, and a body out of
// the world has no proxy whose box could be refreshed.
void PhysicsWorld::Impl::ForgetMoved(Body& body) {
    if (!body.aabbPending) return;
    body.aabbPending = false;
    movedBodies.erase(std::find(movedBodies.begin(), movedBodies.end(), &body));
}

// Brings the boxes in line with the poses between steps. Dynamic bodies need it once after each
// step, others after a move; a second call with nothing moved does no work.
void PhysicsWorld::Impl::EnsureQueryAabbs() {
    if (dynamicsMoved) {
        btAlignedObjectArray<btRigidBody*>& dynamics = world.getNonStaticRigidBodies();
        for (int i = 0; i < dynamics.size(); ++i) world.updateSingleAabb(dynamics[i]);
        dynamicsMoved = false;
    }
    for (Body* body : movedBodies) {
        world.updateSingleAabb(body->rigid.get());
        body->aabbPending = false;
    }
    movedBodies.clear();
}

namespace {
// Compares bit for bit, so a reused shape is exactly what a new build would give; 0 and -0 count
// as different and merely cost a rebuild. Meshes never match, because their vertices are not kept
// in shapeSource.
bool SameShapeSource(const Body& body, const BodyDesc& desc) {
    const ShapeDesc& a = body.shapeSource;
    const ShapeDesc& b = desc.shape;
    auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    return a.type == b.type && b.type != ShapeType::TriangleMesh && same(a.center, b.center) &&
           same(a.size, b.size) && same(a.radius, b.radius) && same(a.height, b.height) && a.axis == b.axis &&
           same(body.shapeScale, desc.scale);
}
}  // namespace

std::unique_ptr<Body> PhysicsWorld::Impl::TakeSpare(const BodyDesc& desc) {
    // Runs from the newest spare to the oldest; with no spares the loop ends at once.
    for (size_t i = spareBodies.size(); i-- > 0;) {
        if (!SameShapeSource(*spareBodies[i], desc)) continue;
        std::unique_ptr<Body> spare = std::move(spareBodies[i]);
        spareBodies.erase(spareBodies.begin() + static_cast<std::ptrdiff_t>(i));
        // Everything but the shape and the Bullet object's memory starts as new.
        BodyShape shape = std::move(spare->shape);
        // Shape and Bullet object are moved out first, because the reset below would free them.
        // The Bullet object still holds its old state here; CreateBody constructs it anew in
        // place.
        std::unique_ptr<btRigidBody> rigid = std::move(spare->rigid);
        *spare = Body{};
        spare->shape = std::move(shape);
        spare->rigid = std::move(rigid);
        return spare;
    }
    return nullptr;
}

// Expects a body already out of the world and the tracker. A mesh body is freed on return, since
// TakeSpare could never match it.
void PhysicsWorld::Impl::KeepSpare(std::unique_ptr<Body> body) {
    if (body->shape.type == ShapeType::TriangleMesh) return;
    if (spareBodies.size() >= kMostSpareBodies) spareBodies.erase(spareBodies.begin());  // the oldest goes
    spareBodies.push_back(std::move(body));
}

// World ---------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

// Disabled bodies are updated as well, so they come back with the new value. Sleeping bodies are
// not woken by this.
void PhysicsWorld::SetGravity(Vector3 gravity) {
    if (!IsFinite(gravity)) {
        LogPhysicsError("SetGravity: gravity is not finite");
        return;
    }
    Impl& s = *impl_;
    s.gravity = gravity;
    s.world.setGravity(ToBt(gravity));
    for (auto& body : s.slots)
        if (body) s.ApplyGravity(*body);
}

Vector3 PhysicsWorld::Gravity() const { return impl_->gravity; }

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
        LogPhysicsError("SetLayersCollide: layers %d, %d outside 0..31", layerA, layerB);
        return;
    }
    Impl& s = *impl_;
    // Returning early spares the bodies on both layers a proxy rebuild and the loss of their
    // current pairs.
    if (LayersCollide(layerA, layerB) == collide) return;
    if (collide) {
        // The table stays symmetric: layers 3 and 5 share bit 5 of mask 3 and bit 3 of mask 5.
        // LayersCollide relies on this and reads one side.
        s.collideMask[layerA] |= 1u << layerB;
        s.collideMask[layerB] |= 1u << layerA;
    } else {
        s.collideMask[layerA] &= ~(1u << layerB);
        s.collideMask[layerB] &= ~(1u << layerA);
    }
    for (auto& body : s.slots)
        if (body && (body->layer == layerA || body->layer == layerB)) s.RefreshFilter(*body);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
    return (impl_->collideMask[layerA] >> layerB) & 1u;
}

uint32_t PhysicsWorld::CollisionMask(int layer) const { return ValidLayer(layer) ? impl_->collideMask[layer] : 0u; }

void PhysicsWorld::Step(float dt) {
    Impl& s = *impl_;
    // Cleared before the check, so a refused step leaves no old notifications to be delivered
    // twice.
    s.events.clear();
    // The negated test also turns away NaN. DragToDamping divides by dt, so it must not reach
    // zero.
    if (!(dt > 1e-6f) || !std::isfinite(dt)) {
        LogPhysicsError("Step: step length %g is not a positive number", static_cast<double>(dt));
        return;
    }
    // Disabled bodies are included, so they need no damping update when they return.
    if (dt != s.dampingStep) {
        s.dampingStep = dt;
        for (auto& body : s.slots)
            if (body) s.ApplyDamping(*body);
    }
    // The solver overwrites velocities, so the speed at which bodies met has to be saved
    // beforehand. Kinematic bodies have mass 0 and are not in this list.
    btAlignedObjectArray<btRigidBody*>& dynamics = s.world.getNonStaticRigidBodies();
    for (int i = 0; i < dynamics.size(); ++i)
        if (Body* body = BodyOf(dynamics[i])) body->velocityBeforeStep = FromBt(dynamics[i]->getLinearVelocity());
    // With 0 substeps Bullet advances by exactly dt once, without keeping a remainder or
    // interpolating between steps.
    s.world.stepSimulation(dt, 0, dt);
    // The step refreshed the boxes of everything awake before moving the dynamic bodies.
    for (Body* body : s.movedBodies) body->aabbPending = false;
    s.movedBodies.clear();
    s.dynamicsMoved = true;
    // Runs after the simulation, whose contacts and overlaps it reads, and fills the list cleared
    // above.
    s.tracker.Update(s.dispatcher, s.world, s.sensors, s.events);
}

// Views the list that the next Step clears, so a caller that may step while reading has to copy
// it, as PhysicsRuntime::Deliver does.
std::span<const ContactEvent> PhysicsWorld::Events() const { return impl_->events; }

// Bodies --------------------------------------------------------------------------------

BodyId PhysicsWorld::CreateBody(const BodyDesc& desc) {
    Impl& s = *impl_;
    const char* fault = DescFault(desc);
    // A spare brings its finished shape along, so the build below is skipped. BuildBodyShape can
    // still set fault, which is why fault is tested after it.
    std::unique_ptr<Body> body = fault ? nullptr : s.TakeSpare(desc);
    if (!body) {
        body = std::make_unique<Body>();
        if (!fault) BuildBodyShape(desc.shape, desc.scale, body->shape, fault);
    }
    if (fault) {
        LogPhysicsError("CreateBody: %s", fault);
        return kNoBody;
    }
    // The limit applies to the slot table, so a freed slot still admits a body when the table is
    // at full size.
    if (s.freeSlots.empty() && s.slots.size() >= Impl::kMaxSlots) {
        LogPhysicsError("CreateBody: more than %u bodies", Impl::kMaxSlots);
        return kNoBody;
    }

    Body& b = *body;
    // Slots are reused, so the serial is what records creation order.
    b.serial = s.nextSerial++;
    b.shapeSource = desc.shape;
    // The spans point at the caller's arrays, which may be gone after this call.
    b.shapeSource.vertices = {};
    b.shapeSource.indices = {};
    b.shapeScale = desc.scale;
    b.hasRigidBody = desc.hasRigidBody;
    b.kinematic = desc.hasRigidBody && desc.isKinematic;
    b.trigger = desc.isTrigger;
    b.useGravity = desc.useGravity;
    b.continuous = desc.continuousCollision;
    b.mass = desc.mass;
    b.linearDrag = desc.linearDrag;
    b.angularDrag = desc.angularDrag;
    b.maxAngularSpeed = desc.maxAngularSpeed;
    b.freeze = desc.freeze;
    b.layer = desc.layer;
    b.user = desc.user;
    // Computed for kinematic bodies too, so SetKinematic can make them dynamic without touching
    // the shape. Meshes do not get here, as DescFault refuses them with a rigid body.
    if (b.hasRigidBody) b.shape.shape->calculateLocalInertia(b.mass, b.localInertia);

    btTransform centre = s.CenterTransform(b, desc.position, desc.rotation);
    // Built with mass 0 and no motion state: ApplyMotionType sets the real mass, and poses are
    // read from the Bullet object itself.
    btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, b.shape.shape.get(), btVector3(0, 0, 0));
    info.m_startWorldTransform = centre;
    info.m_friction = desc.friction;
    info.m_restitution = desc.restitution;
    info.m_linearSleepingThreshold = kSleepLinearSpeed;
    info.m_angularSleepingThreshold = kSleepAngularSpeed;
    if (b.rigid) {
        // The old object is destroyed and a new one constructed in the same memory. release()
        // comes first, or reset() would delete the memory the new object lives in.
        btRigidBody* memory = b.rigid.release();
        memory->~btRigidBody();
        b.rigid.reset(new (memory) btRigidBody(info));
    } else {
        b.rigid = std::make_unique<btRigidBody>(info);
    }
    // Leads from Bullet's object back to the Body. Bodies are heap objects, so this address stays
    // good when the slot table grows.
    b.rigid->setUserPointer(&b);
    // Has to be set before AddToWorld, where Bullet would otherwise replace the body's gravity
    // with the world's.
    b.rigid->setFlags(BT_DISABLE_WORLD_GRAVITY);  // gravity is set per body
    s.ApplyMotionType(b);
    s.ApplyFreeze(b);
    s.ApplyDamping(b);
    s.ApplyContinuous(b);
    if (b.hasRigidBody) s.ResetMotion(b, centre);

    uint32_t slot;
    if (!s.freeSlots.empty()) {
        // Slots are taken from the front and returned at the back, so the one free for longest is
        // reused first.
        slot = s.freeSlots.front();
        s.freeSlots.pop_front();
    } else {
        slot = static_cast<uint32_t>(s.slots.size());
        s.slots.emplace_back();
        s.generations.push_back(0);
    }
    // The first slot at generation 0 gives id 1, so no id equals kNoBody. After one destroy, the
    // same slot gives (1 << kIndexBits) | 1.
    b.id = (static_cast<uint32_t>(s.generations[slot]) << Impl::kIndexBits) | (slot + 1);
    // The pointer moves into the table while b keeps referring to the same object.
    s.slots[slot] = std::move(body);
    ++s.liveBodies;
    s.AddToWorld(b);
    return b.id;
}

void PhysicsWorld::DestroyBody(BodyId id) {
    Impl& s = *impl_;
    Body* body = s.FindOrLog(id, "DestroyBody");
    if (!body) return;
    // Bullet, the tracker and the moved list let go of the body before it is shelved as a spare or
    // freed.
    if (body->enabled) s.world.removeRigidBody(body->rigid.get());
    s.tracker.Forget(body, s.sensors);
    s.ForgetMoved(*body);
    uint32_t slot = (id & Impl::kIndexMask) - 1;
    s.KeepSpare(std::move(s.slots[slot]));
    // From here on the old handle fails in Find, even once the slot is in use again.
    ++s.generations[slot];
    s.freeSlots.push_back(slot);
    --s.liveBodies;
}

bool PhysicsWorld::IsValid(BodyId id) const { return impl_->Find(id) != nullptr; }
int PhysicsWorld::BodyCount() const { return impl_->liveBodies; }

// A disabled body keeps its handle, pose and settings but leaves the Bullet world. A dynamic body
// comes back at rest: its earlier velocity is not restored.
void PhysicsWorld::SetEnabled(BodyId id, bool enabled) {
    Impl& s = *impl_;
    Body* body = s.FindOrLog(id, "SetEnabled");
    if (!body || body->enabled == enabled) return;
    body->enabled = enabled;
    btRigidBody* rigid = body->rigid.get();
    if (!enabled) {
        s.world.removeRigidBody(rigid);
        s.tracker.Forget(body, s.sensors);
        s.ForgetMoved(*body);
        return;
    }
    if (body->IsDynamic()) {
        s.ResetMotion(*body, rigid->getWorldTransform());
    } else {
        // Whatever the pose did while away is a jump, not a motion.
        rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
        rigid->setLinearVelocity(btVector3(0, 0, 0));
        rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    s.AddToWorld(*body);
}

bool PhysicsWorld::IsEnabled(BodyId id) const {
    Body* body = impl_->Find(id);
    return body && body->enabled;
}

// Dynamic bodies are placed and woken but keep their velocity. An enabled kinematic body is moved,
// with the move becoming a velocity in the next step. Static and disabled bodies just jump.
void PhysicsWorld::SetPose(BodyId id, Vector3 position, Quaternion rotation) {
    Impl& s = *impl_;
    Body* body = s.FindOrLog(id, "SetPose");
    if (!body) return;
    if (!IsFinite(position) || !IsFinite(rotation)) {
        LogPhysicsError("SetPose: body %u, pose is not finite", id);
        return;
    }
    btRigidBody* rigid = body->rigid.get();
    btTransform centre = s.CenterTransform(*body, position, rotation);
    if (body->IsDynamic()) {
        rigid->setCenterOfMassTransform(centre);
        rigid->activate(true);
    } else if (body->kinematic && body->enabled) {
        // The interpolation pose is left at the old place, and Bullet divides the difference by
        // dt: 0.1 units at dt 0.02 becomes 5 units/s, which pushes dynamic bodies.
        rigid->setWorldTransform(centre);  // the next step turns the move into a velocity
    } else {
        rigid->setWorldTransform(centre);
        rigid->setInterpolationWorldTransform(centre);
    }
    // A disabled body has no box; Bullet computes one from the current pose when it is added
    // again.
    if (!body->enabled) return;
    if (body->IsStatic()) s.world.updateSingleAabb(rigid);  // steps do not refresh static boxes
    else s.MarkMoved(*body);
}

// Differs from SetPose for kinematic bodies alone: with the interpolation pose moved along, the
// next step sees no motion and pushes nothing by it.
void PhysicsWorld::Teleport(BodyId id, Vector3 position, Quaternion rotation) {
    SetPose(id, position, rotation);
    Body* body = impl_->Find(id);
    // The finiteness test is repeated so that a pose refused by SetPose does not also wipe out a
    // move still waiting for the step.
    if (!body || !body->kinematic || !IsFinite(position) || !IsFinite(rotation)) return;
    btRigidBody* rigid = body->rigid.get();
    rigid->setInterpolationWorldTransform(rigid->getWorldTransform());
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
}

Pose PhysicsWorld::GetPose(BodyId id) const {
    Body* body = impl_->FindOrLog(id, "GetPose");
    return body ? impl_->PoseOf(*body) : Pose{};
}

Vector3 PhysicsWorld::Velocity(BodyId id) const {
    Body* body = impl_->FindOrLog(id, "Velocity");
    // A kinematic body reports the velocity Bullet derived from its last move; a static one
    // reports zero.
    return body && body->hasRigidBody ? FromBt(body->rigid->getLinearVelocity()) : Vector3{};
}

Vector3 PhysicsWorld::AngularVelocity(BodyId id) const {
    Body* body = impl_->FindOrLog(id, "AngularVelocity");
    return body && body->hasRigidBody ? FromBt(body->rigid->getAngularVelocity()) : Vector3{};
}

namespace {
// Velocity writes: dynamic bodies only (a kinematic body's velocity comes from its moves).
Body* DynamicForWrite(PhysicsWorld::Impl& s, BodyId id, Vector3 value, const char* operation) {
    // A dead handle, a static collider or a value that is not finite is logged. A kinematic body
    // is skipped silently, so callers can write without checking its mode.
    Body* body = s.FindRigidOrLog(id, operation);
    if (!body) return nullptr;
    if (!IsFinite(value)) {
        LogPhysicsError("%s: body %u, value is not finite", operation, id);
        return nullptr;
    }
    return body->kinematic ? nullptr : body;
}

// Common end of the angular writes: filters frozen axes, limits the speed and wakes the body.
// Filtering comes first so that a frozen axis does not use up the limit: with limit 50 and x
// frozen, (60, 80, 0) becomes (0, 80, 0) and then (0, 50, 0).
void SetAngular(Body& body, const btVector3& w) {
    btVector3 v = w * body.rigid->getAngularFactor();
    btScalar speed2 = v.length2();
    btScalar limit = body.maxAngularSpeed;
    // Being above the limit means speed2 is greater than 0, so the division is sound even with a
    // limit of 0, which stops the spin.
    if (speed2 > limit * limit) v *= limit / std::sqrt(speed2);
    body.rigid->setAngularVelocity(v);
    body.rigid->activate(true);
}
}  // namespace

void PhysicsWorld::SetVelocity(BodyId id, Vector3 velocity) {
    Body* body = DynamicForWrite(*impl_, id, velocity, "SetVelocity");
    if (!body) return;
    body->rigid->setLinearVelocity(ToBt(velocity) * body->rigid->getLinearFactor());
    // Bullet does not move a sleeping body, so the new velocity would have no effect without
    // waking it.
    body->rigid->activate(true);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, Vector3 angularVelocity) {
    Body* body = DynamicForWrite(*impl_, id, angularVelocity, "SetAngularVelocity");
    if (body) SetAngular(*body, ToBt(angularVelocity));
}

void PhysicsWorld::AddVelocityChange(BodyId id, Vector3 delta) {
    Body* body = DynamicForWrite(*impl_, id, delta, "AddVelocityChange");
    if (!body) return;
    btRigidBody* rigid = body->rigid.get();
    // Just the delta is filtered; ApplyFreeze already zeroed the velocity on frozen axes.
    rigid->setLinearVelocity(rigid->getLinearVelocity() + ToBt(delta) * rigid->getLinearFactor());
    rigid->activate(true);
}

void PhysicsWorld::AddAngularVelocityChange(BodyId id, Vector3 delta) {
    Body* body = DynamicForWrite(*impl_, id, delta, "AddAngularVelocityChange");
    if (body) SetAngular(*body, body->rigid->getAngularVelocity() + ToBt(delta));
}

void PhysicsWorld::AddImpulse(BodyId id, Vector3 impulse) {
    Body* body = DynamicForWrite(*impl_, id, impulse, "AddImpulse");
    if (!body) return;
    // Divided by the mass and applied at once: an impulse of 10 on mass 2 adds 5 units/s.
    // AddVelocityChange ignores the mass.
    body->rigid->applyCentralImpulse(ToBt(impulse));  // frozen axes filtered by Bullet
    body->rigid->activate(true);
}

void PhysicsWorld::AddTorqueImpulse(BodyId id, Vector3 impulse) {
    Body* body = DynamicForWrite(*impl_, id, impulse, "AddTorqueImpulse");
    if (!body) return;
    body->rigid->applyTorqueImpulse(ToBt(impulse));
    // Bullet has already applied the impulse through the inertia; writing the result back adds the
    // limit and the wake-up.
    SetAngular(*body, body->rigid->getAngularVelocity());  // within the speed limit
}

// Bullet clears accumulated forces after every step.
void PhysicsWorld::AddForce(BodyId id, Vector3 force) {
    Body* body = DynamicForWrite(*impl_, id, force, "AddForce");
    if (!body) return;
    // Gathers until the next step, where force 10 on mass 2 for dt 0.02 adds 0.1 units/s.
    body->rigid->applyCentralForce(ToBt(force));
    body->rigid->activate(true);
}

void PhysicsWorld::AddTorque(BodyId id, Vector3 torque) {
    Body* body = DynamicForWrite(*impl_, id, torque, "AddTorque");
    if (!body) return;
    body->rigid->applyTorque(ToBt(torque));
    body->rigid->activate(true);
}

// Unlike AddForce this lasts until changed. A kinematic body may be given one: it is stored and
// takes effect once the body is dynamic.
void PhysicsWorld::SetConstantAcceleration(BodyId id, Vector3 acceleration) {
    Impl& s = *impl_;
    Body* body = s.FindRigidOrLog(id, "SetConstantAcceleration");
    if (!body) return;
    if (!IsFinite(acceleration)) {
        LogPhysicsError("SetConstantAcceleration: body %u, value is not finite", id);
        return;
    }
    body->constantAcceleration = acceleration;
    s.ApplyGravity(*body);
    if (body->IsDynamic()) body->rigid->activate(true);
}

Vector3 PhysicsWorld::ConstantAcceleration(BodyId id) const {
    Body* body = impl_->FindOrLog(id, "ConstantAcceleration");
    return body ? body->constantAcceleration : Vector3{};
}

void PhysicsWorld::SetKinematic(BodyId id, bool kinematic) {
    Impl& s = *impl_;
    Body* body = s.FindRigidOrLog(id, "SetKinematic");
    if (!body || body->kinematic == kinematic) return;
    btRigidBody* rigid = body->rigid.get();
    // Out of the world and back in: the body is then the newest object, with fresh
    // pairs, which is what a repeatable throw needs.
    if (body->enabled) s.world.removeRigidBody(rigid);
    body->kinematic = kinematic;
    s.ApplyMotionType(*body);
    btTransform centre = rigid->getWorldTransform();
    // Velocity is zero after a switch in either direction, so a throw has to set its velocity
    // after this call. The pose is kept, including a kinematic move not yet stepped.
    s.ResetMotion(*body, centre);
    if (body->enabled) s.AddToWorld(*body);
}

bool PhysicsWorld::IsKinematic(BodyId id) const {
    Body* body = impl_->Find(id);
    return body && body->kinematic;
}

bool PhysicsWorld::IsDynamic(BodyId id) const {
    Body* body = impl_->Find(id);
    return body && body->IsDynamic();
}

bool PhysicsWorld::IsTrigger(BodyId id) const {
    Body* body = impl_->Find(id);
    return body && body->trigger;
}

void PhysicsWorld::SetUseGravity(BodyId id, bool useGravity) {
    Impl& s = *impl_;
    Body* body = s.FindRigidOrLog(id, "SetUseGravity");
    if (!body || body->useGravity == useGravity) return;
    body->useGravity = useGravity;
    s.ApplyGravity(*body);
    // A body resting asleep would otherwise stay where it is after gravity changes.
    if (body->IsDynamic()) body->rigid->activate(true);
}

bool PhysicsWorld::UsesGravity(BodyId id) const {
    Body* body = impl_->Find(id);
    return body && body->useGravity;
}

void PhysicsWorld::SetFreeze(BodyId id, uint8_t freezeFlags) {
    Impl& s = *impl_;
    Body* body = s.FindRigidOrLog(id, "SetFreeze");
    if (!body) return;
    // Bits outside the six flags are dropped, so Freeze returns nothing but known ones.
    body->freeze = freezeFlags & (kFreezePosition | kFreezeRotation);
    s.ApplyFreeze(*body);
}

uint8_t PhysicsWorld::Freeze(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? body->freeze : static_cast<uint8_t>(kFreezeNone);
}

void PhysicsWorld::SetMaxAngularSpeed(BodyId id, float radiansPerSecond) {
    Body* body = impl_->FindRigidOrLog(id, "SetMaxAngularSpeed");
    if (!body) return;
    if (!(radiansPerSecond >= 0.0f)) {
        LogPhysicsError("SetMaxAngularSpeed: body %u, %g is not at least 0", id, static_cast<double>(radiansPerSecond));
        return;
    }
    // Read the next time an angular velocity is written; the current spin is left as it is.
    body->maxAngularSpeed = radiansPerSecond;
}

float PhysicsWorld::MaxAngularSpeed(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? body->maxAngularSpeed : 0.0f;
}

void PhysicsWorld::SetLayer(BodyId id, int layer) {
    Impl& s = *impl_;
    Body* body = s.FindOrLog(id, "SetLayer");
    if (!body) return;
    if (!ValidLayer(layer)) {
        LogPhysicsError("SetLayer: body %u, layer %d outside 0..31", id, layer);
        return;
    }
    // Refreshing the filter replaces the proxy and its pairs, so an unchanged layer skips it.
    if (body->layer == layer) return;
    body->layer = layer;
    s.RefreshFilter(*body);
}

int PhysicsWorld::Layer(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? body->layer : 0;
}

void PhysicsWorld::SetUser(BodyId id, uintptr_t user) {
    Body* body = impl_->FindOrLog(id, "SetUser");
    if (body) body->user = user;
}

uintptr_t PhysicsWorld::User(BodyId id) const {
    Body* body = impl_->Find(id);
    return body ? body->user : 0;
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    Body* body = impl_->Find(id);
    // Limited to dynamic bodies because Bullet marks static ones as sleeping when they are added.
    return body && body->IsDynamic() && body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::WakeUp(BodyId id) {
    Body* body = impl_->FindRigidOrLog(id, "WakeUp");
    if (!body || !body->IsDynamic()) return;
    body->rigid->activate(true);
}

void PhysicsWorld::Sleep(BodyId id) {
    Impl& s = *impl_;
    Body* body = s.FindRigidOrLog(id, "Sleep");
    if (!body || !body->IsDynamic()) return;
    btRigidBody* rigid = body->rigid.get();
    // Zeroed so that the body does not resume its old motion when something wakes it.
    rigid->setLinearVelocity(btVector3(0, 0, 0));
    rigid->setAngularVelocity(btVector3(0, 0, 0));
    rigid->forceActivationState(ISLAND_SLEEPING);
    if (body->enabled) s.world.updateSingleAabb(rigid);  // steps skip sleeping bodies' boxes
}

// Debug ---------------------------------------------------------------------------------

void PhysicsWorld::CollectDebugBodies(std::vector<DebugBody>& out) const {
    // Replaces the caller's list but keeps its memory. The mesh spans point into the bodies, so
    // they last no longer than those bodies do.
    out.clear();
    const Impl& s = *impl_;
    for (const auto& slot : s.slots) {
        if (!slot) continue;
        const Body& b = *slot;
        DebugBody d;
        d.id = b.id;
        d.shape = b.shape.type;
        d.center = b.shape.center;
        d.size = b.shape.size;
        d.radius = b.shape.radius;
        d.height = b.shape.height;
        d.axis = b.shape.axis;
        d.meshVertices = b.shape.vertices;
        d.meshIndices = b.shape.indices;
        d.pose = s.PoseOf(b);
        d.enabled = b.enabled;
        d.isTrigger = b.trigger;
        d.hasRigidBody = b.hasRigidBody;
        d.isKinematic = b.kinematic;
        d.sleeping = b.IsDynamic() && b.rigid->getActivationState() == ISLAND_SLEEPING;
        d.layer = b.layer;
        out.push_back(d);
    }
    // Slot order differs from creation order once slots are reused, so the serials decide. The ids
    // were just read from live bodies, so Find cannot return null here.
    std::sort(out.begin(), out.end(), [&](const DebugBody& x, const DebugBody& y) {
        return s.Find(x.id)->serial < s.Find(y.id)->serial;
    });
}

}  // namespace rollway::physics
