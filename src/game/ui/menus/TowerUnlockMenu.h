#pragma once
// The victory menu's tower-unlock panel. When it comes in (after the victory has advanced
// the level number) it shows how far the player is on the way to the next tower kind: a
// row of steps and that kind's card behind a blocker; on the level at which a kind
// unlocks, that kind's card breathes with a caption. Once every kind is unlocked the panel
// stays as designed. All waits are in real time, so it also plays while paused.
#include "game/dice/TowerData.h"
#include "game/ui/menus/UnlockProgress.h"
#include "game/ui/presentation/IdleScaler.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"

namespace rollway {

class TowerUnlockMenu : public Component {
    ROLLWAY_COMPONENT(TowerUnlockMenu)
    template <class V> void Reflect(V& v) {
        v("_towerCard", _towerCard);
        v("_cardIdleScaler", _cardIdleScaler);
        v("_unlockText", _unlockText);
        v("_towerCardBlocker", _towerCardBlocker);
        v("_towersPreset", _towersPreset);
        v("_unlockProgress", _unlockProgress);
        v("_startFillingDelay", _startFillingDelay);
    }

    void Awake() override;
    void OnEnable() override;

    // What the panel shows at a level number (levels as the victory leaves them).
    struct NextUnlock {
        enum class Kind { Nothing, Steps, Unlocked } kind = Kind::Nothing;
        int towerIndex = -1;     // the kind whose card shows
        int levelsToUnlock = 0;  // steps in the row
        int passedLevels = 0;    // steps marked as passed
    };
    static NextUnlock NextUnlockAt(const TowersDatasPreset& preset, int level);

    Ref<Image> _towerCard;
    Ref<IdleScaler> _cardIdleScaler;
    Ref<SceneObject> _unlockText;
    Ref<SceneObject> _towerCardBlocker;
    Asset<TowersDatasPreset> _towersPreset;
    Ref<UnlockProgress> _unlockProgress;
    float _startFillingDelay = 1.0f;  // real seconds before the row is built

private:
    Routine Showing(int levelsToUnlock, int unlockedElements);
    void ShowCard(const TowerData& kind);
};

}  // namespace rollway
