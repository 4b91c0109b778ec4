#pragma once
// Polygon difference over Clipper 6. One instance keeps its Clipper and path buffers, so
// repeated clips reuse their memory. Main thread only.
#include <string>

#include <polyclipping/clipper.hpp>

#include "platform/PolygonClipping.h"

namespace rollway {

class ClipperPolygonClipping final : public IPolygonClipping {
public:
    ClipperPolygonClipping();

    using IPolygonClipping::Difference;
    bool Difference(std::span<const Polygon> subject, std::span<const Polygon> clip,
                    PolygonSet& result) override;
    std::string_view LastError() const override { return _lastError; }

private:
    ClipperLib::Clipper _clipper;
    ClipperLib::Path _path;
    ClipperLib::Paths _solution;
    std::string _lastError;
};

}  // namespace rollway
