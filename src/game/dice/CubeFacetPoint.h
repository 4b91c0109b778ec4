#pragma once
// One face of a tower die: the tower kind it carries, shown by its renderer. It sits on
// the face of the die body, and the die's face-up kind is the facet point standing
// highest. Exchanging facets moves the points (with their renderers) between faces.
#include <string>

#include "game/dice/TowerData.h"
#include "platform/Math.h"
#include "platform/Rendering.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace rollway {

class CubeFacetPoint : public Component {
    ROLLWAY_COMPONENT(CubeFacetPoint)
    template <class V> void Reflect(V& v) {
        v("_towerIndex", _towerIndex);
        v("_meshRenderer", _meshRenderer);
        v("_towersPreset", _towersPreset);
        v("_changeName", _changeName);
    }

    // Shows the kind's facet look and, with _changeName, names the object after the kind.
    void Awake() override;

    // Captures the facet's place on the die and whether its kind is locked at the level.
    void Initialize(int levelNumber);
    // Back to the place captured by Initialize (undoes exchanges).
    void RestoreTransforms();

    // The kind on this facet; none when the index is outside the tower list.
    const TowerData* SelectedTower() const;
    int TowerIndex() const { return _towerIndex; }
    bool IsLocked() const { return _isLocked; }
    // The kind's name for log lines ("#<index>" for an index outside the list).
    std::string TowerName() const;

    int _towerIndex = 0;
    Ref<MeshRenderer> _meshRenderer;
    Asset<TowersDatasPreset> _towersPreset;
    bool _changeName = true;

private:
    bool _isLocked = true;
    Vector3 _defaultLocalPosition{};
    Quaternion _defaultLocalRotation{};
};

}  // namespace rollway
