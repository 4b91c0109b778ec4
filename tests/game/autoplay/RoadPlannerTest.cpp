// The road planner on small boards built here: the stroke runs from end to end, keeps
// the road's width and the clearance off obstacles and towers, stays off the sides,
// fits the budget, and says so when no road can be had.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/autoplay/RoadPlanner.h"
#include "game/autoplay/RoadSurvey.h"

namespace rollway::autoplay {
namespace {

// A 9 × 16 board like the levels': entrance beyond the far edge, destination before the near one.
RoadPlanRequest Board() {
    RoadPlanRequest r;
    r.paid = {0, 0, 9, 16};
    r.area = {-1, -1.5f, 10, 17.5f};
    r.start = {4.5f, 16.2f};
    r.goal = {4.5f, -0.2f};
    r.roadRadius = 0.6f;
    r.clearance = 0.3f;
    r.useKeepWithin = true;
    r.keepWithin = {0.8f, 0.8f, 8.2f, 15.2f};
    r.gateRadius = 1.4f;
    return r;
}

// Every point of the stroke, 0.05 apart.
std::vector<Vector2> Dense(const RoadPlan& plan) { return ResampleStroke(plan.points, 0.05f); }

float DistanceToRect(Vector2 p, const GroundRect& r) {
    const float dx = std::max({r.minX - p.x, 0.0f, p.x - r.maxX});
    const float dz = std::max({r.minZ - p.y, 0.0f, p.y - r.maxZ});
    return std::sqrt(dx * dx + dz * dz);
}

struct BoardCase {
    const char* name;
    std::vector<GroundRect> rocks;
    std::vector<GroundDisc> towers;
    float edgeGap = 0.1f;  // at least between the road's edge and a rock or a pedestal
};

TEST(RoadPlannerTest, StrokeRunsEndToEndClearOfRocksAndTowers) {
    const BoardCase cases[] = {
        {"open board", {}, {}},
        {"rock in the middle", {{3.1f, 7.6f, 5.9f, 10.4f}}, {}},
        {"rock and a tower on each side", {{3.1f, 7.6f, 5.9f, 10.4f}}, {{{1.5f, 9.0f}, 0.75f}, {{7.6f, 5.0f}, 0.75f}}},
        // Two towers 3.6 apart across the middle: the gap between their keep-outs is the way.
        {"towers leaving one gap", {}, {{{2.7f, 8.0f}, 0.3f}, {{6.3f, 8.0f}, 0.3f}}},
        {"wall with a door at the left", {{2.4f, 6.0f, 9.0f, 7.0f}}, {}},
        // Pedestals 2.7 apart across the whole board: the road squeezes between them,
        // giving up its clearance but never touching them.
        {"narrow gap between pedestals", {{0.0f, 7.6f, 2.0f, 8.4f}, {7.0f, 7.6f, 9.0f, 8.4f}},
         {{{3.15f, 8.0f}, 0.3f}, {{5.85f, 8.0f}, 0.3f}}, 0.0f},
    };
    for (const BoardCase& c : cases) {
        SCOPED_TRACE(c.name);
        RoadPlanRequest r = Board();
        const std::vector<GroundRect> rocks = c.rocks;
        r.blocked = [rocks](Vector2 p) {
            for (const GroundRect& rock : rocks)
                if (rock.Contains(p)) return true;
            return false;
        };
        r.keepOut = c.towers;
        const RoadPlan plan = PlanRoad(r);
        ASSERT_TRUE(plan.found) << plan.failure;
        EXPECT_LT(Vector2::Distance(plan.points.front(), r.start), 1e-4f);
        EXPECT_LT(Vector2::Distance(plan.points.back(), r.goal), 1e-4f);
        for (const Vector2 p : Dense(plan)) {
            for (const GroundRect& rock : c.rocks)
                ASSERT_GE(DistanceToRect(p, rock), r.roadRadius + c.edgeGap) << p.x << "," << p.y;
            for (const GroundDisc& t : c.towers)
                ASSERT_GE(Vector2::Distance(p, t.center), t.radius + r.roadRadius + c.edgeGap) << p.x << "," << p.y;
            // Off the sides, except where it crosses the far and near edges.
            const bool nearEnd = Vector2::Distance(p, r.start) <= r.gateRadius + r.cellSize ||
                                 Vector2::Distance(p, r.goal) <= r.gateRadius + r.cellSize;
            if (!nearEnd) {
                ASSERT_TRUE(r.keepWithin.Contains(p)) << p.x << "," << p.y;
            }
        }
        EXPECT_NEAR(plan.paidLength, [&] {
            float inside = 0;
            for (size_t s = 1; s < plan.points.size(); ++s) inside += LengthInside(r.paid, plan.points[s - 1], plan.points[s]);
            return inside;
        }(), 1e-3f);
        EXPECT_GE(plan.length, plan.paidLength);
    }
}

TEST(RoadPlannerTest, AnOpenBoardGivesOneStraightPiece) {
    const RoadPlan plan = PlanRoad(Board());
    ASSERT_TRUE(plan.found);
    EXPECT_EQ(plan.points.size(), 2u);
    EXPECT_NEAR(plan.length, 16.4f, 1e-3f);
    EXPECT_NEAR(plan.paidLength, 16.0f, 1e-3f);
}

TEST(RoadPlannerTest, ClosedBoardsAndShortBudgetsFindNothing) {
    RoadPlanRequest wall = Board();
    wall.blocked = [](Vector2 p) { return p.y > 7 && p.y < 8; };
    RoadPlan plan = PlanRoad(wall);
    EXPECT_FALSE(plan.found);
    EXPECT_FALSE(plan.failure.empty());

    RoadPlanRequest poor = Board();
    poor.maxPaidLength = 12.0f;  // the straight road needs 16
    plan = PlanRoad(poor);
    EXPECT_FALSE(plan.found);
    EXPECT_NE(plan.failure.find("budget"), std::string::npos) << plan.failure;

    // Towers that close the board leave a way across one of them at a price when soft.
    RoadPlanRequest towers = Board();
    for (float x = 1.0f; x <= 8.0f; x += 1.75f) towers.keepOut.push_back({{x, 8.0f}, 0.75f});
    EXPECT_FALSE(PlanRoad(towers).found);
    towers.softKeepOut = true;
    EXPECT_TRUE(PlanRoad(towers).found);
}

TEST(RoadPlannerTest, LeansTowardsTowersOnlyWhenAskedAndFollowsEarlierStrokes) {
    RoadPlanRequest r = Board();
    r.keepOut = {{{1.6f, 8.0f}, 0.5f}};
    r.attract = {{{1.6f, 8.0f}, 3.4f}};
    const RoadPlan straight = PlanRoad(r);
    r.attractWeight = 0.6f;
    const RoadPlan leaning = PlanRoad(r);
    ASSERT_TRUE(straight.found && leaning.found);
    auto closest = [](const RoadPlan& p) {
        float best = 1e9f;
        for (const Vector2 q : Dense(p)) best = std::min(best, Vector2::Distance(q, {1.6f, 8.0f}));
        return best;
    };
    EXPECT_GT(closest(straight), 2.5f);
    EXPECT_LT(closest(leaning), 3.4f);

    // A second stroke from another entrance runs along the first and pays only the new part.
    RoadPlanRequest second = Board();
    second.carved = {{{2.0f, 16.2f}, {2.0f, -0.2f}}};
    second.start = {6.5f, 16.2f};
    second.goal = {2.0f, -0.2f};
    const RoadPlan joined = PlanRoad(second);
    ASSERT_TRUE(joined.found);
    EXPECT_LT(joined.paidLength, 10.0f);
}

TEST(RoadPlannerTest, LengthInsideClipsSegmentsToTheRectangle) {
    const GroundRect rect{0, 0, 10, 10};
    const struct {
        Vector2 a, b;
        float expected;
    } cases[] = {
        {{1, 1}, {4, 5}, 5.0f},      // wholly inside
        {{-5, 5}, {15, 5}, 10.0f},   // across
        {{5, 12}, {5, 8}, 2.0f},     // entering
        {{-1, -1}, {-3, 20}, 0.0f},  // outside
        {{11, 0}, {11, 10}, 0.0f},   // parallel outside
        {{3, 3}, {3, 3}, 0.0f},      // a point
    };
    for (const auto& c : cases) EXPECT_NEAR(LengthInside(rect, c.a, c.b), c.expected, 1e-4f) << c.a.x << "," << c.a.y;
}

TEST(RoadPlannerTest, ResampledStrokeKeepsCornersAndStepsNoFurtherThanAsked) {
    const std::vector<Vector2> line{{0, 0}, {1, 0}, {1, 2.05f}};
    const std::vector<Vector2> points = ResampleStroke(line, 0.3f);
    ASSERT_FALSE(points.empty());
    EXPECT_EQ(points.front().x, 0.0f);
    EXPECT_NEAR(points.back().y, 2.05f, 1e-5f);
    bool corner = false;
    for (size_t i = 1; i < points.size(); ++i) {
        EXPECT_LE(Vector2::Distance(points[i - 1], points[i]), 0.3f + 1e-5f);
        corner |= Vector2::Distance(points[i], {1, 0}) < 1e-5f;
    }
    EXPECT_TRUE(corner);
    EXPECT_EQ(points.size(), 1u + 4u + 7u);
}

TEST(RoadSurveyTest, EndsLieJustOutsideTheEdgeTheyCross) {
    const GroundRect terrain{0, 0, 9, 16};
    const struct {
        Vector2 p, expected, along;
    } cases[] = {
        {{4.5f, 18.0f}, {4.5f, 16.2f}, {1, 0}},   // entrance platform beyond the far edge
        {{4.5f, -1.5f}, {4.5f, -0.2f}, {1, 0}},   // destination before the near edge
        {{-3.0f, 7.0f}, {-0.2f, 7.0f}, {0, 1}},   // beside the left side
        {{12.0f, 17.0f}, {9.2f, 16.0f}, {0, 1}},  // off a corner: the farther edge wins
        {{3.0f, 5.0f}, {3.0f, 5.0f}, {1, 0}},     // inside: right there
    };
    for (const auto& c : cases) {
        Vector2 along;
        const Vector2 q = EdgeCrossing(terrain, c.p, 0.2f, along);
        EXPECT_NEAR(q.x, c.expected.x, 1e-5f) << c.p.x << "," << c.p.y;
        EXPECT_NEAR(q.y, c.expected.y, 1e-5f) << c.p.x << "," << c.p.y;
        EXPECT_EQ(along.x, c.along.x);
        EXPECT_EQ(along.y, c.along.y);
    }
    // 100 points at 5 per unit of surface measure (a third of the area) pay for 60 square
    // units: 50 units of a 1.2-wide road, of which the plan may use 80 %.
    EXPECT_NEAR(BudgetLength(100, 5, 0.6f), 40.0f, 1e-3f);
}

}  // namespace
}  // namespace rollway::autoplay
