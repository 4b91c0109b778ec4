#pragma once
// The drawing budget. Every paying carve reports the ground it removed and costs
// _clippingCost points per unit of surface measure. The first paying carve starts the
// drawing stage; running dry ends it.
#include "game/economy/PlayerStat.h"
#include "platform/Ref.h"

namespace rollway {

class ClipCostBar;

class ClipCostHandler : public PlayerStat {
    ROLLWAY_COMPONENT(ClipCostHandler)
    template <class V> void Reflect(V& v) {
        PlayerStat::Reflect(v);
        v("_clippingCost", _clippingCost);
        v.Require(_clippingCost >= 0.0f, "_clippingCost", "carving cannot cost less than nothing");
        v("_maxPoints", _maxPoints);
        v("_currentPoints", _currentPoints);
    }

    void Awake() override;
    // The bar follows the stage and shows the budget even when no upgrade sets one.
    void Start() override;

    // Points left, truncated toward zero.
    int Value() const override;
    // A new budget (level start, path-length upgrade): full, and shown full.
    void InitValue(int maxValue) override;

    // Charges a carve. Carves that remove nothing, or that grew the ground, cost nothing.
    void SubtractClippingPoints(float clippedVolume);
    // Refills the budget (the bar is left to the restoration).
    void RestorePoints();
    // Shows a fraction of the budget on the bar without touching the points.
    void SetBarValue(float value);

    bool HavePoints() const { return _havePoints; }
    bool AlreadyDrew() const { return _alreadyDrew; }
    float CurrentPoints() const { return _currentPoints; }
    int MaxPoints() const { return _maxPoints; }

    float _clippingCost = 5.0f;
    int _maxPoints = 100;
    float _currentPoints = 100.0f;

private:
    Ref<ClipCostBar> _bar;
    bool _havePoints = true;
    bool _alreadyDrew = false;
};

}  // namespace rollway
