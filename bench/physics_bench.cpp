// One physics step of a busy level: 150 walking units (kinematic capsules moved by their
// pose), 20 projectiles in flight, 10 tower ranges (trigger spheres), over the floor.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace rollway;
using namespace rollway::physics;

// Builds a fixed crowd of bodies directly on a PhysicsWorld and times one step of it, with either
// a box or a triangle mesh as the floor. The constructor fills the world once; after that each
// step moves the kinematic units, relaunches shots past their age limit, steps the world and
// counts its events. Unit positions are kept in the level and written to the world but not read
// back, so contacts can't bend their paths. The fixed seed gives both floors the same launches.
constexpr float kStep = 0.02f;
constexpr float kFloorY = -0.65f;

struct Projectile {
    BodyId id;
    int age;
};

class BusyLevel {
public:
    explicit BusyLevel(bool meshFloor) {
        if (meshFloor) {
            const int quads = 40;
            for (int i = 0; i <= quads; ++i)
                for (int j = 0; j <= quads; ++j)
                    floorVertices_.push_back({-20.0f + i, kFloorY, -20.0f + j});
            for (int i = 0; i < quads; ++i)
                for (int j = 0; j < quads; ++j) {
                    // i runs along x and j along z, so one step in x skips a row of 41 points: i =
                    // 1, j = 2 gives 43, 44, 84 and 85. Both triangles are ordered so that Cross(b
                    // − a, c − a) points up.
                    uint32_t v00 = i * (quads + 1) + j, v01 = v00 + 1, v10 = v00 + quads + 1, v11 = v10 + 1;
                    floorIndices_.insert(floorIndices_.end(), {v00, v01, v10, v10, v01, v11});
                }
            BodyDesc floor;
            floor.shape = ShapeDesc::Mesh(floorVertices_, floorIndices_);
            world_.CreateBody(floor);
        } else {
            BodyDesc floor;
            floor.shape = ShapeDesc::Box({40, 1, 40});
            floor.position = {0, kFloorY - 0.5f, 0};
            world_.CreateBody(floor);
        }
        for (int x = 0; x < 15; ++x)
            for (int z = 0; z < 10; ++z) {
                BodyDesc unit;
                unit.shape = ShapeDesc::Capsule(0.3f, 2.0f);
                unit.hasRigidBody = true;
                unit.isKinematic = true;
                unit.position = {-7.0f + x, kFloorY + 1.0f, -4.5f + z};
                // Neighbouring columns walk in opposite directions; 1 apart with radius 0.3, they
                // pass with a gap of 0.4.
                units_.push_back({world_.CreateBody(unit), unit.position, (x % 2) ? 1.0f : -1.0f});
            }
        for (int i = 0; i < 10; ++i) {
            BodyDesc range;
            range.shape = ShapeDesc::Sphere(2.0f);
            range.isTrigger = true;
            range.position = {-6.0f + 1.3f * i, kFloorY + 0.5f, (i % 2) ? 3.0f : -3.0f};
            world_.CreateBody(range);
        }
        for (int i = 0; i < 20; ++i) {
            BodyDesc shot;
            shot.shape = ShapeDesc::Sphere(0.1f);
            shot.hasRigidBody = true;
            shot.mass = 0.2f;
            projectiles_.push_back({world_.CreateBody(shot), 0});
            // The age only shortens the first flight: the shot starting at 57 is relaunched on the
            // 4th step, the one starting at 0 on the 61st.
            Launch(projectiles_.back(), i * 3);  // staggered, so some are always mid-flight
        }
    }

    // Returns the number of notifications of the step.
    size_t Step() {
        for (Unit& u : units_) {
            u.position.z += u.direction * 0.04f;  // 2 m/s
            // A unit starting at 4.5 and walking up reaches 6.02 on step 38 and flips; the next
            // step brings it back to 5.98, so it doesn't flip again.
            if (u.position.z > 6.0f || u.position.z < -6.0f) u.direction = -u.direction;
            world_.SetPose(u.id, u.position, Quaternion::Identity());
        }
        for (Projectile& p : projectiles_)
            if (++p.age > 60) Launch(p, 0);
        world_.Step(kStep);
        return world_.Events().size();
    }

private:
    struct Unit {
        BodyId id;
        Vector3 position;
        float direction;
    };

    void Launch(Projectile& p, int age) {
        std::uniform_real_distribution<float> spread(-1.0f, 1.0f);
        Vector3 from{spread(rng_) * 6.0f, 2.0f, -9.0f};
        world_.Teleport(p.id, from, Quaternion::Identity());
        world_.SetVelocity(p.id, {spread(rng_) * 2.0f, 4.0f, 9.0f});
        p.age = age;
    }

    PhysicsWorld world_;
    std::vector<Vector3> floorVertices_;
    std::vector<uint32_t> floorIndices_;
    std::vector<Unit> units_;
    std::vector<Projectile> projectiles_;
    std::mt19937 rng_{7u};
};

void BM_PhysicsStep(benchmark::State& state) {
    BusyLevel level(state.range(0) != 0);
    for (int i = 0; i < 100; ++i) level.Step();  // past the first contacts and pair setup
    size_t events = 0;
    for (auto _ : state) events += level.Step();
    // kAvgIterations divides the total by the iteration count: 1200 events over 400 steps show as
    // 3.
    state.counters["events/step"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsStep)->ArgName("meshFloor")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
