#pragma once
// Turns the player's level number into a scene, loads it, and advances the number after a
// victory. Past the last level scene, level numbers map to a repeatable pseudo-random
// choice among the later scenes, so the game goes on without end.
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

class LevelManager : public Component {
    ROLLWAY_COMPONENT(LevelManager)
    static inline Ref<LevelManager> Instance;
    static constexpr const char* SAVE_LEVEL_KEY = "CurrentLevel";

    template <class V> void Reflect(V& v) {
        v("_loadSpecificLevel", _loadSpecificLevel);
        v("_nonRandomizableRange", _nonRandomizableRange);
    }

    // The level number in force: the test launch's own number, else the saved one (at
    // least 1), else 1.
    int CurrentLevel() const;
    void LoadLevel();
    // Advances the level number after a victory and stores it, but only once the player's
    // record (with the reward) is on disk; otherwise the advance holds in memory.
    void SaveProgress();
    // Scene index of a level number for this build.
    int SelectLevel(int levelNumber) const;
    static int SelectLevel(int levelNumber, int sceneCount, int nonRandomizableRange);

    void Awake() override;
    void Start() override;

    int _loadSpecificLevel = 0;     // > 0: test launch from this level; < 0: reset to 1 on every load
    int _nonRandomizableRange = 3;  // scenes after the start-up scene never drawn again
    int _currentTestLevel = 0;
    int _levelNotStored = 0;  // > 0: the level reached this run that could not be stored yet
};

}  // namespace rollway
