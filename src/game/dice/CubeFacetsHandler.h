#pragma once
// The six facets of a tower die: which kinds are unlocked at the level, which facet ended
// face-up, and exchanging two facets so that a locked kind predicted to land face-up is
// replaced by an unlocked one.
#include <vector>

#include "game/dice/CubeFacetPoint.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class CubeFacetsHandler : public Component {
    ROLLWAY_COMPONENT(CubeFacetsHandler)
    template <class V> void Reflect(V& v) { v("_facets", _facets); }

    // Initialises every facet and lists the unlocked ones, in _facets order.
    void Initialize(int levelNumber);
    // Every facet back where Initialize found it.
    void RestoreFacets();
    // The facets of this die with the kinds of predicted (a facet of a throw-away copy)
    // and unlocked exchange their places on the die.
    void SwapFacets(const CubeFacetPoint& predictedFacet, const CubeFacetPoint& unlockedFacet);
    // A uniformly drawn unlocked facet; none when every facet is locked.
    CubeFacetPoint* GetRandomUnlockFacet();
    // The facet standing highest (the face-up face); on equal heights the earlier one.
    CubeFacetPoint* GetRolledFacet() const;
    // The first facet in _facets order with compared's kind; none if no facet has it.
    CubeFacetPoint* FindEqualFacet(const CubeFacetPoint& comparedFacet) const;

    const std::vector<Ref<CubeFacetPoint>>& UnlockedFacets() const { return _unlockedFacets; }

    std::vector<Ref<CubeFacetPoint>> _facets;

private:
    std::vector<Ref<CubeFacetPoint>> _unlockedFacets;
};

}  // namespace rollway
