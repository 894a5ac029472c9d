#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/tasks/TaskScheduler.h"

namespace platform {

class Component;
class Referenceable;
class Scene;
class SceneObject;
class Transform;
struct TemplateRef;

// The running engine: the active scene, the frame loop, life-cycle hooks, frame tasks and the
// engine services. There is one world at a time (World::Current()).
//
// One frame (Frame()):
//  1. a scene load requested during the previous frame: the old scene is disabled and destroyed,
//     the new one goes live;
//  2. time advances (frame time x time scale, capped);
//  3. input services;
//  4. OnFirstFrame of components that have not had it, in creation order;
//  5. fixed physics steps of 0.02 s from an accumulator: OnPhysicsStep, then the physics service
//     (poses, overlaps, trigger enters and exits);
//  6. OnFirstFrame of components made since step 4, then OnFrame, in creation order;
//  7. frame tasks whose wait is over;
//  8. tweens;
//  9. late work (cameras), then drawing;
// 10. frame tasks waiting for the end of the frame; objects destroyed this frame are freed.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The running world (there must be one).
  static World& Current();
  // The running world, or null.
  static World* CurrentOrNull();

  // Runs one frame of `seconds` real time.
  void Frame(float seconds);
  // Frames run so far.
  std::int64_t FrameIndex() const { return frameIndex_; }

  // The scene index used by LoadScene.
  SceneCatalog& Scenes() { return catalog_; }
  // The active scene (an empty one before the first load).
  Scene& ActiveScene() { return *scene_; }
  // Asks for a scene by name; it replaces the active scene at the start of the next frame.
  // A name the index does not list is refused with an error message (returns false).
  bool LoadScene(std::string_view name);
  // Loads now, outside the frame (start of a run, tests).
  bool LoadSceneNow(std::string_view name);
  bool HasPendingLoad() const { return !pendingScene_.empty(); }
  // Name of the active scene.
  const std::string& ActiveSceneName() const;

  // Makes a scene object in the active scene (under parent, if given).
  SceneObject* CreateObject(std::string_view name, Transform* parent = nullptr);
  // Destroys a scene object (with its subtree) or a component: it counts as absent at once, its
  // disable and destroy hooks run now, its memory is freed at the end of the frame.
  void Destroy(Referenceable* target);
  // Copies an object (a template's prototype or a live object) with its components and field
  // values into the active scene; references inside the copy point into the copy.
  SceneObject* Instantiate(const SceneObject& original, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);
  // The same, keeping the original's local pose, under parent.
  SceneObject* Instantiate(const SceneObject& original, Transform* parent = nullptr);
  SceneObject* Instantiate(const TemplateRef& templ, const Vec3& position, const Quat& rotation,
                           Transform* parent = nullptr);

  // Application notifications: pause (true) or resume (false), and quit (hooks, then teardown).
  void Pause(bool paused);
  void Quit();
  // Asks the runner to stop after this frame (a quit request from the game or the window).
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }

  // Frame tasks.
  TaskScheduler& Tasks() { return tasks_; }

  // The engine service of type T, made on first use and kept for the world's life.
  template <class T>
  T& GetSystem() {
    const std::size_t id = SystemId<T>();
    if (id >= systemsById_.size()) systemsById_.resize(id + 1, nullptr);
    if (!systemsById_[id]) {
      auto s = std::make_unique<T>();
      systemsById_[id] = s.get();
      systems_.push_back(std::move(s));
      systemsSorted_ = false;
    }
    return *static_cast<T*>(systemsById_[id]);
  }
  // The service of type T if it has been made, else null.
  template <class T>
  T* FindSystem() const {
    const std::size_t id = SystemId<T>();
    return id < systemsById_.size() ? static_cast<T*>(systemsById_[id]) : nullptr;
  }

  // Store of template prototypes (never live).
  Scene& TemplateStore() { return *templates_; }

  // Engine side: notifications from scene objects and components.
  void OnComponentAttached(Component* c);
  void OnActiveChanged(SceneObject& o, bool wasActiveInHierarchy);
  void OnEnabledChanged(Component& c);
  // Makes a scene that was built offline go live: hooks run object by object in hierarchy order.
  void GoLive(Scene& scene);
  // Runs create/enable hooks for a subtree that just became live and active.
  void ActivateSubtree(SceneObject& root);

 private:
  static std::size_t NextSystemId();
  template <class T>
  static std::size_t SystemId() {
    static const std::size_t id = NextSystemId();
    return id;
  }

  SceneObject* InstantiateImpl(const SceneObject& original, Transform* parent, bool worldPose, const Vec3& position,
                               const Quat& rotation);
  void EachSystem(void (FrameSystem::*hook)());
  void SortSystems();
  void SwitchScene();
  void TearDown(Scene& scene);
  void DeactivateSubtree(SceneObject& root);
  void CollectPreOrder(SceneObject& o, bool onlyActive);
  void RunCreateEnable(std::size_t from);
  // The component went live: first frame pending, or back on the lists of its hooks.
  void GoneLive(Component& c);
  void Enlist(Component& c);
  void RunFirstFrames();
  void RunFrame();
  void RunPhysics();
  void EndFrame();
  void DestroyObject(SceneObject& o);
  void DestroyComponent(Component& c, bool detachTasks);

  SceneCatalog catalog_;
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> templates_;
  std::string pendingScene_;
  TaskScheduler tasks_;
  std::vector<std::unique_ptr<FrameSystem>> systems_;
  std::vector<FrameSystem*> systemsById_;
  bool systemsSorted_ = true;  // systems_ in step order; a service made mid-step runs last once

  // Live components that have had their first frame and have the hook, in creation order.
  // Switched-off ones leave at the end of the frame and come back when they go live again.
  struct HookList {
    enum class Hook { Frame, PhysicsStep };
    explicit HookList(Hook h) : hook(h) {}

    // Counts a component that has the hook as it is attached (Forget when it is destroyed) and
    // keeps room for all of them, so that one going live in play allocates nothing.
    void Expect(Component& c);
    void Forget(Component& c);
    // Puts a live component that has the hook on the list (once).
    void Enlist(Component& c);
    // Drops the dead, the switched off and those that turned out not to have the hook.
    void Prune();
    // Calls the hook of every entry that is live now.
    void Run();
    bool& Wants(Component& c) const;
    bool& Listed(Component& c) const;

    Hook hook;
    std::vector<Component*> entries;
    std::size_t expected = 0;  // attached and not destroyed, with the hook
    std::size_t next = 0;      // while running: the entry being called
    std::size_t end = 0;       // while running: one past the last entry to call this time
    bool running = false;
  };

  std::vector<Component*> firstFramePending_;
  HookList frameList_{HookList::Hook::Frame};
  HookList physicsList_{HookList::Hook::PhysicsStep};
  std::vector<Component*> scratch_;
  std::size_t attached_ = 0;  // components attached and not destroyed (of the scenes and the templates)
  // Instantiate's lists, kept for the next copy.
  std::vector<std::pair<const Referenceable*, Referenceable*>> clonePairs_;
  std::vector<std::pair<const Component*, Component*>> cloneComponents_;
  std::vector<std::unique_ptr<SceneObject>> cloneStaged_;
  std::uint64_t nextSerial_ = 1;
  std::int64_t frameIndex_ = 0;
  float physicsAccumulator_ = 0;
  bool quitRequested_ = false;
  bool anyDead_ = false;
};

}  // namespace platform

namespace platform {
// Destroys a scene object or component of the running world (see World::Destroy).
inline void Destroy(Referenceable* target) { World::Current().Destroy(target); }
}  // namespace platform
