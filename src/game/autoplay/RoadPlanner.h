#pragma once
// Plans the finger's stroke for the enemies' road: a shortest way over a coarse grid of
// the ground, from the entrance side to the destination side, that keeps the road's
// width clear of obstacles and towers, then pulled tight into a few straight pieces.
// Pure geometry on the ground plane (x = world x, y = world z); the bot fills the request
// from the scene.
#include <functional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace rollway::autoplay {

// An axis-aligned rectangle of the ground.
struct GroundRect {
    float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
    bool Contains(Vector2 p) const { return p.x >= minX && p.x <= maxX && p.y >= minZ && p.y <= maxZ; }
};

struct GroundDisc {
    Vector2 center;
    float radius = 0;
};

struct RoadPlanRequest {
    GroundRect area;   // where the finger may go
    GroundRect paid;   // where carving costs drawing points (the terrain)
    Vector2 start;     // first finger point (entrance side)
    Vector2 goal;      // last finger point (destination side)
    float roadRadius = 0.6f;   // half the stroke's width
    // Wanted free beyond the road's edge; given up (at a price) where only a narrow way
    // leads on. The edge itself never touches an obstacle or a keep-out.
    float clearance = 0.3f;
    float cellSize = 0.25f;
    float maxPaidLength = 1e9f;  // stroke length over the terrain the budget pays for
    // Ground the finger must not touch: true where an obstacle stands or hides the ground
    // from the camera. Sampled once per cell; empty = nothing.
    std::function<bool(Vector2)> blocked;
    // The finger stays inside this rectangle (the terrain less a margin along its sides,
    // so the road does not run along a wall), except within gateRadius of the two ends,
    // where it crosses the terrain's edge. Without it the whole area is open.
    bool useKeepWithin = false;
    GroundRect keepWithin;
    float gateRadius = 1.2f;
    // Towers and their pedestals: the road keeps its edge and the clearance off them.
    std::vector<GroundDisc> keepOut;
    // With soft keep-outs the road may cross them at a high price instead (a last resort
    // when towers close every way).
    bool softKeepOut = false;
    // Tower ranges: ground outside all of them costs attractWeight more per unit, so the
    // road bends towards the towers when that is cheap.
    std::vector<GroundDisc> attract;
    float attractWeight = 0.0f;
    // Strokes already carved: following them costs little.
    std::vector<std::vector<Vector2>> carved;
};

struct RoadPlan {
    bool found = false;
    std::vector<Vector2> points;  // start … goal, straight pieces between
    float length = 0;             // whole stroke
    float paidLength = 0;         // the part over the terrain
    std::string failure;          // why nothing was found
};

RoadPlan PlanRoad(const RoadPlanRequest& request);

// Points along a polyline no more than step apart, each corner included.
std::vector<Vector2> ResampleStroke(const std::vector<Vector2>& polyline, float step);

// Length of the part of segment a-b inside the rectangle.
float LengthInside(const GroundRect& rect, Vector2 a, Vector2 b);

// How a retry differs from the attempts before it: the first plan leans towards the
// towers; later ones go straight, give obstacles a wider and then a narrower berth, and
// finally cross tower keep-outs at a price.
struct PlanVariant {
    float clearance = 0.3f;
    float keepOutScale = 1.0f;
    float attractWeight = 0.0f;
    bool softKeepOut = false;
    float startShift = 0.0f;  // sideways shift of both ends, world units
};
PlanVariant VariantForAttempt(int attempt);

}  // namespace rollway::autoplay
