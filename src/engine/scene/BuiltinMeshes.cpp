// The built-in shapes a MeshFilter can name in data, made once and shared.
#include <cmath>
#include <map>

#include "platform/Log.h"
#include "platform/Rendering.h"

namespace rollway {

namespace {

void AddQuad(MeshData& m, Vector3 a, Vector3 b, Vector3 c, Vector3 d) {
    // a, b, c, d clockwise seen from the front.
    uint32_t base = static_cast<uint32_t>(m.vertices.size());
    m.vertices.insert(m.vertices.end(), {a, b, c, d});
    m.uvs.insert(m.uvs.end(), {Vector2{0, 0}, Vector2{0, 1}, Vector2{1, 1}, Vector2{1, 0}});
    m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<MeshData> Cube() {
    auto m = std::make_shared<MeshData>();
    const float h = 0.5f;
    AddQuad(*m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h});      // top
    AddQuad(*m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h});  // bottom
    AddQuad(*m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h});  // front (-z)
    AddQuad(*m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h});      // back (+z)
    AddQuad(*m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h});  // left
    AddQuad(*m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h});      // right
    m->RecalculateNormals();
    return m;
}

std::shared_ptr<MeshData> Plane(float half) {
    auto m = std::make_shared<MeshData>();
    AddQuad(*m, {-half, 0, -half}, {-half, 0, half}, {half, 0, half}, {half, 0, -half});
    m->RecalculateNormals();
    return m;
}

std::shared_ptr<MeshData> Quad() {
    // Facing -z (towards a camera looking along +z), in the xy plane.
    auto m = std::make_shared<MeshData>();
    AddQuad(*m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0});
    m->RecalculateNormals();
    return m;
}

bool Degenerate(const MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    Vector3 n = Vector3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    return n.SqrMagnitude() < 1e-12f;
}

// A surface of revolution around y: rings of (radius, y) from bottom to top.
std::shared_ptr<MeshData> Lathe(const std::vector<Vector2>& profile, int segments) {
    auto m = std::make_shared<MeshData>();
    for (size_t r = 0; r < profile.size(); ++r)
        for (int s = 0; s <= segments; ++s) {
            float a = 360.0f * static_cast<float>(s) / static_cast<float>(segments);
            m->vertices.push_back({profile[r].x * SinDeg(a), profile[r].y, profile[r].x * CosDeg(a)});
            m->uvs.push_back({static_cast<float>(s) / static_cast<float>(segments),
                              static_cast<float>(r) / static_cast<float>(profile.size() - 1)});
        }
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (uint32_t r = 0; r + 1 < profile.size(); ++r)
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            // a, c above it, d above b: clockwise seen from outside, as the cube's faces.
            uint32_t a = r * row + s, b = a + 1, c = a + row, d = c + 1;
            // A ring of radius 0 (a pole) or two rings at one place (a sharp rim) make
            // triangles of no area; they are left out.
            if (!Degenerate(*m, a, d, c)) m->triangles.insert(m->triangles.end(), {a, d, c});
            if (!Degenerate(*m, a, b, d)) m->triangles.insert(m->triangles.end(), {a, b, d});
        }
    m->RecalculateNormals();
    return m;
}

// Rings from pole to pole (even) and segments around: fewer for the low-detail shapes,
// which are for small parts seen from the level camera, where the extra triangles of the
// full shapes do not show.
struct Detail {
    int rings;
    int segments;
};
constexpr Detail kFull{8, 16};
constexpr Detail kLowSphere{6, 8};
constexpr Detail kLowCapsule{4, 8};

std::shared_ptr<MeshData> Sphere(float radius, float cylinder, Detail detail) {
    std::vector<Vector2> profile;
    const int rings = detail.rings;
    for (int i = 0; i <= rings; ++i) {
        float a = -90.0f + 180.0f * static_cast<float>(i) / rings;
        float y = radius * SinDeg(a);
        float offset = cylinder * 0.5f * (i < rings / 2 ? -1.0f : (i > rings / 2 ? 1.0f : 0.0f));
        profile.push_back({radius * CosDeg(a), y + offset});
        if (i == rings / 2 && cylinder > 0) {
            profile.back().y = -cylinder * 0.5f;
            profile.push_back({radius, cylinder * 0.5f});
        }
    }
    return Lathe(profile, detail.segments);
}

std::shared_ptr<MeshData> Cylinder(int segments) {
    return Lathe({{0, -1}, {0.5f, -1}, {0.5f, -1}, {0.5f, 1}, {0.5f, 1}, {0, 1}}, segments);
}

}  // namespace

std::shared_ptr<MeshData> MakeBuiltinMesh(const std::string& shape) {
    static std::map<std::string, std::shared_ptr<MeshData>> cache;
    auto it = cache.find(shape);
    if (it != cache.end()) return it->second;
    std::shared_ptr<MeshData> m;
    if (shape == "cube") m = Cube();
    else if (shape == "plane") m = Plane(5.0f);
    else if (shape == "quad") m = Quad();
    else if (shape == "sphere") m = Sphere(0.5f, 0.0f, kFull);
    else if (shape == "capsule") m = Sphere(0.5f, 1.0f, kFull);
    else if (shape == "cylinder") m = Cylinder(kFull.segments);
    else if (shape == "sphere_low") m = Sphere(0.5f, 0.0f, kLowSphere);
    else if (shape == "capsule_low") m = Sphere(0.5f, 1.0f, kLowCapsule);
    else if (shape == "cylinder_low") m = Cylinder(kLowSphere.segments);
    else Log("Unknown built-in mesh \"" + shape + "\"");
    // Unknown names are remembered too, so a bad name is reported once, not every frame.
    cache[shape] = m;
    return m;
}

std::shared_ptr<MeshData>& MeshFilter::Mesh() {
    if (!_mesh && !_shape.empty()) _mesh = MakeBuiltinMesh(_shape);
    return _mesh;
}

}  // namespace rollway
