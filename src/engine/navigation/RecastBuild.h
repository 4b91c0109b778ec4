#pragma once
// The Recast half of a navigation mesh build: triangle soup in, Detour tile data out.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/navigation/NavSettings.h"
#include "platform/Math.h"

namespace rollway::nav {

// Detour tile data allocated with dtAlloc; whoever receives it frees it (or hands it to a
// dtNavMesh that does).
struct NavTileData {
    unsigned char* data = nullptr;
    int size = 0;
};

class RecastBuilder {
public:
    // Triangles are three indices each; a face is walkable when Cross(b − a, c − a) points up
    // within the slope limit (the MeshData winding). On failure returns false with a reason.
    bool Build(std::span<const Vector3> vertices, std::span<const uint32_t> indices,
               const NavSettings& settings, NavTileData& out, std::string& error);

private:
    // Kept between builds so a rebuild of a similar soup does not reallocate them.
    std::vector<int> m_triangles;
    std::vector<unsigned char> m_areas;
};

// Empty when the settings can be built with, otherwise what is wrong with them.
const char* CheckNavSettings(const NavSettings& settings);

}  // namespace rollway::nav
