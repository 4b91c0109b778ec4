/*
 * Checks the order of the startup steps and which objects outlive a scene load. Phased components
 * append their name and step to the shared list g_steps, and StartAndAwakeQueue drives them: the
 * awake steps as soon as it is added, the start steps in the next frame. The queue must therefore
 * be created after the objects it is to serve.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/core/StartupOrder.h"

using namespace rollway;

namespace {

// Shared by every Phased object, so a test clears it before it records.
std::vector<std::string> g_steps;

class Phased : public CustomBehaviour {
public:
    ROLLWAY_COMPONENT(Phased)
    void EarlyAwake() override { g_steps.push_back(Name() + ".EarlyAwake"); }
    void LateAwake() override { g_steps.push_back(Name() + ".LateAwake"); }
    void EarlyStart() override { g_steps.push_back(Name() + ".EarlyStart"); }
    void LateStart() override { g_steps.push_back(Name() + ".LateStart"); }
};

TEST(StartupOrderTest, EveryEarlyStepRunsBeforeAnyLateStepInactiveIncluded) {
    g_steps.clear();
    World world;
    CreateObject("a").AddComponent<Phased>();
    SceneObject& b = CreateObject("b");
    // Switched off before the component is added, yet the queue must still find it.
    b.SetActive(false);
    b.AddComponent<Phased>();
    CreateObject("queue").AddComponent<StartAndAwakeQueue>();
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.EarlyAwake", "b.EarlyAwake", "a.LateAwake", "b.LateAwake"}));
    g_steps.clear();
    CreateObject("late").AddComponent<Phased>();  // made after the queue: not included
    world.Frame(0.01f);
    EXPECT_EQ(g_steps, (std::vector<std::string>{"a.EarlyStart", "b.EarlyStart", "a.LateStart", "b.LateStart"}));
}

TEST(StartupOrderTest, DontDestroySurvivesSceneLoads) {
    World world;
    // Fills the loaded scene with one object, so the root list shows both what was kept and what
    // is new.
    world.SetBuild(2, [](World& w, int, Scene&) {
        w.CreateObject("fresh", nullptr);
        return true;
    });
    CreateObject("keeper").AddComponent<DontDestroy>();
    CreateObject("doomed");
    // The load is only requested here and carried out during the frame below.
    world.RequestSceneLoad(1);
    world.Frame(0.01f);
    std::vector<std::string> names;
    world.ForEachLoadedRoot([&](SceneObject& o) { names.push_back(o.Name()); });
    EXPECT_EQ(names, (std::vector<std::string>{"keeper", "fresh"}));
    EXPECT_EQ(world.ScenesLoaded(), (std::vector<int>{1}));
}

}  // namespace
