/*
 * Works on the die's list of facet points, skipping empty references. Initialize must come first,
 * as it records the places RestoreFacets returns to and fills the list random draws use. An
 * exchange moves the points and leaves the list order alone, so the rolled facet is found by
 * height, not by index.
 */
#include "game/dice/CubeFacetsHandler.h"

#include "platform/Log.h"
#include "platform/Random.h"

namespace rollway {

void CubeFacetsHandler::Initialize(int levelNumber) {
    for (const Ref<CubeFacetPoint>& ref : _facets) {
        CubeFacetPoint* facet = ref.Get();
        if (!facet) continue;
        facet->Initialize(levelNumber);
        if (!facet->IsLocked()) _unlockedFacets.push_back(ref);
    }
}

void CubeFacetsHandler::RestoreFacets() {
    for (const Ref<CubeFacetPoint>& ref : _facets)
        if (CubeFacetPoint* facet = ref.Get()) facet->RestoreTransforms();
}

void CubeFacetsHandler::SwapFacets(const CubeFacetPoint& predictedFacet, const CubeFacetPoint& unlockedFacet) {
    // The predicted facet belongs to another die object, so its counterpart here is found by tower
    // index.
    CubeFacetPoint* a = FindEqualFacet(predictedFacet);
    CubeFacetPoint* b = FindEqualFacet(unlockedFacet);
    if (!a || !b) {
        LogError("CubeFacetsHandler '" + Object().Path() + "': no facet with the kind " +
                 (a ? unlockedFacet.TowerName() : predictedFacet.TowerName()) + " to exchange");
        return;
    }
    // Both arguments can resolve to the same facet when their kinds match, which leaves nothing to
    // exchange.
    if (a == b) return;
    Transform& ta = a->GetTransform();
    Transform& tb = b->GetTransform();
    // Saved before the next writes overwrite them.
    const Vector3 positionA = ta.LocalPosition();
    const Quaternion rotationA = ta.LocalRotation();
    ta.SetLocalPosition(tb.LocalPosition());
    ta.SetLocalRotation(tb.LocalRotation());
    tb.SetLocalPosition(positionA);
    tb.SetLocalRotation(rotationA);
}

CubeFacetPoint* CubeFacetsHandler::GetRandomUnlockFacet() {
    if (_unlockedFacets.empty()) return nullptr;
    const int i = Random::Range(0, static_cast<int>(_unlockedFacets.size()));
    return _unlockedFacets[static_cast<size_t>(i)].Get();
}

CubeFacetPoint* CubeFacetsHandler::GetRolledFacet() const {
    CubeFacetPoint* highest = nullptr;
    float highestY = 0.0f;
    for (const Ref<CubeFacetPoint>& ref : _facets) {
        CubeFacetPoint* facet = ref.Get();
        if (!facet) continue;
        // World height changes as the die turns, while a local position would not.
        const float y = facet->GetTransform().Position().y;
        // The null test admits the first facet even below zero; heights 0.2, 0.7, 0.7 give the
        // second.
        if (!highest || y > highestY) {
            highest = facet;
            highestY = y;
        }
    }
    return highest;
}

CubeFacetPoint* CubeFacetsHandler::FindEqualFacet(const CubeFacetPoint& comparedFacet) const {
    for (const Ref<CubeFacetPoint>& ref : _facets)
        if (CubeFacetPoint* facet = ref.Get(); facet && facet->TowerIndex() == comparedFacet.TowerIndex()) return facet;
    return nullptr;
}

}  // namespace rollway
