#pragma once
// First-play hints. A hint that wants the player's attention blocks path drawing.
// The hints themselves are still to come: for now the manager offers the calls towers
// make (the first skill hint, its completion, the later reminders), which show nothing.
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace rollway {

// A pointer shown next to a charged tower to remind the player of its skill.
class SkillHintPointer : public Component {
    ROLLWAY_COMPONENT(SkillHintPointer)
    virtual void Deactivate() { Object().SetActive(false); }
};

class TutorialsManager : public Component {
    ROLLWAY_COMPONENT(TutorialsManager)
    static inline Ref<TutorialsManager> Instance;
    static inline bool DrawingBlocked = false;

    template <class V> void Reflect(V& v) { v("CommonSkillHintDelay", CommonSkillHintDelay); }

    // A level never starts blocked by a hint of the level before.
    void Awake() override {
        Instance = this;
        DrawingBlocked = false;
    }

    // The first charged tower of the player's life: show how to fire a skill.
    virtual void ShowTowerSkillTutorial(const Vector3& towerPosition) { (void)towerPosition; }
    // The player fired a skill for the first time.
    virtual void CompleteTowerSkillTutorial() {}
    // The player opened the tower selector.
    virtual void CompleteTowerSwitchTutorial() {}
    // A reminder next to a charged tower, or none.
    virtual SkillHintPointer* GetSkillHint(const Vector3& towerPosition) {
        (void)towerPosition;
        return nullptr;
    }

    // Seconds a tower waits after charging before it asks for a reminder.
    float CommonSkillHintDelay = 2.0f;
};

}  // namespace rollway
