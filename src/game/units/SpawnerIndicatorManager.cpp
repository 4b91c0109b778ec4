/*
 * Awake collects the markers, and the other methods reach them by position in that list.
 * InitializeIndicatorsValues hands out the starting counts and UpdateIndicatorValue passes on
 * later ones, so both rely on Awake having run.
 */
#include "game/units/SpawnerIndicatorManager.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"

namespace rollway {

void SpawnerIndicatorManager::Awake() {
    _indicators.clear();
    for (SpawnerIndicator* indicator : GetComponentsInChildren<SpawnerIndicator>(true)) _indicators.emplace_back(indicator);
}

SpawnerIndicator* SpawnerIndicatorManager::Indicator(int index) const {
    // Null for an index out of range as well as for a marker that no longer exists, so callers
    // need one check.
    if (index < 0 || index >= IndicatorCount()) return nullptr;
    return _indicators[static_cast<size_t>(index)].Get();
}

void SpawnerIndicatorManager::InitializeIndicatorsValues(std::span<const int> amounts) {
    if (amounts.size() != _indicators.size())
        Log("SpawnerIndicatorManager on '" + Object().Path() + "': " + std::to_string(amounts.size()) +
            " unit counts for " + std::to_string(_indicators.size()) + " indicators");
    // Three counts for four markers set the first three and leave the last untouched.
    const size_t n = std::min(amounts.size(), _indicators.size());
    for (size_t i = 0; i < n; ++i) {
        SpawnerIndicator* indicator = _indicators[i].Get();
        if (!indicator) continue;
        // The flag is set directly because UpdateValue would also fold the parts away and write
        // the count.
        if (amounts[i] <= 0) indicator->_spawnerInnactive = true;
        else indicator->UpdateValue(amounts[i]);
    }
}

void SpawnerIndicatorManager::UpdateIndicatorValue(int indicatorIndex, int value) {
    if (SpawnerIndicator* indicator = Indicator(indicatorIndex)) indicator->UpdateValue(value);
}

}  // namespace rollway
