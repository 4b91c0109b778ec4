#pragma once
// The room a finger-drawn road needs, shared by the check that tower spots leave a road
// and by the bot that draws one, so that whatever the spot check accepts can be drawn.
// A road crosses the terrain's edge only at its two ends (the entrance's and the
// destination's crossing points); elsewhere it keeps off every edge, since a road
// squeezed against one fails the road check.
namespace rollway::road_clearance {

// Beyond the road's half width, the road's centre keeps this far off the terrain's edges.
inline constexpr float kEdgeMargin = 0.2f;
// The ends of a road lie this far outside the edge they cross, so the carve opens it.
inline constexpr float kEndsOutside = 0.2f;
// Room round each end, beyond the margins, where the road turns in from the edge.
inline constexpr float kGateSlack = 0.4f;
// The road's edge keeps at least this far off obstacles and pedestals.
inline constexpr float kHardMargin = 0.02f;

// How far the road's centre keeps off an edge it does not cross.
inline constexpr float EdgeReach(float roadRadius) { return roadRadius + kEdgeMargin; }
// The radius round an end's crossing point within which the road may meet the edge.
inline constexpr float GateRadius(float roadRadius) { return EdgeReach(roadRadius) + kEndsOutside + kGateSlack; }
// How far the road's centre keeps off the ground an obstacle takes.
inline constexpr float ObstacleReach(float roadRadius) { return roadRadius + kHardMargin; }

}  // namespace rollway::road_clearance
