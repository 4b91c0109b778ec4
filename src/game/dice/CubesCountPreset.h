#pragma once
// How many tower dice each level throws. Entry L is the count of level L (entry 0 is never
// read); levels past the end keep the last entry.
#include <vector>

#include "platform/Reflect.h"

namespace rollway {

struct CubesCountPreset {
    static constexpr int kMinCubes = 1;
    static constexpr int kMaxCubes = 10;

    std::vector<int> _cubesCount;

    // The count of a level, from 1 to 10. A table with fewer than two entries has no level
    // in it: that is a data error, logged, and the level gets one die.
    int GetCubesCount(int index) const;

    template <class V> void Reflect(V& v) { v("_cubesCount", _cubesCount); }
};

}  // namespace rollway
