// Shapes of world quads (CPU only): stretched particles and sprite placement.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/WorldQuadList.h"

namespace rollway::render {
namespace {

// Extent of the last quad along an axis.
float Extent(const WorldQuadList& list, Vector3 axis) {
    const auto& v = list.Vertices();
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = v.size() - 4; i < v.size(); ++i) {
        float d = Vector3::Dot({v[i].x, v[i].y, v[i].z}, axis);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return hi - lo;
}

TEST(WorldQuadList, MovingParticlesStretchAlongTheirVelocity) {
    PerspectiveCamera cam;
    cam.position = {0, 10, 0};
    cam.rotation = Quaternion::Euler(90, 0, 0);   // looking straight down
    WorldQuadList list;
    list.Begin(cam);
    list.AddParticle({0, 0, 0}, {4, 0, 0}, 0.2f, {1, 1, 1, 1}, 3.0f, 0.5f, nullptr, BlendMode::Additive);
    EXPECT_NEAR(Extent(list, Vector3::Right()), 0.2f * 3.0f + 4.0f * 0.5f, 1e-4f);
    EXPECT_NEAR(Extent(list, Vector3::Forward()), 0.2f, 1e-4f);
    // Not stretched: a square facing the camera.
    list.AddParticle({0, 0, 0}, {4, 0, 0}, 0.2f, {1, 1, 1, 1}, 0.0f, 0.0f, nullptr, BlendMode::Additive);
    EXPECT_NEAR(Extent(list, Vector3::Right()), 0.2f, 1e-4f);
    EXPECT_NEAR(Extent(list, Vector3::Up()), 0.0f, 1e-4f);
    EXPECT_EQ(list.Batches().size(), 1u);
}

TEST(WorldQuadList, TrailingParticlesRunBackFromThemselvesByTheirLength) {
    PerspectiveCamera cam;
    cam.position = {0, 10, 0};
    cam.rotation = Quaternion::Euler(90, 0, 0);
    WorldQuadList list;
    list.Begin(cam);
    // A bolt at (5, 0, 0) that came along +x from the origin: it spans x 0..5, whatever its size.
    list.AddParticle({5, 0, 0}, {0.01f, 0, 0}, 0.2f, {1, 1, 1, 1}, 5.0f, 0.0f, nullptr, BlendMode::Alpha, true);
    const auto& v = list.Vertices();
    float lo = 1e9f, hi = -1e9f;
    for (size_t i = v.size() - 4; i < v.size(); ++i) {
        lo = std::min(lo, v[i].x);
        hi = std::max(hi, v[i].x);
    }
    EXPECT_NEAR(lo, 0.0f, 1e-4f);
    EXPECT_NEAR(hi, 5.0f, 1e-4f);
    EXPECT_NEAR(Extent(list, Vector3::Forward()), 0.2f, 1e-4f);
}

TEST(WorldQuadList, SpritesSitOnTheirPivot) {
    WorldQuadList list;
    list.Begin(PerspectiveCamera{});   // looking along +z: billboards lie in the x-y plane
    WorldSprite standing;
    standing.position = {1, 0, 5};
    standing.size = {2, 4};
    standing.pivot = {0.5f, 0.0f};
    list.AddSprite(standing);
    const auto& v = list.Vertices();
    EXPECT_FLOAT_EQ(v[0].y, 4.0f);   // top-left corner: the pivot is the bottom edge
    EXPECT_FLOAT_EQ(v[3].y, 0.0f);
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    WorldSprite decal;
    decal.facing = SpriteFacing::Ground;
    decal.size = {2, 1};
    decal.rotation = 90.0f;   // turns its width from x onto z
    list.AddSprite(decal);
    EXPECT_NEAR(Extent(list, Vector3::Forward()), 2.0f, 1e-4f);
    EXPECT_NEAR(Extent(list, Vector3::Right()), 1.0f, 1e-4f);
    EXPECT_NEAR(Extent(list, Vector3::Up()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace rollway::render
