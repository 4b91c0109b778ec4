/*
 * Looks up the facet's tower kind by index and takes its look, name and lock state from that
 * entry. Initialize must run before RestoreTransforms, which puts back the place it recorded.
 */
#include "game/dice/CubeFacetPoint.h"

#include "game/dice/TowerKindPictures.h"
#include "platform/Log.h"

namespace rollway {

void CubeFacetPoint::Awake() {
    TowerKindPictures::EnsureRegistered();
    const TowerData* kind = SelectedTower();
    if (!kind) {
        LogError("CubeFacetPoint '" + Object().Path() + "': tower index " + std::to_string(_towerIndex) +
                 " is not in the tower list; the facet counts as locked");
        return;
    }
    if (MeshRenderer* renderer = _meshRenderer.Get()) kind->FacetMaterial.ApplyTo(*renderer);
    if (_changeName) Object().SetName(kind->Name + " Facet Point");
}

void CubeFacetPoint::Initialize(int levelNumber) {
    const Transform& t = GetTransform();
    // A call made while facets are exchanged would record the exchanged place as the default.
    _defaultLocalPosition = t.LocalPosition();
    _defaultLocalRotation = t.LocalRotation();
    const TowerData* kind = SelectedTower();
    // A facet without a kind can never be shown: treat it as locked, so that it is
    // exchanged when predicted and never offered in exchange.
    _isLocked = !kind || kind->IsLockedAt(levelNumber);
}

void CubeFacetPoint::RestoreTransforms() {
    Transform& t = GetTransform();
    // Local values are relative to the parent, so restoring works wherever the die has moved or
    // turned.
    t.SetLocalPosition(_defaultLocalPosition);
    t.SetLocalRotation(_defaultLocalRotation);
}

// A missing preset gives null just as an index outside the list does, so callers must test the
// result.
const TowerData* CubeFacetPoint::SelectedTower() const { return _towersPreset ? _towersPreset->At(_towerIndex) : nullptr; }

std::string CubeFacetPoint::TowerName() const {
    const TowerData* kind = SelectedTower();
    return kind ? kind->Name : "#" + std::to_string(_towerIndex);
}

}  // namespace rollway
