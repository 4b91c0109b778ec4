#pragma once
// The pictures the terrain is drawn with, made in code.
namespace rollway {

// Spans the whole terrain top (texture coordinates run over the grid): grass with a faint
// tile pattern, and an earth-coloured rim. Walls sample the rim, so the carved sides of
// the road look like earth.
inline constexpr const char* kTerrainGroundPicture = "terrain_ground";
// The floor the road is carved down to: packed earth with small stones.
inline constexpr const char* kRoadFloorPicture = "road_floor";

// Registers both pictures once.
void EnsureTerrainPictures();

}  // namespace rollway
