#pragma once
// Addresses the entrance markers by entrance index: marker i belongs to spawn point i.
#include <span>
#include <vector>

#include "game/units/SpawnerIndicator.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class SpawnerIndicatorManager : public Component {
    ROLLWAY_COMPONENT(SpawnerIndicatorManager)

    // An entrance with no units gets no marker at all.
    void InitializeIndicatorsValues(std::span<const int> amounts);
    void UpdateIndicatorValue(int indicatorIndex, int value);
    SpawnerIndicator* Indicator(int index) const;
    int IndicatorCount() const { return static_cast<int>(_indicators.size()); }

    // The markers among its descendants, inactive ones included, in hierarchy order.
    void Awake() override;

private:
    std::vector<Ref<SpawnerIndicator>> _indicators;
};

}  // namespace rollway
