#pragma once
// The running world: every scene object, the scenes, the per-frame hook lists, the
// routine scheduler, time, and the frame loop that ties the backends together.
//
// Frame order:
//   1. input (touches, keys) and interface pointer events
//   2. fixed physics steps for the accumulated scaled time: FixedUpdate hooks, world
//      step, trigger/collision notifications, routines waiting for the physics step
//   3. Start of components not started yet, then Update hooks
//   4. routines waiting for a frame or for seconds
//   5. animation, 6. navigation agents, 7. LateUpdate hooks, 8. render
//   9. end of frame: pending destroys, then a pending scene load
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/RoutineScheduler.h"
#include "platform/Scene.h"

namespace rollway {

class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    int BuildIndex() const { return buildIndex_; }
    const std::string& Name() const { return name_; }
    const std::vector<SceneObject*>& Roots() const { return roots_; }
    std::vector<SceneObject*>& MutableRoots() { return roots_; }

private:
    int buildIndex_;
    std::string name_;
    std::vector<SceneObject*> roots_;
};

// A backend that takes part in the frame (physics, navigation, input, renderer...).
struct FrameSystems {
    std::function<void()> input;                 // step 1
    std::function<void(float)> physicsStep;      // step 2: one world step, then notifications
    std::function<void(float)> animation;        // step 5
    std::function<void(float)> navigation;       // step 6
    std::function<void()> render;                // step 8
    // Step 9, after the destroys and before a requested scene load replaces the active
    // scene: the last look at a level as it ended.
    std::function<void()> beforeSceneLoad;
    // Right after a scene load, in the same frame: work a new level needs before its first
    // frame of play (a renderer uploads the level's pictures here).
    std::function<void()> afterSceneLoad;
};

struct TimeState {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333333f;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;
    double realTime = 0.0;
    double fixedAccumulator = 0.0;
    int64_t frameCount = 0;
    int targetFrameRate = 0;
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world game code talks to. The newest live world is current.
    static World* Current();

    // ---- frame ----
    void Frame(float realDeltaTime);
    TimeState& Time() { return time_; }
    const TimeState& TimeConst() const { return time_; }
    FrameSystems& Systems() { return systems_; }
    detail::RoutineScheduler& Routines() { return routines_; }
    // Stepping by hand (a prediction) runs FixedUpdate-free world steps elsewhere; the
    // automatic steps of step 2 can be switched off meanwhile.
    void SetAutoPhysics(bool on) { autoPhysics_ = on; }
    bool AutoPhysics() const { return autoPhysics_; }

    // ---- objects ----
    SceneObject& CreateObject(const std::string& name, Transform* parent, Scene* scene = nullptr);
    // Builds an object that stays inert until ActivateTree (used while loading data).
    SceneObject& CreateDetachedObject(const std::string& name, Scene* scene);
    void ActivateTree(SceneObject& root);
    void SetParent(Transform& child, Transform* parent, bool worldPositionStays);
    void SetActive(SceneObject& o, bool active);
    void SetComponentEnabled(Component& c, bool enabled);
    Component& AddComponent(SceneObject& o, std::unique_ptr<Component> c);
    void RequestDestroy(SceneObject& o);
    void RequestDestroy(Component& c);
    void DontDestroyOnLoad(SceneObject& o);
    // Copies a subtree (see Instantiate in platform/Scene.h); activate=false leaves the
    // copy inert for the data loader.
    SceneObject& Clone(const SceneObject& original, Transform* parent, Scene* scene, bool activate);

    Scene& ActiveScene() { return *activeScene_; }
    Scene& PersistentScene() { return persistent_; }
    Scene& TemplateScene() { return templates_; }
    // Loaded scenes in search order: kept-across-loads first, then the active scene.
    void ForEachLoadedRoot(const std::function<void(SceneObject&)>& fn);
    size_t ObjectCount() const { return objects_.size(); }
    // Components on the Update / LateUpdate / FixedUpdate lists (0, 1, 2).
    size_t HookListSize(int list) const { return hooks_[list].items.size(); }

    // ---- scenes ----
    using SceneBuilder = std::function<bool(World&, int buildIndex, Scene& into)>;
    void SetBuild(int sceneCount, SceneBuilder builder);
    int SceneCount() const { return sceneCount_; }
    void RequestSceneLoad(int index);
    // Loads at once (start-up and tests); returns false when the builder failed.
    bool LoadSceneNow(int index);
    const std::vector<int>& ScenesLoaded() const { return scenesLoaded_; }
    // How long each of those loads took (unloading the scene before it included), in ms.
    const std::vector<double>& SceneLoadMs() const { return sceneLoadMs_; }
    bool LoadFailed() const { return loadFailed_; }

    // ---- steps of the frame, public for tests and tools ----
    void RunFixedSteps();
    void RunStartsAndUpdates();
    void RunLateUpdates();
    void EndOfFrame();
    void RunOnePhysicsStep();

private:
    friend class TemplateCopier;
    struct HookList {
        std::vector<Component*> items;
        bool dirty = false;
    };
    enum { kUpdateList = 0, kLateList = 1, kFixedList = 2 };

    void RefreshActive(SceneObject& o, bool parentActive);
    void GoLive(Component& c);
    void GoDormant(Component& c);
    void JoinHooks(Component& c);
    void LeaveHooks(Component& c);
    void RunHook(HookList& list, void (Component::*hook)());
    void Compact(HookList& list, int which);
    void DestroyNow(SceneObject& o);
    void DestroyComponentNow(Component& c);
    void DeleteObject(SceneObject& o);
    void RemoveRoot(SceneObject& o);
    void UnloadActiveScene();
    bool ParentActive(const SceneObject& o) const;

    void SweepDeletedObjects();

    std::vector<std::unique_ptr<SceneObject>> objects_;
    // Set when an object is deleted, so frames that destroy nothing skip walking objects_.
    bool deletedSinceSweep_ = false;
    std::unique_ptr<Scene> activeOwned_;
    Scene* activeScene_ = nullptr;
    Scene persistent_{-1, "DontDestroyOnLoad"};
    Scene templates_{-2, "Templates"};
    HookList hooks_[3];
    std::vector<Component*> pendingStart_;
    // The children each level of an activation walk goes through, one level after the
    // other; kept, so that switching pooled objects on and off takes no memory.
    std::vector<Transform*> activationWalk_;
    std::vector<SceneObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    detail::RoutineScheduler routines_;
    TimeState time_;
    FrameSystems systems_;
    bool autoPhysics_ = true;
    uint64_t nextCreationIndex_ = 1;
    int sceneCount_ = 0;
    SceneBuilder builder_;
    int pendingLoad_ = -1;
    bool loadFailed_ = false;
    std::vector<int> scenesLoaded_;
    std::vector<double> sceneLoadMs_;
    World* previous_ = nullptr;
};

}  // namespace rollway
