#pragma once
// Boolean difference of integer polygon sets, served by a clipping library in the engine.
#include <span>
#include <string_view>

#include "platform/IntGeometry.h"

namespace rollway {

class IPolygonClipping {
public:
    virtual ~IPolygonClipping() = default;

    // result = subject minus clip. Both inputs are closed paths read with the non-zero fill
    // rule; the result is a flat list whose outer outlines have positive signed area and
    // whose holes have negative signed area. An empty subject gives an empty result.
    // Returns false (result empty, reason in LastError) when the library rejects the input,
    // for example coordinates beyond its range.
    virtual bool Difference(std::span<const Polygon> subject, std::span<const Polygon> clip,
                            PolygonSet& result) = 0;

    bool Difference(std::span<const Polygon> subject, const Polygon& clip, PolygonSet& result) {
        return Difference(subject, std::span<const Polygon>(&clip, 1), result);
    }

    virtual std::string_view LastError() const = 0;
};

// The engine's clipping library, one instance for the main thread (it keeps its buffers
// between calls).
IPolygonClipping& SharedPolygonClipping();

}  // namespace rollway
