/*
 * Execute first marks removable points, then copies the rest to result, and finally walks that
 * closed outline to split it into wall chains. Both steps depend on the static edge rectangle, and
 * the marking also on epsilon, so these must be set for the block beforehand.
 */
#include "game/terrain/BlockSimplification.h"

#include <utility>

#include "game/terrain/VectorEx.h"

namespace rollway {

namespace {

// Rebuilds run on the main thread only; these grow to the largest outline and stay.
struct SimplificationScratch {
    // Per input point: 1 means drop it.
    std::vector<int> mask;
    // Per kept point: the EdgeBits of the sides it lies on.
    std::vector<int> edgeMask;
    std::vector<std::pair<int, int>> ranges;
};

SimplificationScratch& Scratch() {
    static SimplificationScratch scratch;
    return scratch;
}

}  // namespace

// Compares exactly, without epsilon. A corner carries two bits: lower left gives Left | Bottom =
// 5.
int BlockSimplification::GetMask(Vector2i p) {
    int mask = 0;
    if (p.x == currentLowerPoint.x) mask |= Left;
    if (p.x == currentUpperPoint.x) mask |= Right;
    if (p.y == currentLowerPoint.y) mask |= Bottom;
    if (p.y == currentUpperPoint.y) mask |= Top;
    return mask;
}

bool BlockSimplification::PointNotLieOnEdges(Vector2i p) {
    // With epsilon 10 and a rectangle from 0 to 100, a coordinate of 10 counts as near the edge
    // and 11 as inside.
    return p.x - currentLowerPoint.x > epsilon && p.y - currentLowerPoint.y > epsilon &&
           currentUpperPoint.x - p.x > epsilon && currentUpperPoint.y - p.y > epsilon;
}

void BlockSimplification::RamerDouglasPeucker(const Polygon& inPolygon, std::span<int> mask, int a,
                                              int b, int& removeCount) {
    // Depth-first over sub-ranges with an explicit stack: long outlines would otherwise
    // recurse once per point on small stacks.
    std::vector<std::pair<int, int>>& ranges = Scratch().ranges;
    ranges.clear();
    ranges.emplace_back(a, b);
    const float tolerance = static_cast<float>(epsilon);
    while (!ranges.empty()) {
        const auto [first, last] = ranges.back();
        ranges.pop_back();
        if (last - first < 2) continue;

        const VectorEx::Line line(inPolygon[first], inPolygon[last]);
        float maxDist = 0.0f;
        int far = 0;
        for (int i = first + 1; i < last; ++i) {
            const float d = line.GetDistance(inPolygon[i]);
            if (d > maxDist) {
                maxDist = d;
                far = i;
            }
        }

        // A distance equal to the tolerance does not split. When it does split, far lies strictly
        // between the ends, so both parts are shorter and the loop ends; far itself is an end of
        // both and is never marked.
        if (maxDist > tolerance) {
            ranges.emplace_back(far, last);
            ranges.emplace_back(first, far);
            continue;
        }
        for (int i = first + 1; i < last; ++i) {
            if (PointNotLieOnEdges(inPolygon[i])) {
                mask[i] = 1;
                ++removeCount;
            }
        }
    }
}

bool BlockSimplification::Execute(const Polygon& inPolygon, WallChains& outEdges, Polygon& result) {
    result.clear();
    const int n = static_cast<int>(inPolygon.size());
    if (n < 2) return false;

    SimplificationScratch& scratch = Scratch();
    // Clears the marks of the previous outline, since the marking only ever sets ones.
    scratch.mask.assign(static_cast<size_t>(n), 0);
    int removeCount = 0;
    if (epsilon > 0) RamerDouglasPeucker(inPolygon, scratch.mask, 0, n - 1, removeCount);

    result.reserve(static_cast<size_t>(n - removeCount));
    for (int i = 0; i < n; ++i)
        if (scratch.mask[static_cast<size_t>(i)] != 1) result.push_back(inPolygon[static_cast<size_t>(i)]);

    // The first and last points are never marked, so m is at least 2 and the edgeMask accesses
    // below are valid.
    const size_t m = result.size();
    std::vector<int>& edgeMask = scratch.edgeMask;
    edgeMask.resize(m);
    for (size_t k = 0; k < m; ++k) edgeMask[k] = GetMask(result[k]);

    // A segment whose ends share an edge bit lies on the block's border and gets no wall;
    // every other run of segments becomes one open chain.
    for (size_t i = 0; i < m; ++i) {
        const size_t prev = (m + i - 1) % m;
        // In a block from 0 to 10, the outline (0, 0), (10, 0), (10, 5), (0, 5) has masks 5, 6, 2,
        // 1. Only 2 and 1 share no bit, so the one wall runs from (10, 5) to (0, 5).
        if ((edgeMask[i] & edgeMask[prev]) != 0) outEdges.Flush();
        outEdges.Append(VectorEx::ToVector3f(result[i]));
    }
    // Handles the closing segment by adding the first point again.
    if ((edgeMask[0] & edgeMask[m - 1]) != 0) outEdges.Flush();
    outEdges.Append(VectorEx::ToVector3f(result[0]));
    // Without this, the next outline could continue this chain and draw a wall between the two.
    outEdges.Flush();
    return true;
}

}  // namespace rollway
