// The built-in shapes face outwards: every face is wound so that its front (and the
// normals recomputed from it) looks away from the shape's centre, the way the renderer
// culls, so a sphere or cylinder seen from outside shows its outside.
#include <gtest/gtest.h>

#include <string>

#include "platform/MeshData.h"
#include "platform/Rendering.h"

namespace rollway {
namespace {

TEST(BuiltinMeshesTest, EveryShapeFacesOutwards) {
    for (const std::string shape : {"cube", "sphere", "capsule", "cylinder"}) {
        SCOPED_TRACE(shape);
        const std::shared_ptr<MeshData> mesh = MakeBuiltinMesh(shape);
        ASSERT_TRUE(mesh && !mesh->Empty());
        int faces = 0;
        for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3) {
            const Vector3 a = mesh->vertices[mesh->triangles[t]];
            const Vector3 b = mesh->vertices[mesh->triangles[t + 1]];
            const Vector3 c = mesh->vertices[mesh->triangles[t + 2]];
            const Vector3 front = Vector3::Cross(b - a, c - a);
            if (front.SqrMagnitude() < 1e-12f) continue;  // the poles' collapsed rings
            const Vector3 centroid = (a + b + c) * (1.0f / 3.0f);
            EXPECT_GT(Vector3::Dot(front, centroid), 0.0f) << "face " << t / 3 << " looks inwards";
            ++faces;
        }
        EXPECT_GT(faces, 5);
        for (size_t v = 0; v < mesh->normals.size(); ++v)
            if (mesh->vertices[v].SqrMagnitude() > 1e-6f)
                EXPECT_GE(Vector3::Dot(mesh->normals[v], mesh->vertices[v]), 0.0f) << "normal " << v;
    }
}

}  // namespace
}  // namespace rollway
