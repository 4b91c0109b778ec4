#pragma once
// Open polylines along which a block gets vertical walls, kept in one flat buffer so a
// rebuild does not allocate once the buffers have grown.
#include <cstddef>
#include <span>
#include <vector>

#include "platform/Math.h"

namespace rollway {

class WallChains {
public:
    void Clear() {
        _points.clear();
        _chainEnds.clear();
        _openBegin = 0;
    }

    // Adds a point to the chain being built.
    void Append(Vector3 p) { _points.push_back(p); }

    // Ends the chain being built: kept when it has at least two points, dropped otherwise.
    void Flush() {
        if (_points.size() - _openBegin < 2) {
            _points.resize(_openBegin);
            return;
        }
        _chainEnds.push_back(_points.size());
        _openBegin = _points.size();
    }

    size_t Count() const { return _chainEnds.size(); }

    std::span<const Vector3> Chain(size_t i) const {
        const size_t begin = i == 0 ? 0 : _chainEnds[i - 1];
        return std::span<const Vector3>(_points.data() + begin, _chainEnds[i] - begin);
    }

    // Segments over all finished chains (each chain of k points has k - 1).
    size_t SegmentCount() const { return _openBegin - _chainEnds.size(); }

private:
    std::vector<Vector3> _points;
    std::vector<size_t> _chainEnds;
    size_t _openBegin = 0;
};

}  // namespace rollway
