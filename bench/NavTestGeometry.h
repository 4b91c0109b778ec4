#pragma once
// Navigation test board as a triangle soup: the default 9 × 16 grid of 1 × 1 blocks (top at
// y = 0, walls down to the floor at y = −0.65) over a floor quad that reaches past the grid to
// the entrance side (z up to 19) and the destination side (z down to −2). A road is a set of
// rectangles carved out of the blocks; blocks crossing a rectangle's edge are trimmed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace rollway::navtest {

inline constexpr float kFloorY = -0.65f;
inline constexpr float kTopY = 0.0f;

struct Rect {
    float x0, z0, x1, z1;
    bool Contains(float x, float z) const { return x > x0 && x < x1 && z > z0 && z < z1; }
};

struct Soup {
    std::vector<Vector3> vertices;
    std::vector<uint32_t> indices;

    // Front (Cross(b − a, c − a)) of both triangles is the face the quad is seen from.
    void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
        const auto base = static_cast<uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {a, b, c, d});
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // Top face and four outward walls down to the floor.
    void Block(float x0, float z0, float x1, float z1) {
        Quad({x0, kTopY, z0}, {x0, kTopY, z1}, {x1, kTopY, z1}, {x1, kTopY, z0});
        const float xs[5] = {x0, x1, x1, x0, x0}, zs[5] = {z0, z0, z1, z1, z0};
        for (int i = 0; i < 4; ++i)
            Quad({xs[i], kTopY, zs[i]}, {xs[i + 1], kTopY, zs[i + 1]}, {xs[i + 1], kFloorY, zs[i + 1]},
                 {xs[i], kFloorY, zs[i]});
    }
};

// The board with a road; each grid cell keeps the pieces of itself outside every rectangle.
inline Soup CarvedBoard(const std::vector<Rect>& road) {
    Soup soup;
    soup.Quad({0, kFloorY, -2}, {0, kFloorY, 19}, {9, kFloorY, 19}, {9, kFloorY, -2});
    for (int cx = 0; cx < 9; ++cx)
        for (int cz = 0; cz < 16; ++cz) {
            std::vector<float> xs{float(cx), float(cx + 1)}, zs{float(cz), float(cz + 1)};
            for (const Rect& r : road) {
                for (float x : {r.x0, r.x1}) if (x > cx && x < cx + 1) xs.push_back(x);
                for (float z : {r.z0, r.z1}) if (z > cz && z < cz + 1) zs.push_back(z);
            }
            std::sort(xs.begin(), xs.end());
            std::sort(zs.begin(), zs.end());
            for (size_t i = 0; i + 1 < xs.size(); ++i)
                for (size_t j = 0; j + 1 < zs.size(); ++j) {
                    const float mx = 0.5f * (xs[i] + xs[i + 1]), mz = 0.5f * (zs[j] + zs[j + 1]);
                    if (std::none_of(road.begin(), road.end(), [&](const Rect& r) { return r.Contains(mx, mz); }))
                        soup.Block(xs[i], zs[j], xs[i + 1], zs[j + 1]);
                }
        }
    return soup;
}

// Where a road through the board starts (on the entrance platform) and ends.
inline const Vector3 kEntrance{4.5f, kFloorY, 18.0f};
inline const Vector3 kDestination{4.5f, kFloorY, -1.5f};

// A 1.2-wide corridor along z through the whole grid.
inline const std::vector<Rect> kStraightRoad{{3.9f, -1.0f, 5.1f, 17.0f}};
// The same corridor with its cell at z 8..9 left standing.
inline const std::vector<Rect> kBlockedRoad{{3.9f, -1.0f, 5.1f, 8.0f}, {3.9f, 9.0f, 5.1f, 17.0f}};
// A road with two bends: down at x 4.5, across to x 2, down again.
inline const std::vector<Rect> kBentRoad{
    {3.9f, 9.0f, 5.1f, 17.0f}, {1.4f, 9.0f, 5.1f, 10.2f}, {1.4f, -1.0f, 2.6f, 10.2f}};

}  // namespace rollway::navtest
