/*
 * Looks up how many dice a level throws, forcing both the level and the count into range.
 */
#include "game/dice/CubesCountPreset.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace rollway {

int CubesCountPreset::GetCubesCount(int index) const {
    const int last = static_cast<int>(_cubesCount.size()) - 1;
    if (last < 1) {
        LogError("CubesCountPreset: the count table needs an entry for level 1 and entry 0 (unused); it has " +
                 std::to_string(_cubesCount.size()) + " entries, so the level gets " + std::to_string(kMinCubes) +
                 " die");
        return kMinCubes;
    }
    // With the table {0, 3, 4, 12}, level 0 reads 3 and level 9 reads 12, which is cut to 10.
    const int level = std::clamp(index, 1, last);
    return std::clamp(_cubesCount[static_cast<size_t>(level)], kMinCubes, kMaxCubes);
}

}  // namespace rollway
