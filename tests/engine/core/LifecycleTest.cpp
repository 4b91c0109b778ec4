/*
 * Pins the order in which a World calls component hooks across frames, creation, destruction and
 * activation, then transform composition and component search. Recorder components append each
 * hook call to one shared log, and a test clears that log between steps so that each comparison
 * covers only what the last step caused. Frame lengths matter: physics steps fall due per 0.02 s
 * of accumulated time, so shorter frames keep FixedUpdate out of the log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"

using namespace rollway;

namespace {

std::vector<std::string> g_log;
// SetUp does not reset this, so a test that changes it must put "r" back or later tests would log
// under the wrong tag.
std::string g_nextTag = "r";  // Awake runs inside AddComponent, so the tag comes from here

// Logs each hook as "tag.Hook". The tests compare the whole log, so a surplus or misplaced call
// fails them just as a missing one does.
class Recorder : public Component {
public:
    ROLLWAY_COMPONENT(Recorder)
    std::string tag = g_nextTag;
    void Awake() override { g_log.push_back(tag + ".Awake"); }
    void OnEnable() override { g_log.push_back(tag + ".OnEnable"); }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void FixedUpdate() override { g_log.push_back(tag + ".FixedUpdate"); }
    void Update() override { g_log.push_back(tag + ".Update"); }
    void LateUpdate() override { g_log.push_back(tag + ".LateUpdate"); }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

// Creates another object from its Update.
class Spawner : public Component {
public:
    ROLLWAY_COMPONENT(Spawner)
    bool spawned = false;
    // The flag limits this to one child. The tag has to be set before AddComponent, because the
    // recorder copies it while being constructed.
    void Update() override {
        if (spawned) return;
        spawned = true;
        g_log.push_back("spawned");
        g_nextTag = "new";
        CreateObject("child").AddComponent<Recorder>();
        g_nextTag = "r";
    }
};

class Quiet : public Component {
public:
    ROLLWAY_COMPONENT(Quiet)
    void Start() override {}
};

class LifecycleTest : public ::testing::Test {
protected:
    // The log is global and outlives each test, whereas the fixture and its world are made anew.
    void SetUp() override { g_log.clear(); }
    World world;
};

TEST_F(LifecycleTest, HooksRunInFrameOrderWithStartBeforeFirstUpdate) {
    SceneObject& o = CreateObject("a");
    o.AddComponent<Recorder>();
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    world.Frame(0.02f);  // one physics step at the default 0.02 s, before Start
    // The step found a component not yet started, so no FixedUpdate was logged. The second frame,
    // just as long, has Start behind it and does log one.
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    g_log.clear();
    world.Frame(0.02f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.FixedUpdate", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    CreateObject("spawner").AddComponent<Spawner>();
    world.Frame(0.01f);
    // Created mid-frame: woken at once, but no Update in the frame it was made.
    EXPECT_EQ(g_log, (std::vector<std::string>{"spawned", "new.Awake", "new.OnEnable"}));
    g_log.clear();
    // The two frames add up to 0.02 s, so a step falls due here too, but it comes before Start and
    // new.FixedUpdate stays absent.
    world.Frame(0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"new.Start", "new.Update", "new.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    SceneObject& o = CreateObject("a");
    Ref<Recorder> ref = &o.AddComponent<Recorder>();
    Ref<SceneObject> objRef = &o;
    // Gets Start out of the way, so the log below holds only what follows Destroy. Both frames
    // together last 0.01 s, too short for a physics step.
    world.Frame(0.005f);
    g_log.clear();
    Destroy(o);
    EXPECT_TRUE(ref);  // still readable until the frame ends
    world.Frame(0.005f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objRef);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));

    // Nothing pointed at this one before it went (its object keeps it): a handle first
    // taken afterwards reads empty too.
    SceneObject& keeper = CreateObject("keeper");
    Recorder& gone = keeper.AddComponent<Recorder>();
    Destroy(gone);
    world.Frame(0.005f);
    EXPECT_FALSE(Ref<Recorder>(&gone));
}

TEST_F(LifecycleTest, InactiveObjectWakesAtFirstActivationAndDeactivationDisables) {
    SceneObject& parent = CreateObject("parent");
    parent.SetActive(false);
    SceneObject& child = CreateObject("child", &parent.GetTransform());
    // Under an inactive parent even Awake is held back, not just OnEnable. The child's own flag
    // stays true; only its state in the hierarchy is false.
    child.AddComponent<Recorder>();
    EXPECT_TRUE(g_log.empty());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    parent.SetActive(true);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_log.clear();
    parent.SetActive(false);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnDisable"}));
    g_log.clear();
    world.Frame(0.01f);
    EXPECT_TRUE(g_log.empty());
}

TEST_F(LifecycleTest, OnlyOverridersSitOnHookLists) {
    CreateObject("a").AddComponent<Recorder>();
    CreateObject("b").AddComponent<Quiet>();
    world.Frame(0.01f);
    // Two components exist but each list holds one: Recorder overrides the per-frame hooks, Quiet
    // only Start.
    EXPECT_EQ(world.HookListSize(0), 1u);
    EXPECT_EQ(world.HookListSize(1), 1u);
    EXPECT_EQ(world.HookListSize(2), 1u);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdatesAndStartWaitsForEnable) {
    SceneObject& o = CreateObject("a");
    Recorder& r = o.AddComponent<Recorder>();
    // Disabled before any frame has run, so Start is still owed. Enabling later logs OnEnable
    // again but not Awake, which has already happened.
    r.SetEnabled(false);
    g_log.clear();
    world.Frame(0.01f);
    EXPECT_TRUE(g_log.empty());
    r.SetEnabled(true);
    world.Frame(0.01f);
    EXPECT_EQ(g_log, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, TransformsComposeThroughParents) {
    SceneObject& parent = CreateObject("p");
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    SceneObject& child = CreateObject("c", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 1});
    Vector3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);  // +z turned by 90° about y points along +x
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // Passing true keeps the world position: the local x becomes 2, where the local position under
    // the parent was (0, 0, 1).
    child.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(LifecycleTest, FindsComponentsInHierarchyOrderWithOptionalInactive) {
    SceneObject& a = CreateObject("a");
    g_nextTag = "a";
    a.AddComponent<Recorder>();
    SceneObject& b = CreateObject("b", &a.GetTransform());
    g_nextTag = "b";
    b.AddComponent<Recorder>();
    b.SetActive(false);
    SceneObject& c = CreateObject("c");
    g_nextTag = "c";
    c.AddComponent<Recorder>();
    g_nextTag = "r";
    auto active = FindObjectsOfType<Recorder>();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0]->tag, "a");
    EXPECT_EQ(active[1]->tag, "c");
    // Passing true includes inactive objects, so b now appears, between its parent a and the next
    // root c.
    auto all = FindObjectsOfType<Recorder>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1]->tag, "b");
}

}  // namespace
