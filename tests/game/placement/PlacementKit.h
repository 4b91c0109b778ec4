/*
 * Gives placement tests a fixture that assembles a level, drives it with finger events and reads
 * the outcome. SetUp builds the world and runs one frame; Level then sets the menu's level number
 * and moves the stage machine on, and Build places towers directly through the spawner. The touch
 * helpers queue a raw event and run a frame, so its effects can be read as soon as they return.
 * The current input, layer table, time scale, safe area and haptics record are global, and so are
 * reset in SetUp or TearDown.
 */
#pragma once
// A small level built in code around the real tower interface (the selector menu and the
// reroll button, instanced from their template): stage machine, time scale, haptics,
// money and progress, a camera as in the levels, physics with the game's layers, the
// towers spawner and the tap catcher. Frames run like the program's: input, pointer
// events, then the world's frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/EngineComponents.h"
#include "engine/data/JsonFields.h"
#include "engine/data/SceneLoader.h"
#include "engine/input/InputState.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/World.h"
#include "engine/services/RunReportData.h"
#include "engine/ui/EventSystemDispatch.h"
#include "engine/ui/ScreenSettings.h"
#include "game/GameComponents.h"
#include "game/core/GameStatesManager.h"
#include "game/core/TimescaleManager.h"
#include "game/dice/TowerClickCatcher.h"
#include "game/dice/TowerSelector.h"
#include "game/dice/TowerSelectorElement.h"
#include "game/dice/TowersRerollButton.h"
#include "game/dice/TowersSpawner.h"
#include "game/economy/PlayerMoney.h"
#include "game/progress/GameProgressManager.h"
#include "game/services/HapticManager.h"
#include "platform/Haptics.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Time.h"
#include "support/TempDataFolder.h"

namespace rollway::placementkit {

inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr const char* kTowerUi = "templates/level_tower_ui.template.json";
// Both paths start below the root of the interface template and are handed to Find as they are, so
// renaming an object in the template breaks SetUp.
inline constexpr const char* kSelectorPath = "Tower Interface/Safe Area/Tower Selector";
inline constexpr const char* kRerollPath = "Tower Interface/Safe Area/Reroll";

// Kind indices of the shared tower list.
enum Kind { kCatapult = 0, kMortar = 1, kBallista = 2, kCannon = 3, kFlamethrower = 4, kTesla = 5 };

class PlacementWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The report and the haptics record outlive a test, so they are emptied here for counts to
        // start from zero.
        app::RunReportData::Instance().Reset();
        Haptics::Reset();
        // Component types must be registered before a template is loaded, since the loader creates
        // components from the names in the data.
        app::RegisterEngineComponents();
        RegisterGameComponents();
        std::string error;
        ASSERT_TRUE(loader.LoadBuild("build.json", error)) << error;  // the layers with it
        InstallPhysicsSystem(world);
        loader.Install();
        // The engine reads input through this global pointer, which now points at a member of the
        // fixture. TearDown has to clear it before that member is destroyed.
        input::InputState::Current() = &input;
        // Finger positions in the tests are pixels of this portrait screen, so it is set before
        // the interface is created.
        input.SetScreenSize(1080, 1920);

        SceneObject& camera = CreateObject("Main Camera");
        camera.GetTransform().SetPosition({4.5f, 15.5f, -5.0f});
        camera.GetTransform().SetEulerAngles({58, 0, 0});
        camera.AddComponent<Camera>()._fieldOfView = 55;

        SceneObject& managers = CreateObject("Managers");
        hub = &managers.AddComponent<GameStatesManager>();
        timescale = &managers.AddComponent<TimescaleManager>();
        managers.AddComponent<HapticManager>();
        managers.AddComponent<GameProgressManager>();
        money = &managers.AddComponent<PlayerMoney>();

        SceneObject& towers = CreateObject("Level Towers");
        spawner = &CreateObject("Towers Spawner", &towers.GetTransform()).AddComponent<TowersSpawner>();
        pedestalsParent = &CreateObject("Pedestals", &towers.GetTransform());
        spawner->_pedestalsParent = pedestalsParent;
        spawner->_pedestalTemplate = &MakePedestalTemplate();
        catcher = &CreateObject("Tower Click Catcher", &towers.GetTransform()).AddComponent<TowerClickCatcher>();
        // The mask is looked up by layer name and therefore needs the layer table that LoadBuild
        // brought in above.
        catcher->_towerClickLayer = Layers::Mask({"TowerClick"});

        SceneObject* uiTemplate = loader.LoadTemplate(kTowerUi, error);
        ASSERT_NE(uiTemplate, nullptr) << error;
        // The tests work on a copy; the loaded template itself stays out of play.
        ui = &Instantiate(*uiTemplate);
        selector = ui->GetTransform().Find(kSelectorPath)->Object().GetComponent<TowerSelector>();
        reroll = ui->GetTransform().Find(kRerollPath)->Object().GetComponent<TowersRerollButton>();
        ASSERT_NE(selector, nullptr);
        ASSERT_NE(reroll, nullptr);
        // One entry for each value of Kind, which is what lets Entry index the list by kind.
        ASSERT_EQ(selector->Elements().size(), 6u);
        // Build takes its tower data from the same list that the menu entries use, so the two
        // cannot disagree about a kind.
        preset = selector->Elements()[0]->_towersPreset.Get();
        ASSERT_NE(preset, nullptr);
        money->InitValue(1000);
        Frame();  // every Start
    }
    void TearDown() override {
        // The input member dies with the fixture, and a pointer left here would dangle into the
        // next test.
        input::InputState::Current() = nullptr;
        ui::ClearSafeArea();
        // An empty table, so that the layers of this build do not leak into tests that load none.
        data::LayerTable::InForce() = data::LayerTable{};
        Time::SetTimeScale(1.0f);
    }

    // A pedestal whose top stands 0.75 above its foot, drawn in a colour of its own.
    TowerPedestal& MakePedestalTemplate() {
        // Created in the template scene, so it is there to be copied and is not itself a pedestal
        // of the level. The world owns it.
        SceneObject& o = world.CreateObject("Pedestal", nullptr, &world.TemplateScene());
        TowerPedestal& pedestal = o.AddComponent<TowerPedestal>();
        SceneObject& body = world.CreateObject("Body", &o.GetTransform(), &world.TemplateScene());
        body.AddComponent<MeshFilter>()._shape = "cube";
        MeshRenderer& renderer = body.AddComponent<MeshRenderer>();
        renderer._color = kPedestalColor;
        SceneObject& top = world.CreateObject("Top Point", &o.GetTransform(), &world.TemplateScene());
        top.GetTransform().SetLocalPosition({0, 0.75f, 0});
        pedestal.TopPoint = &top;
        pedestal._renderer = &renderer;
        return pedestal;
    }

    // The level's towers are in place: the stage machine says so.
    void Level(int levelNumber) {
        // The menu learns its level before the stage changes, so it is ready when the hub
        // announces the towers.
        selector->Initialize(levelNumber);
        hub->CallTowersSpawned();
        Frame();
    }
    Tower* Build(const Vector3& spot, int kind) {
        // The kind serves twice, as the position in the shared list and as the index the tower
        // keeps.
        return spawner->SpawnTower(spot, *preset->At(kind), kind, true);
    }

    void Frame() {
        input.BeginFrame();
        ui::DispatchPointerEvents();
        world.Frame(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    // Rounds to the nearest frame. Half a second is 30 frames; plain truncation could give 29 when
    // the division lands just under.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    void Down(Vector2 p) {
        input.Push({input::RawEvent::Kind::FingerDown, 0, p});
        Frame();
    }
    void Move(Vector2 p) {
        input.Push({input::RawEvent::Kind::FingerMove, 0, p});
        Frame();
    }
    void Up(Vector2 p) {
        input.Push({input::RawEvent::Kind::FingerUp, 0, p});
        Frame();
    }
    // Press and release fall in two separate frames, so a tap always costs two frames of game
    // time.
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    // Where a tap lands on the tower's tap box (its middle, above its foot).
    Vector2 ScreenOf(const Tower& tower) const {
        const Vector3 s = Camera::Main()->WorldToScreenPoint(tower.GetTransform().Position() + Vector3{0, 0.8f, 0});
        // The projected depth is dropped; a finger position needs just the two screen coordinates.
        return {s.x, s.y};
    }
    // Interface elements already have a rectangle in screen pixels, so unlike a tower they need no
    // camera.
    static Vector2 ScreenOf(const Component& element) {
        return element.GetComponent<RectTransform>()->ScreenRectangle().Center();
    }
    TowerSelectorElement& Entry(int kind) { return *selector->Elements()[static_cast<size_t>(kind)].Get(); }
    static float EntryScale(const TowerSelectorElement& e) { return e.GetTransform().LocalScale().x; }
    // Counts the presets named Selection played since SetUp, whichever object asked for them.
    int SelectorHaptics() const {
        int n = 0;
        for (const HapticPreset& p : Haptics::PlayedPresets()) n += p.name == "Selection";
        return n;
    }
    // A Ref turns false once its object is destroyed, so this can be lower than the size of the
    // spawner's list.
    size_t LiveTowers() const {
        size_t n = 0;
        for (const Ref<Tower>& t : spawner->Towers()) n += static_cast<bool>(t);
        return n;
    }
    size_t LivePedestals() const {
        size_t n = 0;
        for (const Ref<TowerPedestal>& p : spawner->Pedestals()) n += static_cast<bool>(p);
        return n;
    }
    // Holds the menu's opening and closing animations to their end.
    void Settle() { Seconds(0.5f); }

    static constexpr Color kPedestalColor{0.2f, 0.3f, 0.4f, 1.0f};

    testing_support::TempDataFolder folder;
    // The loader holds a reference to the world and is declared after it. Members are destroyed in
    // reverse order, so the loader goes first.
    World world;
    data::SceneLoader loader{world};
    input::InputState input;
    // The pointers from here down own nothing; the world owns the objects, and SetUp fills the
    // pointers in.
    GameStatesManager* hub = nullptr;
    TimescaleManager* timescale = nullptr;
    PlayerMoney* money = nullptr;
    TowersSpawner* spawner = nullptr;
    SceneObject* pedestalsParent = nullptr;
    TowerClickCatcher* catcher = nullptr;
    SceneObject* ui = nullptr;
    TowerSelector* selector = nullptr;
    TowersRerollButton* reroll = nullptr;
    const TowersDatasPreset* preset = nullptr;
};

}  // namespace rollway::placementkit
