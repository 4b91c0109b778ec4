// One die of the game's templates thrown onto a bare table: its first contact, the steered
// roll onto the spot, the wait for rest, the result, and putting it back for a new throw.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "DiceKit.h"
#include "platform/Time.h"

namespace rollway {
namespace {

using namespace dicekit;

// Keeps a body awake on every physics step, so it never counts as resting.
class Insomniac : public Component {
    ROLLWAY_COMPONENT(Insomniac)
    void FixedUpdate() override {
        if (Rigidbody* body = GetComponent<Rigidbody>()) body->WakeUp();
    }
};

// Adds a table and a throw simulator to the shared dice world. A test gets a die from Thrower(),
// calls CalculateForces and then Throw, and runs frames until the subscription has filled result.
class CubeThrowerTest : public DiceWorldTest {
protected:
    // Six units above the table top at y = 0. The table reaches 20 units from the centre along x
    // and z, so the start and the spot both lie over it.
    static constexpr Vector3 kOrigin{0, 6, -6};
    static constexpr Vector3 kFall{0, 0, 0};
    static constexpr Vector3 kSpot{2, 0, 3};

    struct Result {
        Vector3 position;
        int towerIndex;
        double time;
    };

    void SetUp() override {
        DiceWorldTest::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so without this check the
        // table and simulator would be built in a half-loaded world.
        if (HasFatalFailure()) return;
        MakeTable();
        simulator = &MakeSimulator();
    }
    CubeThrower& Thrower(int level = 1) {
        CubeThrower& t = MakeThrower(kOrigin, level, *simulator);
        // result keeps just the latest report, stamped with the time of arrival, so a test that
        // needs several throws resets it in between.
        results = t.ResultRolled.Subscribe([this](Vector3 p, const TowerData*, int index) {
            result = Result{p, index, Time::TimeSinceStart()};
        });
        return t;
    }
    // The condition is tested before each frame and once more after the last, so one met in the
    // final frame still counts and one already true costs no frame. 20 seconds are about 1200
    // frames.
    bool FramesUntil(bool (*done)(CubeThrowerTest&), float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame) && !done(*this); ++i) Frames(1);
        return done(*this);
    }
    static bool Reported(CubeThrowerTest& t) { return t.result.has_value(); }

    CubeThrowSimulator* simulator = nullptr;
    std::optional<Result> result;
    // Declared last, so it is destroyed before result and before the world of the base class, and
    // the callback's target outlives the connection.
    ScopedConnection results;
};

TEST_F(CubeThrowerTest, TheDieRollsOntoItsSpotAndReportsItsFaceUpKindThere) {
    CubeThrower& thrower = Thrower();
    ScopedLogCapture log;  // no terrain to carve in this world
    Frames(2);             // as a level runs before its first tap
    // Has to come before Throw: it makes the prediction that the final kind and pose are compared
    // with below.
    thrower.CalculateForces(kFall, kSpot);
    thrower.Throw();
    ASSERT_TRUE(FramesUntil(&Reported, 20.0f));
    // Compared without a tolerance: the steered roll has to end on the spot itself. The height is
    // left out.
    EXPECT_EQ(result->position.x, kSpot.x);
    EXPECT_EQ(result->position.z, kSpot.z);
    EXPECT_FALSE(thrower._rigidbody->Object().ActiveSelf()) << "the die disappears at rest";
    EXPECT_EQ(result->towerIndex, thrower.PredictedTowerIndex());
    // The switched-off body keeps its transform, so its last pose can still be compared with the
    // one predicted for it.
    EXPECT_EQ(thrower._rigidbody->GetTransform().Position(), thrower.PredictedRestPosition());
    EXPECT_EQ(thrower._rigidbody->GetTransform().Rotation(), thrower.PredictedRestRotation());
}

TEST_F(CubeThrowerTest, ASecondContactDuringTheThrowDoesNothing) {
    CubeThrower& thrower = Thrower();
    thrower.CalculateForces(kFall, kSpot);
    thrower.Throw();
    CubeCollisionsHandler& handler = *thrower._rigidbody->GetComponent<CubeCollisionsHandler>();
    // Waits at most 600 frames, ten seconds, for the first contact, which is also what starts the
    // roll.
    for (int i = 0; i < 600 && !handler.IsCollided(); ++i) Frames(1);
    ASSERT_TRUE(handler.IsCollided());
    ASSERT_TRUE(thrower.IsRolling());
    Frames(20);  // the thrower is on its way to the spot
    const Vector3 onTheWay = thrower.GetTransform().Position();
    // Calls the handler directly instead of waiting for physics to touch again. No frame runs
    // between the two position reads, so a difference could come only from this call.
    handler.OnCollisionEnter(Collision{});
    EXPECT_EQ(thrower.GetTransform().Position(), onTheWay) << "a second contact would move the thrower under the body";
    EXPECT_TRUE(thrower.IsRolling());
}

TEST_F(CubeThrowerTest, ADieThatNeverComesToRestIsStoppedAndReadWithinTheBound) {
    CubeThrower& thrower = Thrower();
    thrower._rigidbody->Object().AddComponent<Insomniac>();
    thrower.CalculateForces(kFall, kSpot);
    CubeCollisionsHandler& handler = *thrower._rigidbody->GetComponent<CubeCollisionsHandler>();
    ScopedLogCapture log;
    thrower.Throw();
    for (int i = 0; i < 600 && !handler.IsCollided(); ++i) Frames(1);
    ASSERT_TRUE(handler.IsCollided());
    const double landed = Time::TimeSinceStart();
    // The first term is the steered roll, the bracket the longest wait for rest after it. A roll
    // duration of 1.2 would give 1.2 + 11.2 = 12.4 seconds after landing.
    const double bound = thrower._rollDuration + (thrower._rollDuration + 10.0);
    ASSERT_TRUE(FramesUntil(&Reported, static_cast<float>(bound) + 1.0f));
    // The contact is noticed only once its frame is over, so landed can be up to a frame late and
    // the measured time a little short. The 0.1 covers that, and the wait above sets the upper
    // limit at about a second over the bound.
    EXPECT_GE(result->time - landed, bound - 0.1);
    EXPECT_TRUE(log.Contains("did not come to rest within"));
    EXPECT_EQ(result->position.x, kSpot.x);
    EXPECT_EQ(result->position.z, kSpot.z);
}

TEST_F(CubeThrowerTest, RestoringStopsARollUnderWaySoItNeverReports) {
    CubeThrower& thrower = Thrower();
    const Vector3 start = thrower.GetTransform().LocalPosition();
    thrower.CalculateForces(kFall, kSpot);
    thrower.Throw();
    CubeCollisionsHandler& handler = *thrower._rigidbody->GetComponent<CubeCollisionsHandler>();
    for (int i = 0; i < 600 && !handler.IsCollided(); ++i) Frames(1);
    Frames(10);
    ASSERT_TRUE(thrower.IsRolling());
    thrower.RestoreCube();
    EXPECT_FALSE(thrower.IsRolling());
    EXPECT_FALSE(handler.IsCollided());
    EXPECT_EQ(thrower.GetTransform().LocalPosition(), start);
    Rigidbody& body = *thrower._rigidbody;
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_EQ(body._constraints, FreezeNone);
    EXPECT_EQ(body.GetTransform().LocalPosition(), Vector3::Zero());
    // As long as the other tests allow for a report, so a roll that had survived the restore would
    // have shown up by now.
    Frames(static_cast<int>(20.0f / kFrame));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(body.GetTransform().LocalPosition(), Vector3::Zero()) << "the die waits for the next throw";

    // And the next throw goes as the first would.
    thrower.CalculateForces(kFall, kSpot);
    thrower.Throw();
    ScopedLogCapture log;
    ASSERT_TRUE(FramesUntil(&Reported, 20.0f));
    EXPECT_EQ(result->towerIndex, thrower.PredictedTowerIndex());
}

// At level 8 every kind of the game's list is unlocked, at level 0 none is.
TEST_F(CubeThrowerTest, LockedPredictionsAreExchangedOnlyWhenAnUnlockedFacetExists) {
    struct Case {
        int level;
        bool exchanged;
        const char* line;
    };
    // Neither level may exchange: at 8 nothing is locked, at 0 there is nothing unlocked to
    // exchange with. Only the second case has to explain itself in the log.
    for (const Case& c : {Case{8, false, nullptr}, Case{0, false, "has no unlocked facet; it is not exchanged"}}) {
        SCOPED_TRACE(c.level);
        // Without this the report of the first case would end the wait of the second before its
        // die had landed.
        result.reset();
        CubeThrower& thrower = Thrower(c.level);
        CubeFacetsHandler& facets = *thrower._rigidbody->GetComponent<CubeFacetsHandler>();
        std::vector<Vector3> before;
        // Taken before CalculateForces, which is where an exchange would move facets, so the loop
        // below can show that each one stayed put.
        for (const Ref<CubeFacetPoint>& f : facets._facets) before.push_back(f->GetTransform().LocalPosition());
        ScopedLogCapture log;
        thrower.CalculateForces(kFall, kSpot);
        EXPECT_EQ(thrower.Exchanged(), c.exchanged);
        EXPECT_FALSE(log.Contains("is locked. Facet swaped to"));
        if (c.line) EXPECT_TRUE(log.Contains(c.line));
        for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(facets._facets[i]->GetTransform().LocalPosition(), before[i]);
        thrower.Throw();
        ASSERT_TRUE(FramesUntil(&Reported, 20.0f)) << "the throw goes on";
        EXPECT_EQ(result->towerIndex, thrower.PredictedTowerIndex());
        thrower.Object().SetActive(false);
    }
}

// Every die waits at the one start point, where each copy is made too.
TEST_F(CubeThrowerTest, DiceWaitingAtTheStartDoNotChangeAPrediction) {
    const CubeThrower& settings = *TemplateRoot<CubeThrower>("templates/dice/cube_thrower.template.json");
    const Vector3 force{0.5f, 3.0f, 4.0f};
    const Vector3 torque{6.0f, -2.0f, 1.0f};
    // Asks the simulator directly with the same force and torque each time, so the number of
    // waiting dice is all that differs between calls.
    auto predict = [&] {
        CubeFacetPoint* facet = simulator->GetSimulatedFacet(kOrigin, force, torque, kSpot, settings._rollDuration,
                                                             settings._rollingTorqueForce, settings._curve, 1);
        // Both values are read before the next frame, while the copy still exists; -1 stands for
        // no facet.
        const auto prediction = std::make_pair(facet ? facet->TowerIndex() : -1, simulator->LastRestPosition());
        Frames(1);  // the copy leaves the scene
        return prediction;
    };
    Frames(2);
    const auto alone = predict();
    ASSERT_GE(alone.first, 0);
    // A copy that had stuck at the start would give equal predictions too, and the comparisons
    // below would prove nothing.
    ASSERT_GT(Vector3::Distance(alone.second, kOrigin), 1.0f) << "the copy flew";
    int present = 0;
    for (int dice : {1, 3}) {
        SCOPED_TRACE(dice);
        // present carries over between passes: the first adds one die, the second two more to make
        // three.
        for (; present < dice; ++present) MakeThrower(kOrigin, 1, *simulator);
        const auto withOthers = predict();
        EXPECT_EQ(withOthers.first, alone.first);
        EXPECT_EQ(withOthers.second, alone.second) << "the copy rests at exactly the same place";
    }
    EXPECT_TRUE(Physics::AutoSimulation());
}

TEST_F(CubeThrowerTest, ACopyWithNothingToLandOnIsReadWithinItsStepBound) {
    // Thrown upwards, away from the table, in a world where nothing else stands.
    world.Frame(kFrame);
    SceneObject* table = nullptr;
    for (SceneObject* root : world.ActiveScene().Roots())
        if (root->Name() == "Table") table = root;
    ASSERT_NE(table, nullptr);
    // With the table off the copy can never make its first contact, so only the step limit can end
    // the simulation.
    table->SetActive(false);
    ScopedLogCapture log;
    CubeFacetPoint* facet = simulator->GetSimulatedFacet({0, 2, 0}, {0, 30, 0}, {1, 2, 3}, kSpot, 1.2f, 10.0f,
                                                         AnimationCurve::EaseInOut01(), 1);
    EXPECT_NE(facet, nullptr);
    EXPECT_TRUE(log.Contains("touched nothing in 500 steps"));
    EXPECT_TRUE(Physics::AutoSimulation());
    Frames(2);  // the frame completes and the world goes on
}

}  // namespace
}  // namespace rollway
