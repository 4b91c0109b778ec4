/*
 * Picks the tower kind the player reaches next and shows its card, either behind a blocker with a
 * row of steps or unlocked with a caption. OnEnable drives it: it reads the current level, lets
 * NextUnlockAt decide and then switches on the matching objects. The row comes later, from a
 * routine that waits first, so the card and blocker show before the steps. Without a level manager
 * or tower list the panel is left alone.
 */
#include "game/ui/menus/TowerUnlockMenu.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "game/core/LevelManager.h"
#include "game/dice/TowerKindPictures.h"
#include "platform/Log.h"

namespace rollway {

void TowerUnlockMenu::Awake() {
    // The cards are made in code; they must exist before the panel draws.
    TowerKindPictures::EnsureRegistered();
    if (!_towersPreset) Log("TowerUnlockMenu on " + Object().Path() + " has no tower list; the panel stays as designed");
}

TowerUnlockMenu::NextUnlock TowerUnlockMenu::NextUnlockAt(const TowersDatasPreset& preset, int level) {
    NextUnlock result;
    const std::vector<TowerData>& kinds = preset.Towers;
    if (kinds.empty()) return result;
    // Kinds by unlock level; kinds that unlock together keep their list order.
    std::vector<int> order(kinds.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    // Only indices are sorted, so the preset stays untouched and towerIndex still points into its
    // own list.
    std::stable_sort(order.begin(), order.end(), [&kinds](int a, int b) {
        return kinds[static_cast<size_t>(a)].UnlockLevel < kinds[static_cast<size_t>(b)].UnlockLevel;
    });
    // Every kind is unlocked already.
    if (kinds[static_cast<size_t>(order.back())].UnlockLevel < level) return result;
    // Looks for the neighbouring unlock levels around the player's. With unlock levels 1, 1, 4, 6,
    // level 3 gives Steps for the third kind with 3 steps and 2 passed, and level 4 gives Unlocked
    // for that same kind.
    for (size_t i = 1; i < order.size(); ++i) {
        const int prev = kinds[static_cast<size_t>(order[i - 1])].UnlockLevel;
        const int next = kinds[static_cast<size_t>(order[i])].UnlockLevel;
        if (prev == next) continue;
        if (prev < level && level < next) {
            result.kind = NextUnlock::Kind::Steps;
            result.towerIndex = order[i];
            // In 64 bits: designer levels far apart must not overflow the differences.
            result.levelsToUnlock = static_cast<int>(std::min<long long>(static_cast<long long>(next) - prev, INT_MAX));
            result.passedLevels = static_cast<int>(std::min<long long>(static_cast<long long>(level) - prev, INT_MAX));
            return result;
        }
        if (level == next) {
            result.kind = NextUnlock::Kind::Unlocked;
            result.towerIndex = order[i];
            return result;
        }
    }
    // Reached when the level is not above the lowest unlock level, as no earlier unlock exists to
    // count steps from.
    return result;
}

void TowerUnlockMenu::OnEnable() {
    const LevelManager* levels = LevelManager::Instance.Get();
    if (!levels || !_towersPreset) return;
    const NextUnlock next = NextUnlockAt(*_towersPreset, levels->CurrentLevel());
    // For a Nothing result the index is still -1.
    const TowerData* kind = _towersPreset->At(next.towerIndex);
    if (!kind) return;
    ShowCard(*kind);
    if (next.kind == NextUnlock::Kind::Steps) {
        if (SceneObject* blocker = _towerCardBlocker.Get()) blocker->SetActive(true);
        StartRoutine(Showing(next.levelsToUnlock, next.passedLevels));
    } else {
        if (IdleScaler* scaler = _cardIdleScaler.Get()) scaler->SetEnabled(true);
        if (SceneObject* caption = _unlockText.Get()) caption->SetActive(true);
    }
}

void TowerUnlockMenu::ShowCard(const TowerData& kind) {
    if (Image* card = _towerCard.Get()) {
        card->SetPicture(kind.UnlockCard);
        card->Object().SetActive(true);
    }
}

Routine TowerUnlockMenu::Showing(int levelsToUnlock, int unlockedElements) {
    co_await WaitRealSeconds(_startFillingDelay);
    if (UnlockProgress* row = _unlockProgress.Get()) row->Initialize(levelsToUnlock, unlockedElements);
}

}  // namespace rollway
