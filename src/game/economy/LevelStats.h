#pragma once
// Sets the player's money, hit points and drawing budget when a level starts, from the
// saved record and the grades it holds (a new player gets the start money and grade 0).
// Buying grades is not offered here.
#include "game/economy/Grades.h"
#include "platform/Reflect.h"
#include "platform/Scene.h"

namespace rollway {

class LevelStats : public Component {
    ROLLWAY_COMPONENT(LevelStats)
    template <class V> void Reflect(V& v) {
        v("_health", _health);
        v("_pathLength", _pathLength);
        v("_towerDamage", _towerDamage);
    }

    void Start() override;
    void InitStats();

    // A ladder's Value at a saved grade, the grade clamped to the ladder (an edited file or
    // a shortened ladder must not stop the level); fallback without a ladder.
    static int GradeValue(const Asset<GradesPreset>& ladder, int grade, int fallback);

    Asset<GradesPreset> _health;
    Asset<GradesPreset> _pathLength;
    Asset<GradesPreset> _towerDamage;
};

}  // namespace rollway
