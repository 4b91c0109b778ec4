/*
 * Hands every caller the same clipper, built on first use.
 */
#include "engine/geometry/ClipperPolygonClipping.h"

namespace rollway {

IPolygonClipping& SharedPolygonClipping() {
    static ClipperPolygonClipping clipping;
    return clipping;
}

}  // namespace rollway
