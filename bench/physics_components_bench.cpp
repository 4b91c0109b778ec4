// The busy level of BM_PhysicsStep built from components: 150 walking units (kinematic
// capsules moved by their transforms), 20 projectiles (dynamic spheres), 10 tower ranges
// (trigger spheres that count what enters), over the floor. One iteration is one physics
// step as the frame runs it: transforms in, the step, poses out, notifications delivered.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace {

using namespace rollway;

// Times one physics step driven through scene objects and components instead of raw bodies. The
// constructor installs the physics system, builds the floor, units, ranges and shots, and keeps
// pointers to the parts that move. Each step clears the shared counter, writes the new transforms
// and velocities, then calls Physics::Simulate, during which the ranges' callbacks raise the
// counter again. World::Frame is not called, so Simulate is the only thing here that moves time
// on.
constexpr float kStep = 0.02f;
constexpr float kFloorY = -0.65f;

// Exits count as well as enters, so a body passing right through a range adds 2. Both callbacks
// dereference count without a check, so it has to be set before the object can receive any.
class EnterCounter : public Component {
public:
    ROLLWAY_COMPONENT(EnterCounter)
    void OnTriggerEnter(Collider&) override { ++*count; }
    void OnTriggerExit(Collider&) override { ++*count; }
    size_t* count = nullptr;
};

class BusyComponentLevel {
public:
    explicit BusyComponentLevel(bool meshFloor) {
        InstallPhysicsSystem(world_);
        // Keeps stepping in the hands of Step(), so that one call is one simulation step of kStep.
        Physics::SetAutoSimulation(false);
        SceneObject& floor = CreateObject("Floor");
        if (meshFloor) {
            auto mesh = std::make_shared<MeshData>();
            const int quads = 40;
            for (int i = 0; i <= quads; ++i)
                for (int j = 0; j <= quads; ++j) mesh->vertices.push_back({-20.0f + i, kFloorY, -20.0f + j});
            for (int i = 0; i < quads; ++i)
                for (int j = 0; j < quads; ++j) {
                    uint32_t v00 = i * (quads + 1) + j, v01 = v00 + 1, v10 = v00 + quads + 1, v11 = v10 + 1;
                    mesh->triangles.insert(mesh->triangles.end(), {v00, v01, v10, v10, v01, v11});
                }
            // The mesh goes into the filter before the collider is added, because the collider is
            // handed no mesh of its own here.
            floor.AddComponent<MeshFilter>().SetMesh(mesh);
            floor.AddComponent<MeshCollider>();
        } else {
            floor.GetTransform().SetPosition({0, kFloorY - 0.5f, 0});
            floor.AddComponent<BoxCollider>()._size = {40, 1, 40};
        }
        for (int x = 0; x < 15; ++x)
            for (int z = 0; z < 10; ++z) {
                SceneObject& unit = Inactive("Unit", {-7.0f + x, kFloorY + 1.0f, -4.5f + z});
                unit.AddComponent<CapsuleCollider>()._radius = 0.3f;
                unit.AddComponent<Rigidbody>()._isKinematic = true;
                unit.SetActive(true);
                // The pointer refers to the object's Transform, not to an element of units_, so it
                // stays good when the vector grows.
                units_.push_back({&unit.GetTransform(), unit.GetTransform().Position(), (x % 2) ? 1.0f : -1.0f});
            }
        for (int i = 0; i < 10; ++i) {
            SceneObject& range = Inactive("Range", {-6.0f + 1.3f * i, kFloorY + 0.5f, (i % 2) ? 3.0f : -3.0f});
            auto& sphere = range.AddComponent<SphereCollider>();
            sphere._radius = 2.0f;
            sphere._isTrigger = true;
            // All ten ranges add to the same events_ member, so the level must stay at one address
            // while they exist.
            range.AddComponent<EnterCounter>().count = &events_;
            range.SetActive(true);
        }
        for (int i = 0; i < 20; ++i) {
            SceneObject& shot = Inactive("Shot", {});
            shot.AddComponent<SphereCollider>()._radius = 0.1f;
            shot.AddComponent<Rigidbody>()._mass = 0.2f;
            shot.SetActive(true);
            projectiles_.push_back({&shot, shot.GetComponent<Rigidbody>(), 0});
            Launch(projectiles_.back(), i * 3);  // staggered, so some are always mid-flight
        }
    }

    size_t Step() {
        // Cleared before Simulate, so the returned value covers this step alone.
        events_ = 0;
        for (Unit& u : units_) {
            u.position.z += u.direction * 0.04f;  // 2 m/s
            if (u.position.z > 6.0f || u.position.z < -6.0f) u.direction = -u.direction;
            u.transform->SetPosition(u.position);
        }
        for (Projectile& p : projectiles_)
            if (++p.age > 60) Launch(p, 0);
        Physics::Simulate(kStep);
        return events_;
    }

private:
    struct Unit {
        Transform* transform;
        Vector3 position;
        float direction;
    };
    struct Projectile {
        SceneObject* object;
        Rigidbody* body;
        int age;
    };

    // Hands back an object that is already switched off and in place, so the caller can add
    // components and set their fields before SetActive(true) brings it up with its final values.
    static SceneObject& Inactive(const char* name, Vector3 at) {
        SceneObject& o = CreateObject(name);
        o.SetActive(false);
        o.GetTransform().SetPosition(at);
        return o;
    }

    // Draws the x position first and the sideways speed second, from the same seed as
    // BM_PhysicsStep; changing the order or number of draws would make the two benchmarks fly
    // different shots.
    void Launch(Projectile& p, int age) {
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        p.object->GetTransform().SetPosition({spread(rng_) * 6.0f, 2.0f, -9.0f});
        p.body->SetVelocity({spread(rng_) * 2.0f, 4.0f, 9.0f});
        p.age = age;
    }

    World world_;
    std::vector<Unit> units_;
    std::vector<Projectile> projectiles_;
    size_t events_ = 0;
    std::mt19937 rng_{7u};
};

void BM_PhysicsStepComponents(benchmark::State& state) {
    BusyComponentLevel level(state.range(0) != 0);
    for (int i = 0; i < 100; ++i) level.Step();  // past the first contacts and pair setup
    size_t events = 0;
    for (auto _ : state) events += level.Step();
    // Counts only what reaches the ranges' callbacks, whereas BM_PhysicsStep counts the world's
    // whole event list, so compare the two figures with care.
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStepComponents)->ArgName("meshFloor")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
