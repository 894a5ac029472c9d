#pragma once
#include <cstdint>

#include "platform/events/EventListeners.h"
#include "platform/scene/Referenceable.h"

namespace platform {

class SceneObject;
class Transform;
class Collider;
class FrameTask;
struct TypeInfo;

// A behaviour attached to a scene object. The world calls its hooks at fixed moments of the frame;
// each hook's contract is below. Hooks run only on the main thread.
class Component : public Referenceable {
 public:
  Component() = default;
  ~Component() override;

  // Once, when the object is first active in the hierarchy (at load, instantiation or first
  // activation). Siblings may not have run theirs yet: take references here, don't use them.
  virtual void OnCreate() {}
  // Each time the component becomes enabled and active in the hierarchy (after OnCreate).
  virtual void OnEnable() {}
  // Each time it stops being enabled and active in the hierarchy, and before destruction.
  virtual void OnDisable() {}
  // Once, before the first OnFrame, on the first frame the component is enabled and active.
  virtual void OnFirstFrame() {}
  // Every frame while enabled and active. (Components that don't override it cost nothing.)
  virtual void OnFrame();
  // Every fixed physics step while enabled and active, before overlaps are found.
  virtual void OnPhysicsStep();
  // A collider began overlapping a trigger of this object, or this object's trigger.
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  // That overlap ended.
  virtual void OnTriggerExit(Collider& other) { (void)other; }
  // When destroyed (only if OnCreate ran).
  virtual void OnDestroy() {}
  // The application lost (true) or regained (false) the foreground.
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  // The application is about to quit (before the scene is torn down).
  virtual void OnApplicationQuit() {}

  // The scene object the component is attached to.
  SceneObject& GetObject() const { return *object_; }
  // The object's transform.
  Transform& GetTransform() const;
  // The component's own flag.
  bool Enabled() const { return enabled_; }
  // Enables or disables; enable/disable hooks run as the effective state changes.
  void SetEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  // The registered type, or null for unregistered components.
  const TypeInfo* Type() const { return type_; }

  // Starts a frame task owned by this component and runs it to its first wait.
  void StartTask(FrameTask task);
  // Ends every frame task this component started.
  void StopAllTasks();

  // Listens to `event` with member function Method while enabled and active: connected after
  // each OnEnable, cut before each OnDisable and at destruction, skipped once the event is gone.
  // Declare once, in OnCreate (a repeated declaration is ignored).
  template <auto Method, class... Args>
  void ListenWhileEnabled(Event<Args...>& event) {
    using Self = typename MemberOf<decltype(Method)>::Class;
    listeners_.Add(event, Delegate<Args...>::template Bind<Method>(static_cast<Self*>(this)), life_.live);
  }

  // Listens to `event` from now until the component is destroyed, enabled or not.
  template <auto Method, class... Args>
  void ListenWhileAlive(Event<Args...>& event) {
    using Self = typename MemberOf<decltype(Method)>::Class;
    listeners_.Add(event, Delegate<Args...>::template Bind<Method>(static_cast<Self*>(this)), true, false);
  }

  // Shortcuts for lookups on the own object.
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;

  // Engine side state, read and written by the world.
  struct LifeState {
    bool created = false;  // OnCreate ran
    bool live = false;     // OnEnable ran without a matching OnDisable
    bool firstFrameDone = false;
    bool wantsFrame = true;  // cleared when OnFrame turns out not to be overridden
    bool wantsPhysics = true;
    bool inFrameList = false;
    bool inPhysicsList = false;
    bool pendingFirstFrame = false;
    bool destroying = false;
    std::uint64_t serial = 0;  // creation order
  };
  LifeState& Life_() { return life_; }
  const LifeState& Life_() const { return life_; }
  void Bind_(SceneObject* object, const TypeInfo* type) {
    object_ = object;
    if (type) type_ = type;
  }
  void SetType_(const TypeInfo* type) { type_ = type; }
  void MarkDestroyed_() { MarkDead(); }
  void SetEnabledRaw_(bool e) { enabled_ = e; }
  // The enable and disable hooks as the world runs them, with the declared listeners.
  void Enable_() {
    OnEnable();
    if (life_.live) listeners_.ConnectAll();
  }
  void Disable_() {
    listeners_.DisconnectAll();
    OnDisable();
  }

 private:
  template <class M>
  struct MemberOf;
  template <class C, class R, class... A>
  struct MemberOf<R (C::*)(A...)> {
    using Class = C;
  };

  EventListeners listeners_;
  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  LifeState life_;
};

}  // namespace platform

#include "platform/scene/SceneObject.h"

namespace platform {
template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
}  // namespace platform
