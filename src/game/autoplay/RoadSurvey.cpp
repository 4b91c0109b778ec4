/*
 * Reads the scene's terrain, drawing plane, budget, routes and towers into one LevelSurvey, then
 * combines it with a route and a plan variant into a request for the planner. SurveyLevel has to
 * run first and report ok, since BuildRequest takes everything from its result. The request still
 * reaches into the live scene through its blocked test, which casts rays whenever the planner
 * calls it. StrokeWithMouth comes last and works on the planned points. Ground points keep world z
 * in a Vector2's y, so y there is depth, not height.
 */
#include "game/autoplay/RoadSurvey.h"

#include <algorithm>
#include <cmath>

#include "game/terrain/ClipCostHandler.h"
#include "game/terrain/DestructibleTerrain.h"
#include "game/terrain/PathChecker.h"
#include "game/terrain/RoadClearance.h"
#include "game/terrain/RuntimeCircleClipper.h"
#include "game/towers/Tower.h"
#include "game/units/UnitSpawnPoint.h"
#include "game/units/UnitsDestination.h"
#include "platform/Navigation.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"

namespace rollway::autoplay {

namespace {

// The room a road needs at the terrain's edges, shared with the tower spots' check.
constexpr float kEndsOutside = road_clearance::kEndsOutside;
// Share of the budget a plan may use: carving removes a little more than width × length.
constexpr float kBudgetShare = 0.8f;
// Roads are wanted well inside a tower's ring rather than at its very edge.
constexpr float kRangeShare = 0.85f;

Vector2 Ground(const Vector3& p) { return {p.x, p.z}; }

// Both positions go through EdgeCrossing, so survey.terrain has to be filled before the first
// call.
void AddRoute(LevelSurvey& survey, Vector3 entrance, Vector3 destination) {
    RoadRoute route;
    route.start = EdgeCrossing(survey.terrain, Ground(entrance), kEndsOutside, route.startAlongEdge);
    route.goal = EdgeCrossing(survey.terrain, Ground(destination), kEndsOutside, route.goalAlongEdge);
    // The spawn area nearest to where the road's check starts is this road's entrance.
    float nearest = 1e9f;
    // With no spawn point in the scene the width stays 0, and StrokeWithMouth then adds no sweep.
    for (const UnitSpawnPoint* spawn : FindObjectsOfType<UnitSpawnPoint>()) {
        const float d = Vector2::Distance(Ground(spawn->GetTransform().Position()), Ground(entrance));
        if (d >= nearest) continue;
        nearest = d;
        // An edge running along x takes the spawn's X length, one running along z its Z length,
        // because the mouth opens along the edge.
        route.mouthHalfWidth = route.startAlongEdge.x != 0 ? spawn->_lengthX : spawn->_lengthZ;
    }
    // Two checkers can describe the same road. A route is dropped only when both its ends lie
    // within 0.5 of a stored one, so roads that share just an entrance or a destination are kept.
    for (const RoadRoute& r : survey.routes)
        if (Vector2::Distance(r.start, route.start) < 0.5f && Vector2::Distance(r.goal, route.goal) < 0.5f) return;
    survey.routes.push_back(route);
}

}  // namespace

float BudgetLength(float points, float clippingCost, float roadRadius) {
    // Zero, negative or NaN input means no limit; the negated comparisons are what catch NaN, and
    // they keep the divisions below off zero.
    if (!(clippingCost > 0) || !(roadRadius > 0)) return 1e9f;
    const float pointsPerArea = clippingCost / 3.0f;
    // For example, 120 points at cost 3 and radius 0.6 give 120 / 1 / 1.2 × 0.8 = 80 units.
    // Negative points count as none.
    return std::max(0.0f, points) / pointsPerArea / (2.0f * roadRadius) * kBudgetShare;
}

Vector2 EdgeCrossing(const GroundRect& rect, Vector2 p, float outside, Vector2& alongEdge) {
    // Distances beyond each edge (positive outside) decide which edge the road crosses.
    const float beyond[4] = {rect.minX - p.x, p.x - rect.maxX, rect.minZ - p.y, p.y - rect.maxZ};
    int edge = 0;
    // The largest overshoot wins, and a tie keeps the earlier edge. With a 0..10 square and p =
    // (-3, 12) the overshoots are 3, -13, -12 and 2, so the road crosses the minX edge.
    for (int e = 1; e < 4; ++e)
        if (beyond[e] > beyond[edge]) edge = e;
    if (beyond[edge] <= 0) {  // inside: the road starts right there
        alongEdge = {1, 0};
        return p;
    }
    // Clamping pulls the coordinate along the edge back to the terrain, and the switch then
    // replaces the other one. For p = (-3, 12) with outside = 1 the clamp gives (0, 10) and the
    // result is (-1, 10).
    Vector2 q{std::clamp(p.x, rect.minX, rect.maxX), std::clamp(p.y, rect.minZ, rect.maxZ)};
    switch (edge) {
        case 0: q.x = rect.minX - outside; alongEdge = {0, 1}; break;
        case 1: q.x = rect.maxX + outside; alongEdge = {0, 1}; break;
        case 2: q.y = rect.minZ - outside; alongEdge = {1, 0}; break;
        default: q.y = rect.maxZ + outside; alongEdge = {1, 0}; break;
    }
    return q;
}

bool GroundTakenByObstacle(Vector2 p, float planeHeight, int obstacleMask) {
    if (obstacleMask == 0) return false;
    const Vector3 point{p.x, planeHeight, p.y};
    RaycastHit hit;
    // The point is projected to the screen and back into a ray, the way a finger would reach it,
    // so an obstacle that merely hides the ground also counts. Without a main camera only the
    // vertical test below decides.
    if (const Camera* camera = Camera::Main()) {
        const Vector3 screen = camera->WorldToScreenPoint(point);
        const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
        if (Physics::Raycast(ray, hit, RuntimeCircleClipper::kRayLength, obstacleMask)) return true;
    }
    // Looks straight down from 20 units above the plane and stops at the plane, which finds
    // obstacles standing on p that the slanted camera ray missed.
    return Physics::Raycast(point + Vector3{0, 20, 0}, Vector3{0, -1, 0}, hit, 20.0f, obstacleMask);
}

LevelSurvey SurveyLevel() {
    LevelSurvey survey;
    const DestructibleTerrain* terrain = FindObjectOfType<DestructibleTerrain>();
    const RuntimeCircleClipper* clipper = FindObjectOfType<RuntimeCircleClipper>();
    if (!terrain || !clipper) {
        survey.problem = "the level has no terrain or no path drawing";
        return survey;
    }
    const TerrainBounds bounds = terrain->Bounds();
    survey.terrain = {bounds.Center.x - bounds.WidthRadius, bounds.Center.z - bounds.HeightRadius,
                      bounds.Center.x + bounds.WidthRadius, bounds.Center.z + bounds.HeightRadius};
    survey.roadRadius = clipper->_diameter * 0.5f;
    survey.obstacleMask = clipper->_obstacleLayer;

    // The drawing plane's top where the finger's rays meet it.
    survey.planeHeight = bounds.Center.y;
    // The ray covers 30 units above to 30 below the terrain's centre. If it hits nothing, or no
    // plane layer is set, the centre's height stays in use.
    RaycastHit hit;
    const Vector3 above{bounds.Center.x, bounds.Center.y + 30.0f, bounds.Center.z};
    if (clipper->_surfacePlaneLayer != 0 &&
        Physics::Raycast(above, Vector3{0, -1, 0}, hit, 60.0f, clipper->_surfacePlaneLayer))
        survey.planeHeight = hit.point.y;

    // BudgetLength divides by the stroke's width, so roadRadius must already be set here.
    if (const ClipCostHandler* budget = FindObjectOfType<ClipCostHandler>())
        survey.budgetLength = BudgetLength(budget->CurrentPoints(), budget->_clippingCost, survey.roadRadius);
    else
        survey.budgetLength = 1e9f;

    // The roads the game checks: from each checker's agent to its destination.
    for (const PathChecker* checker : FindObjectsOfType<PathChecker>(true)) {
        const NavMeshAgent* agent = checker->_checkerAgent.Get();
        const SceneObject* destination = checker->_destination.Get();
        if (agent && destination)
            AddRoute(survey, agent->GetTransform().Position(), destination->GetTransform().Position());
    }
    // With no usable checker, every spawn point is paired with the one destination found.
    if (survey.routes.empty()) {
        const UnitsDestination* destination = FindObjectOfType<UnitsDestination>();
        if (destination)
            for (const UnitSpawnPoint* entrance : FindObjectsOfType<UnitSpawnPoint>())
                AddRoute(survey, entrance->GetTransform().Position(), destination->GetTransform().Position());
    }
    if (survey.routes.empty()) {
        survey.problem = "the level has no road check and no entrance with a destination";
        return survey;
    }

    for (const Tower* tower : FindObjectsOfType<Tower>())
        survey.towers.push_back({Ground(tower->GetTransform().Position()), tower->AttackRadius()});
    // Set only after routes exist; the early returns leave ok false and give the reason in
    // problem.
    survey.ok = true;
    return survey;
}

std::vector<Vector2> StrokeWithMouth(const RoadRoute& route, const std::vector<Vector2>& road, float planeHeight,
                                     int obstacleMask) {
    std::vector<Vector2> stroke;
    if (road.empty()) return stroke;
    const Vector2 mouth = road.front();
    // A start shifted or clamped 0.5 or more from the route's own start gets no sweep, as the
    // mouth would no longer line up with the spawn area.
    if (route.mouthHalfWidth > 0 && Vector2::Distance(mouth, route.start) < 0.5f) {
        const Vector2 side = route.startAlongEdge * route.mouthHalfWidth;
        // The finger runs from one side of the mouth to the other, then back to the middle where
        // the road begins. A mouth at (-1, 5) with half width 2 along z gives (-1, 3), (-1, 7),
        // (-1, 5).
        for (const Vector2 end : {mouth - side, mouth + side})
            if (!GroundTakenByObstacle(end, planeHeight, obstacleMask)) stroke.push_back(end);
    }
    stroke.insert(stroke.end(), road.begin(), road.end());
    return stroke;
}

RoadPlanRequest BuildRequest(const LevelSurvey& survey, const RoadRoute& route, const PlanVariant& variant,
                             const std::vector<std::vector<Vector2>>& carved, float towerKeepOut) {
    RoadPlanRequest request;
    request.paid = survey.terrain;
    request.roadRadius = survey.roadRadius;
    request.clearance = variant.clearance;
    request.start = route.start + route.startAlongEdge * variant.startShift;
    request.goal = route.goal + route.goalAlongEdge * variant.startShift;

    // The same margin bounds the finger's rectangle and, through keepAlongEdge, the two ends, so a
    // shifted end cannot slide past a corner. On a 0..10 side with margin 1, an end at 0.4 moves
    // to 1.
    const float margin = road_clearance::EdgeReach(survey.roadRadius);
    request.useKeepWithin = true;
    request.keepWithin = {survey.terrain.minX + margin, survey.terrain.minZ + margin, survey.terrain.maxX - margin,
                          survey.terrain.maxZ - margin};
    // Along the edge it crosses, each end stays off the terrain's sides.
    auto keepAlongEdge = [&](Vector2& end, Vector2 alongEdge) {
        if (alongEdge.x != 0) end.x = std::clamp(end.x, request.keepWithin.minX, request.keepWithin.maxX);
        else end.y = std::clamp(end.y, request.keepWithin.minZ, request.keepWithin.maxZ);
    };
    keepAlongEdge(request.start, route.startAlongEdge);
    keepAlongEdge(request.goal, route.goalAlongEdge);
    request.gateRadius = road_clearance::GateRadius(survey.roadRadius);

    // The ends lie outside the terrain, so the area is stretched to include them and the whole
    // gate circle around each, plus half a unit.
    const float pad = request.gateRadius + 0.5f;
    request.area = {std::min({survey.terrain.minX, request.start.x, request.goal.x}) - pad,
                    std::min({survey.terrain.minZ, request.start.y, request.goal.y}) - pad,
                    std::max({survey.terrain.maxX, request.start.x, request.goal.x}) + pad,
                    std::max({survey.terrain.maxZ, request.start.y, request.goal.y}) + pad};
    request.maxPaidLength = survey.budgetLength;

    const float planeHeight = survey.planeHeight;
    const int mask = survey.obstacleMask;
    // Height and mask are captured by value, so the request may outlive the survey. With no mask
    // the function stays empty, which the planner takes as nothing blocked.
    if (mask != 0) request.blocked = [planeHeight, mask](Vector2 p) { return GroundTakenByObstacle(p, planeHeight, mask); };

    for (const GroundDisc& tower : survey.towers) {
        // The keep-out uses the pedestal's radius scaled by the variant, while the attraction uses
        // the attack radius: a range of 4 attracts within 3.4.
        request.keepOut.push_back({tower.center, towerKeepOut * variant.keepOutScale});
        request.attract.push_back({tower.center, tower.radius * kRangeShare});
    }
    request.softKeepOut = variant.softKeepOut;
    request.attractWeight = variant.attractWeight;
    request.carved = carved;
    return request;
}

}  // namespace rollway::autoplay
