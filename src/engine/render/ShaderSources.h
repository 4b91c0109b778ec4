#pragma once
// GLSL of the renderer's programs. Each source holds both stages behind #ifdef VERTEX /
// #ifdef FRAGMENT and uses only what GLSL ES 3.00 and GLSL 3.30 core share.

namespace rollway::render {

// Attribute locations shared by the C++ side and the shaders.
enum MeshAttribute : unsigned {
    kMeshPosition = 0, kMeshNormal = 1, kMeshUv = 2, kMeshColor = 3,
    kMeshModel0 = 4,   // four columns: 4..7
    kMeshInstanceColor = 8,
    kMeshJoint = 9,            // per vertex: joint pivot (xyz) and joint number (w, 0 = none)
    kMeshJointRotation0 = 10,  // per instance: one rotation per joint, 10..13
};
enum QuadAttribute : unsigned { kQuadPosition = 0, kQuadUv = 1, kQuadColor = 2 };
enum UiAttribute : unsigned {
    kUiPosition = 0, kUiUv = 1, kUiColor = 2, kUiLocal = 3, kUiSize = 4, kUiParams = 5, kUiBorderColor = 6,
};

extern const char* const kMeshShaderSource;
extern const char* const kWorldQuadShaderSource;
extern const char* const kUiShaderSource;

}  // namespace rollway::render
