#include "game/core/LevelManager.h"

#include <algorithm>
#include <climits>
#include <string>

#include "game/core/SubtractiveRandom.h"
#include "game/progress/GameProgressManager.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"

namespace rollway {

void LevelManager::Awake() {
    Instance = this;
    // --level N on the command line is a test launch.
    if (int level = Application::TestLaunchLevel(); level > 0) _loadSpecificLevel = level;
}

void LevelManager::Start() {
    if (_loadSpecificLevel > 0) _currentTestLevel = _loadSpecificLevel;
    LoadLevel();
}

int LevelManager::CurrentLevel() const {
    if (_loadSpecificLevel >= 1) return _currentTestLevel;
    if (_levelNotStored > 0) return _levelNotStored;
    // A stored number below 1 (an edited or damaged store) would select the start-up
    // scene and load it over and over.
    if (Prefs::HasKey(SAVE_LEVEL_KEY)) return std::max(1, Prefs::GetInt(SAVE_LEVEL_KEY));
    return 1;
}

void LevelManager::LoadLevel() {
    if (_loadSpecificLevel < 0) {
        _levelNotStored = 0;
        Prefs::SetInt(SAVE_LEVEL_KEY, 1);
    }
    SceneManager::LoadScene(SelectLevel(CurrentLevel()));
}

void LevelManager::SaveProgress() {
    if (_loadSpecificLevel <= 0) {
        const int level = CurrentLevel();
        const int next = level == INT_MAX ? level : level + 1;
        // The level number and the reward live in two files. Storing the next level while
        // the reward is not on disk could lose the reward for good if the game were killed
        // now; playing on in memory only costs, at worst, a replay of this level.
        const GameProgressManager* progress = GameProgressManager::Instance.Get();
        if (progress && !progress->PlayerDataOnDisk()) {
            _levelNotStored = next;
            Log("The reward could not be saved, so level " + std::to_string(next) +
                " is kept in memory only until the next victory");
            return;
        }
        _levelNotStored = 0;
        Prefs::SetInt(SAVE_LEVEL_KEY, next);
    } else if (_currentTestLevel < INT_MAX) {
        ++_currentTestLevel;
    }
}

int LevelManager::SelectLevel(int levelNumber) const {
    return SelectLevel(levelNumber, SceneManager::SceneCount(), _nonRandomizableRange);
}

int LevelManager::SelectLevel(int levelNumber, int sceneCount, int nonRandomizableRange) {
    const int n = sceneCount;
    if (n < 2) {
        Log("The build needs a start-up scene and at least one level scene (" + std::to_string(n) + " scenes)");
        return 0;
    }
    levelNumber = std::max(1, levelNumber);
    if (levelNumber <= n - 1) return levelNumber;
    const int r = std::clamp(nonRandomizableRange, 0, n - 2);
    SubtractiveRandom random(levelNumber - n + 1);
    return random.Next(r + 1, n);
}

}  // namespace rollway
