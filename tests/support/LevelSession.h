#pragma once
// A level scene loaded from the game's own data files and played headless, with every
// engine system installed as the program installs them and touches pushed through the
// input state (positions from world points through the level's camera).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/RunReportData.h"
#include "engine/ui/EventSystemDispatch.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/core/LevelManager.h"
#include "game/terrain/DrawStageButtons.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Rendering.h"
#include "support/TempDataFolder.h"

namespace rollway::testing_support {

class LevelSession : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr const char* kDiceRoot = "Level Dice";

    // Whether the level's tower dice take part. Tests that move the level past the dice
    // stage by hand (CallTowersSpawned) open it without them, so that no die lands later
    // and moves the stage a second time.
    enum class Dice { Thrown, Off };

    // Loads data/build.json and the scene; a failure fails the test (check HasFatalFailure).
    void OpenLevel(int sceneIndex, uint32_t seed, Dice dice = Dice::Thrown) {
        InstallGame(seed);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(world.LoadSceneNow(sceneIndex)) << loader.LastError();
        ASSERT_NE(Camera::Main(), nullptr) << "the level has no camera";
        // The dice set themselves up when they start, in the first frame: switched off
        // before it, they make no throwers and never hear the first tap.
        if (dice == Dice::Off) {
            SceneObject* diceRoot = RootNamed(kDiceRoot);
            ASSERT_NE(diceRoot, nullptr) << "the level has no \"" << kDiceRoot << "\" object";
            diceRoot->SetActive(false);
        }
        Frame(2);
    }
    // The program's start with `level` stored as the player's level: the start-up scene,
    // whose level manager and progress store are kept across loads, loads that level's
    // scene. (A level scene opened first would make its own progress store the one kept,
    // and its whole root with it.) A failure fails the test (check HasFatalFailure).
    void OpenStoredLevel(int level, uint32_t seed, Dice dice = Dice::Thrown) {
        InstallGame(seed);
        if (HasFatalFailure()) return;
        Prefs::SetInt(LevelManager::SAVE_LEVEL_KEY, level);
        ASSERT_TRUE(world.LoadSceneNow(0)) << loader.LastError();
        WaitForTheNextScene(world.ScenesLoaded().size(), dice);
    }
    // Frames until a scene is loaded after the first `loads` ones, then its first frames.
    void WaitForTheNextScene(size_t loads, Dice dice = Dice::Thrown) {
        for (int i = 0; i < 10 && world.ScenesLoaded().size() == loads; ++i) Frame();
        ASSERT_GT(world.ScenesLoaded().size(), loads) << "no scene was loaded";
        // Before the new scene's first frame, when the dice would set themselves up.
        if (dice == Dice::Off)
            if (SceneObject* diceRoot = RootNamed(kDiceRoot)) diceRoot->SetActive(false);
        Frame(2);
    }
    // Every engine system as the program installs them, the game's components and the
    // build's scenes, with no scene loaded yet.
    void InstallGame(uint32_t seed) {
        Random::Seed(seed);
        app::RunReportData::Instance().Reset();
        InstallPhysicsSystem(world);
        InstallNavigationSystem(world);
        app::RegisterEngineComponents();
        RegisterGameComponents();
        std::string error;
        ASSERT_TRUE(loader.LoadBuild("build.json", error)) << error;
        loader.Install();
        input::InputState::Current() = &input;
        world.Systems().input = [this] {
            input.BeginFrame();
            ui::DispatchPointerEvents();
        };
    }
    // The first tap starts the level and throws the dice; then frames run until every die
    // has landed and its tower stands (stage TowersSpawned), at most maxSeconds of game
    // time. Returns whether the stage was reached.
    bool TapAndWaitForTowers(float maxSeconds = 30.0f) {
        GameStatesManager* hub = GameStatesManager::Instance.Get();
        if (!hub) return false;
        Tap(Vector2{540.0f, 960.0f});
        const int maxFrames = static_cast<int>(maxSeconds / kFrame);
        for (int i = 0; i < maxFrames && hub->Stage() != LevelStages::TowersSpawned; ++i) Frame();
        return hub->Stage() == LevelStages::TowersSpawned;
    }
    // Carves the straight road down the middle of the board, from the entrance to the
    // destination, waits for the start-wave button to light up and presses it: the level
    // is then in Defense (check HasFatalFailure).
    void CarveMiddleRoadAndStartTheWave() {
        Stroke({4.5f, 0.0f, 16.6f}, {4.5f, 0.0f, -0.6f});
        auto* buttons = FindObjectOfType<DrawStageButtons>(true);
        ASSERT_TRUE(buttons && buttons->_startWaveButton && buttons->_startWaveButton->IsEnabled);
        Frame(40);
        Tap(buttons->_startWaveButton->GetComponent<RectTransform>()->ScreenRectangle().Center());
        ASSERT_EQ(GameStatesManager::Instance->Stage(), LevelStages::Defense);
    }
    // A copy of a template file from the game's data placed in the level (a failure to load
    // fails the test and places an empty object).
    SceneObject& PlaceTemplate(const std::string& file, const Vector3& at) {
        std::string error;
        SceneObject* tmpl = loader.LoadTemplate(file, error);
        EXPECT_NE(tmpl, nullptr) << error;
        return tmpl ? Instantiate(*tmpl, at, Quaternion::Identity()) : CreateObject("missing");
    }
    SceneObject* RootNamed(const std::string& name) {
        for (SceneObject* root : world.ActiveScene().Roots())
            if (root && root->Name() == name) return root;
        return nullptr;
    }
    void TearDown() override { input::InputState::Current() = nullptr; }

    void Frame(int count = 1) {
        for (int i = 0; i < count; ++i) world.Frame(kFrame);
    }
    Vector2 ScreenOf(Vector3 point) const {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(point);
        return {s.x, s.y};
    }
    void Touch(input::RawEvent::Kind kind, Vector2 screen) {
        input.Push({kind, 0, screen, KeyCode::Count});
        Frame();
    }
    void Tap(Vector2 screen) {
        Touch(input::RawEvent::Kind::FingerDown, screen);
        Touch(input::RawEvent::Kind::FingerUp, screen);
        Frame();
    }
    // One finger dragged in a straight line, a move every 0.3 world units.
    void Stroke(Vector3 from, Vector3 to) {
        Touch(input::RawEvent::Kind::FingerDown, ScreenOf(from));
        const int steps = static_cast<int>((to - from).Magnitude() / 0.3f) + 1;
        for (int i = 1; i <= steps; ++i)
            Touch(input::RawEvent::Kind::FingerMove,
                  ScreenOf(Vector3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps))));
        Touch(input::RawEvent::Kind::FingerUp, ScreenOf(to));
    }

    TempDataFolder folder;
    World world;
    data::SceneLoader loader{world};
    input::InputState input;
};

}  // namespace rollway::testing_support
