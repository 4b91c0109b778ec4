/*
 * Builds view and projection matrices for a perspective camera and converts points between world
 * space and viewport pixels. The projection matrix and both point conversions take their scale
 * from the same frustum slopes, so they agree on where a point lands. World to pixel goes through
 * camera space, then a -1..1 square, then pixels; the reverse path undoes those steps in the
 * opposite order.
 */
#include "platform/CameraMath.h"

namespace rollway {
namespace {

// Half-extents of the view frustum at distance 1.
Vector2 FrustumSlope(const PerspectiveCamera& camera, float aspect) {
    // fieldOfView is the full vertical angle, hence the half: 60 degrees gives tan 30 = 0.577
    // vertically, and 1.026 horizontally at 16:9.
    float tanHalf = static_cast<float>(std::tan(static_cast<double>(camera.fieldOfView * 0.5f * kDeg2Rad)));
    return {tanHalf * aspect, tanHalf};
}

}  // namespace

float ViewportAspect(Vector2 viewportSize) {
    return viewportSize.x > 0.0f && viewportSize.y > 0.0f ? viewportSize.x / viewportSize.y : 1.0f;
}

Matrix4 CameraViewMatrix(const PerspectiveCamera& camera) {
    Quaternion inv = camera.rotation.Normalized().Inverse();
    Vector3 cx = inv * Vector3::Right();
    Vector3 cy = inv * Vector3::Up();
    Vector3 cz = inv * Vector3::Forward();
    // The view subtracts the position before rotating, so as a single matrix its translation is
    // the rotated negative position.
    Vector3 t = inv * (-camera.position);
    Matrix4 m;
    m.m[0] = cx.x; m.m[1] = cx.y; m.m[2] = cx.z; m.m[3] = 0;
    m.m[4] = cy.x; m.m[5] = cy.y; m.m[6] = cy.z; m.m[7] = 0;
    m.m[8] = cz.x; m.m[9] = cz.y; m.m[10] = cz.z; m.m[11] = 0;
    m.m[12] = t.x; m.m[13] = t.y; m.m[14] = t.z; m.m[15] = 1;
    return m;
}

Matrix4 CameraProjectionMatrix(const PerspectiveCamera& camera, float aspect) {
    Vector2 slope = FrustumSlope(camera, aspect > 0.0f ? aspect : 1.0f);
    float n = camera.nearClip, f = camera.farClip;
    // Equal planes would divide by zero below.
    if (f <= n) f = n + 1e-3f;
    Matrix4 p;
    for (float& v : p.m) v = 0.0f;
    p.At(0, 0) = slope.x > 0.0f ? 1.0f / slope.x : 1.0f;
    p.At(1, 1) = slope.y > 0.0f ? 1.0f / slope.y : 1.0f;
    p.At(2, 2) = (f + n) / (f - n);
    // With n = 1 and f = 3 these two entries are 2 and -3: z = 1 gives (2 - 3) / 1 = -1 and z = 3
    // gives (6 - 3) / 3 = 1.
    p.At(2, 3) = -2.0f * f * n / (f - n);
    p.At(3, 2) = 1.0f;  // w = +z: the camera looks down +z
    return p;
}

Matrix4 CameraViewProjectionMatrix(const PerspectiveCamera& camera, Vector2 viewportSize) {
    return CameraProjectionMatrix(camera, ViewportAspect(viewportSize)) * CameraViewMatrix(camera);
}

Vector3 WorldToScreenPoint(const PerspectiveCamera& camera, Vector2 viewportSize, Vector3 world) {
    Vector3 local = camera.rotation.Normalized().Inverse() * (world - camera.position);
    Vector2 slope = FrustumSlope(camera, ViewportAspect(viewportSize));
    float depth = local.z;
    // Keeps the division finite on the camera plane without changing side; the returned z is still
    // the unclamped depth.
    float d = std::fabs(depth) < 1e-7f ? (depth < 0.0f ? -1e-7f : 1e-7f) : depth;
    float ndcX = slope.x > 0.0f ? local.x / (d * slope.x) : 0.0f;
    float ndcY = slope.y > 0.0f ? local.y / (d * slope.y) : 0.0f;
    return {(ndcX + 1.0f) * 0.5f * viewportSize.x, (1.0f - ndcY) * 0.5f * viewportSize.y, depth};
}

Vector3 ScreenToWorldPoint(const PerspectiveCamera& camera, Vector2 viewportSize, Vector3 screen) {
    Vector2 slope = FrustumSlope(camera, ViewportAspect(viewportSize));
    float ndcX = viewportSize.x > 0.0f ? screen.x / viewportSize.x * 2.0f - 1.0f : 0.0f;
    float ndcY = viewportSize.y > 0.0f ? 1.0f - screen.y / viewportSize.y * 2.0f : 0.0f;
    Vector3 local{ndcX * slope.x * screen.z, ndcY * slope.y * screen.z, screen.z};
    return camera.position + camera.rotation.Normalized() * local;
}

Ray ScreenPointToRay(const PerspectiveCamera& camera, Vector2 viewportSize, Vector2 screen) {
    Vector3 nearPoint = ScreenToWorldPoint(camera, viewportSize, {screen.x, screen.y, camera.nearClip});
    // Two depths on one pixel give the line of sight, whatever farClip is.
    Vector3 farPoint = ScreenToWorldPoint(camera, viewportSize, {screen.x, screen.y, camera.nearClip + 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

}  // namespace rollway
