#pragma once
// The tower kinds of the game: what a kind builds, how its die facet, selector entry and
// unlock card look, and the first level at which it is available. A tower index is an
// index into the one shared list, so facets, selector entries and towers agree on kinds.
#include <string>
#include <vector>

#include "game/terrain/RendererMaterial.h"
#include "game/towers/Tower.h"
#include "platform/Ref.h"

namespace rollway {

// The game's kinds in list order: catapult, mortar, ballista, cannon, flamethrower, tesla.
// Counters by kind start at this size (a longer list grows them).
inline constexpr int kTowerKindCount = 6;

struct TowerData {
    std::string Name;
    Ref<Tower> TowerTemplate;
    RendererMaterial FacetMaterial;
    std::string SelectIcon;  // picture name
    std::string UnlockCard;  // picture name
    int UnlockLevel = 1;

    bool IsLockedAt(int levelNumber) const { return levelNumber < UnlockLevel; }

    template <class V> void Reflect(V& v) {
        v("Name", Name);
        v("TowerTemplate", TowerTemplate);
        v("FacetMaterial", FacetMaterial);
        v("SelectIcon", SelectIcon);
        v("UnlockCard", UnlockCard);
        v("UnlockLevel", UnlockLevel);
    }
};

struct TowersDatasPreset {
    std::vector<TowerData> Towers;

    // The kind at a tower index, or none for an index outside the list.
    const TowerData* At(int index) const {
        if (index < 0 || index >= static_cast<int>(Towers.size())) return nullptr;
        return &Towers[static_cast<size_t>(index)];
    }

    template <class V> void Reflect(V& v) { v("Towers", Towers); }
};

}  // namespace rollway
