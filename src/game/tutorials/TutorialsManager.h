#pragma once
// The first-time player's hints: a tapping hand before the first throw, a title and a
// drawing animation until the first road is drawn, a pointer at the first charged tower
// until a skill is fired, and a pointer at a tower, blocking drawing, until the tower
// selector is first opened in a level that offers a choice. Each hint passed is stored
// in the tutorial record and not shown again; a failed drawing is explained every time.
#include <optional>
#include <string>

#include "game/core/CustomCoroutine.h"
#include "game/dice/TowerData.h"
#include "game/progress/JsonPlayerData.h"
#include "game/tutorials/SkillHintPointer.h"
#include "game/tutorials/TowerClickTutorial.h"
#include "game/tutorials/TutorialShowingWithDisappear.h"
#include "game/ui/presentation/AppearController.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"
#include "platform/UI.h"

namespace rollway {

class TowersSpawner;

class TutorialsManager : public Component {
    ROLLWAY_COMPONENT(TutorialsManager)
    static inline Ref<TutorialsManager> Instance;
    // While set, the player cannot draw the road.
    static inline bool DrawingBlocked = false;

    template <class V> void Reflect(V& v) {
        v("_titleAppearer", _titleAppearer);
        v("_titleDisappearer", _titleDisappearer);
        v("_titleText", _titleText);
        v("_firstTapTitleAppearer", _firstTapTitleAppearer);
        v("_firstTapTutorial", _firstTapTutorial);
        v("_1LevelPosition", _1LevelPosition);
        v("_firstDrawAnimationAppearer", _firstDrawAnimationAppearer);
        v("_firstDrawHint", _firstDrawHint);
        v("_drawFailedMessageShowingDuration", _drawFailedMessageShowingDuration);
        v("_failedDrawHint", _failedDrawHint);
        v("_towerSkillTutorial", _towerSkillTutorial);
        v("_commonSkillHintDelay", _commonSkillHintDelay);
        v("_towerSkillHint", _towerSkillHint);
        v("_towersData", _towersData);
        v("_towerSwitchTutorial", _towerSwitchTutorial);
        v("_towerSwitchHint", _towerSwitchHint);
    }

    TutorialsManager();
    void Awake() override;
    void Start() override;
    void OnDisable() override;

    // A drawing touch that carved something has ended.
    virtual void CompleteFirstDrawTutorial();
    // The tower selector has opened.
    virtual void CompleteTowerSwitchTutorial();
    // A tower's skill is charged and no skill has ever been fired: point at it (once a level).
    virtual void ShowTowerSkillTutorial(const Vector3& towerPosition);
    // A skill has been fired while the first skill was still to come.
    virtual void CompleteTowerSkillTutorial();
    // A reminder pointer at a charged tower, for players who know skills already.
    virtual SkillHintPointer* GetSkillHint(const Vector3& towerPosition);

    // Seconds (game time) a charged tower waits before it asks for a reminder.
    float CommonSkillHintDelay() const { return _commonSkillHintDelay; }
    // This level's copy of the tutorial record.
    const JsonTutorialData& TutorialData() const { return _tutorialData; }
    bool TowerSwitchTutorialActivated() const { return _firstTowerSwitchTutorialActivated; }
    bool TowerSkillTutorialActivated() const { return _firstTowerSkillTutorialActivated; }

    Ref<AppearController> _titleAppearer;
    Ref<AppearController> _titleDisappearer;
    Ref<Text> _titleText;
    Ref<AppearController> _firstTapTitleAppearer;
    Ref<TutorialShowingWithDisappear> _firstTapTutorial;
    Vector2 _1LevelPosition{};
    Ref<AppearController> _firstDrawAnimationAppearer;
    std::string _firstDrawHint;
    float _drawFailedMessageShowingDuration = 3.0f;
    std::string _failedDrawHint;
    Ref<TowerClickTutorial> _towerSkillTutorial;
    float _commonSkillHintDelay = 3.0f;
    std::string _towerSkillHint;
    Asset<TowersDatasPreset> _towersData;
    Ref<TowerClickTutorial> _towerSwitchTutorial;
    std::string _towerSwitchHint;

private:
    void OnTowersRollingStarted();
    void OnTowersSpawned();
    void OnBeginDrawPath();
    void OnTowersReroll();
    void OnPathDrawingFailed();
    // Whether the level opens kinds beyond the first tier, so a switch offers a choice.
    bool SecondTierOfKindsOpen(int levelNumber) const;
    void ShowTitle(const std::string& text);
    void HideTitle();
    // Copies the working record into the store and writes it.
    void StoreProgress();
    Routine ShowingFailedDrawMessage();

    Ref<TowersSpawner> _towersSpawner;
    JsonTutorialData _tutorialData;
    std::optional<CustomCoroutine<>> _showingFailedDrawMessage;
    bool _firstTowerSwitchTutorialActivated = false;
    bool _firstTowerSkillTutorialActivated = false;

    ScopedConnection _towersRollingStarted;
    ScopedConnection _towersSpawned;
    ScopedConnection _beginDrawPath;
    ScopedConnection _towersReroll;
    ScopedConnection _pathDrawingFailed;
};

}  // namespace rollway
