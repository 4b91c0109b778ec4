#include "engine/geometry/ClipperPolygonClipping.h"

#include <string>

namespace rollway {

namespace {

// Clipper refuses coordinates beyond its range by throwing; looking first keeps the
// refusal an ordinary return, and works where exceptions are compiled out.
bool InClipperRange(std::span<const Polygon> polygons) {
    for (const Polygon& polygon : polygons)
        for (const Vector2i& p : polygon)
            if (p.x > ClipperLib::hiRange || p.x < -ClipperLib::hiRange || p.y > ClipperLib::hiRange ||
                p.y < -ClipperLib::hiRange)
                return false;
    return true;
}

void CopyToPath(const Polygon& polygon, ClipperLib::Path& path) {
    path.resize(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i) {
        path[i].X = polygon[i].x;
        path[i].Y = polygon[i].y;
    }
}

}  // namespace

ClipperPolygonClipping::ClipperPolygonClipping() {
    // Outer outlines come out with positive area without reversing; keep collinear points
    // out and accept touching outlines (no strictly-simple pass), which is also the cheapest.
    _clipper.ReverseSolution(false);
    _clipper.StrictlySimple(false);
    _clipper.PreserveCollinear(false);
}

bool ClipperPolygonClipping::Difference(std::span<const Polygon> subject,
                                        std::span<const Polygon> clip, PolygonSet& result) {
    _lastError.clear();
    _solution.clear();
    if (!InClipperRange(subject) || !InClipperRange(clip)) {
        _lastError = "a coordinate is beyond the clipping range of +/-" + std::to_string(ClipperLib::hiRange);
        result.clear();
        return false;
    }
    _clipper.Clear();
    for (const Polygon& polygon : subject) {
        CopyToPath(polygon, _path);
        _clipper.AddPath(_path, ClipperLib::ptSubject, true);
    }
    for (const Polygon& polygon : clip) {
        CopyToPath(polygon, _path);
        _clipper.AddPath(_path, ClipperLib::ptClip, true);
    }
    const bool ok =
        _clipper.Execute(ClipperLib::ctDifference, _solution, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    _clipper.Clear();
    if (!ok) {
        _lastError = "polygon difference failed";
        result.clear();
        return false;
    }

    // Reuse the result's outline buffers where there are already enough of them.
    result.resize(_solution.size());
    for (size_t i = 0; i < _solution.size(); ++i) {
        const ClipperLib::Path& path = _solution[i];
        Polygon& out = result[i];
        out.resize(path.size());
        for (size_t j = 0; j < path.size(); ++j) out[j] = Vector2i(path[j].X, path[j].Y);
    }
    return true;
}

}  // namespace rollway
