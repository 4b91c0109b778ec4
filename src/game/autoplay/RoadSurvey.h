#pragma once
// What the bot reads from a level before it draws: the terrain and its drawing plane,
// where the road must start and end (each road check's agent and destination), the
// stroke's width, the budget, the towers, and which ground obstacles take from the
// finger. Turns that into planning requests for the road planner.
#include <string>
#include <vector>

#include "game/autoplay/RoadPlanner.h"
#include "platform/Math.h"

namespace rollway::autoplay {

// One road to carve: from the entrance side to the destination side, both ends just
// outside the terrain's edge they cross, with the edge's direction for sideways shifts.
struct RoadRoute {
    Vector2 start, goal;
    Vector2 startAlongEdge{1, 0}, goalAlongEdge{1, 0};
    // Half the width of the entrance's spawn area along the edge: the road's mouth is
    // opened that wide, so units that appear at its sides walk straight in.
    float mouthHalfWidth = 0;
};

// The stroke for a planned road: the mouth swept open along the entrance's edge first,
// then the road itself. Sweep points the finger would lose to an obstacle are left out.
std::vector<Vector2> StrokeWithMouth(const RoadRoute& route, const std::vector<Vector2>& road, float planeHeight,
                                     int obstacleMask);

struct LevelSurvey {
    bool ok = false;
    std::string problem;       // why the level cannot be planned
    GroundRect terrain;
    float planeHeight = 0;     // where finger rays meet the drawing plane
    float roadRadius = 0.6f;
    int obstacleMask = 0;
    float budgetLength = 0;    // stroke length over the terrain the points left pay for
    std::vector<RoadRoute> routes;
    std::vector<GroundDisc> towers;       // position, attack radius
};

// Reads the running level. Towers are read as they stand now.
LevelSurvey SurveyLevel();

// Stroke length over terrain that points pay for, with a margin for the round ends and
// corners of the carve: points / (cost per unit of surface measure / 3 · width).
float BudgetLength(float points, float clippingCost, float roadRadius);

// The point just outside rect on the edge nearest to p (p itself when it lies inside),
// and the direction along that edge.
Vector2 EdgeCrossing(const GroundRect& rect, Vector2 p, float outside, Vector2& alongEdge);

// A planning request for one route with one variant of the plan. carved: strokes
// already drawn. towerKeepOut: radius of a tower's pedestal on the ground.
RoadPlanRequest BuildRequest(const LevelSurvey& survey, const RoadRoute& route, const PlanVariant& variant,
                             const std::vector<std::vector<Vector2>>& carved, float towerKeepOut);

// Whether the finger loses the ground at p to an obstacle: the camera's ray through p
// on the drawing plane meets an obstacle first, or an obstacle stands on p.
bool GroundTakenByObstacle(Vector2 p, float planeHeight, int obstacleMask);

}  // namespace rollway::autoplay
