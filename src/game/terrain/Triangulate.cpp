/*
 * Cuts an outline into triangles by walking three neighbouring corners a, b, c around it. When b
 * is convex and no other live corner lies inside the triangle, the triple is emitted and b is
 * marked as removed; otherwise the walk moves on by one corner. The attempt limit ends the walk on
 * outlines where no further ear turns up.
 */
#include "game/terrain/Triangulate.h"

namespace rollway {

namespace {

std::vector<uint8_t>& RemovedScratch() {
    static std::vector<uint8_t> removed;  // main thread only; grows to the largest outline
    return removed;
}

// Twice the signed area in x-z, negative for clockwise. For (0,0), (0,1), (1,0) it gives 0 - 1 =
// -1.
float Turn(Vector3 A, Vector3 B, Vector3 C) {
    return (B.x - A.x) * (C.z - A.z) - (B.z - A.z) * (C.x - A.x);
}

}  // namespace

// Zero counts as clockwise, so a corner on a straight edge can be clipped as a flat triangle
// instead of holding up the walk.
bool Triangulate::TriangleIsClockwise(Vector3 A, Vector3 B, Vector3 C) {
    return Turn(A, B, C) <= 0.0f;
}

// P is inside when it lies on the same side of all three edges, so either winding works.
bool Triangulate::TriangleContainsPoint(Vector3 A, Vector3 B, Vector3 C, Vector3 P) {
    const float d1 = (A.x - C.x) * (P.z - C.z) - (A.z - C.z) * (P.x - C.x);
    const float d2 = (C.x - B.x) * (P.z - B.z) - (C.z - B.z) * (P.x - B.x);
    const float d3 = (B.x - A.x) * (P.z - A.z) - (B.z - A.z) * (P.x - A.x);
    return (d1 > 0.0f && d2 > 0.0f && d3 > 0.0f) || (d1 < 0.0f && d2 < 0.0f && d3 < 0.0f);
}

int Triangulate::Execute(std::span<const Vector3> vertices, int begin, int end,
                         std::vector<uint32_t>& triangles) {
    const int n = end - begin;
    if (begin < 0 || end > static_cast<int>(vertices.size())) return 0;
    // A single triangle is emitted as given, without a winding test, and counts as zero attempts.
    if (n == 3) {
        triangles.push_back(static_cast<uint32_t>(begin));
        triangles.push_back(static_cast<uint32_t>(begin + 1));
        triangles.push_back(static_cast<uint32_t>(begin + 2));
        return 0;
    }
    if (n < 3) return 0;

    std::vector<uint8_t>& removed = RemovedScratch();
    removed.assign(static_cast<size_t>(n), 0);
    int remaining = n;
    int a = begin, b = begin + 1, c = begin + 2;

    // Moves b and c one live corner on, wrapping at end. After a rejection the caller first sets a
    // to b; after a clip a stays, so its new neighbour is tried next.
    auto advance = [&]() {
        b = c;
        for (int step = 0; step < n; ++step) {
            c = c + 1 == end ? begin : c + 1;
            if (!removed[static_cast<size_t>(c - begin)]) break;
        }
    };

    const int maxAttempts = MaxAttempts(n);
    int attempt = 0;
    while (attempt < maxAttempts) {
        ++attempt;
        const Vector3 A = vertices[static_cast<size_t>(a)];
        const Vector3 B = vertices[static_cast<size_t>(b)];
        const Vector3 C = vertices[static_cast<size_t>(c)];
        if (!TriangleIsClockwise(A, B, C)) {
            a = b;
            advance();
            continue;
        }
        bool isEar = true;
        for (int i = begin; i < end; ++i) {
            if (i == a || i == b || i == c || removed[static_cast<size_t>(i - begin)]) continue;
            if (TriangleContainsPoint(A, B, C, vertices[static_cast<size_t>(i)])) {
                isEar = false;
                break;
            }
        }
        if (!isEar) {
            a = b;
            advance();
            continue;
        }
        triangles.push_back(static_cast<uint32_t>(a));
        triangles.push_back(static_cast<uint32_t>(b));
        triangles.push_back(static_cast<uint32_t>(c));
        // For a clockwise square, 0,1,2 is emitted and corner 1 removed, then 0,2,3 is emitted and
        // the loop stops here after two attempts.
        if (remaining == 3) break;
        removed[static_cast<size_t>(b - begin)] = 1;
        --remaining;
        advance();
    }
    return attempt;
}

}  // namespace rollway
