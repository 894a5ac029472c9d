#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Referenceable.h"
#include "platform/scene/Transform.h"

namespace platform {

class Component;
class Scene;

// An object of the scene graph: a name, a tag, a layer (0-31), an active flag, its transform and
// its components. It is active in the hierarchy when it and all its parents are active.
class SceneObject : public Referenceable {
 public:
  explicit SceneObject(std::string name = "Object");
  ~SceneObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string_view name) { name_ = name; }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string_view tag) { tag_ = tag; }
  // True when the tag equals the text exactly.
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int Layer() const { return layer_; }
  // Sets the layer, clamped to 0..31.
  void SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  // The scene that holds the object (null for a template's prototype or a copy being built).
  Scene* GetScene() const { return scene_; }

  // The object's own flag.
  bool ActiveSelf() const { return activeSelf_; }
  // True when the object and all its parents are active.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  // Sets the own flag; components below run their create, enable or disable hooks as it changes.
  void SetActive(bool active);

  // Adds a component of type T; on a live active object its create and enable hooks run now.
  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto c = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = c.get();
    AttachComponent(std::move(c));
    return raw;
  }
  // Adds an already made component (the designer-file loader and copies use this).
  Component* AttachComponent(std::unique_ptr<Component> component);
  // Room for `n` components in all, for a maker that knows how many it will attach.
  void ReserveComponents(std::size_t n) { components_.reserve(n); }

  // First live component of type T (or derived from it) on this object.
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (T* t = Cast<T>(c.get())) return t;
    }
    return nullptr;
  }
  // Appends every live component of type T on this object (into any list of T*, pooled ones too).
  template <class T, class A>
  void GetComponents(std::vector<T*, A>& out) const {
    for (const auto& c : components_) {
      if (T* t = Cast<T>(c.get())) out.push_back(t);
    }
  }
  // First component of type T on this object or its active descendants, in hierarchy order
  // (depth-first pre-order). With includeInactive, inactive objects are searched too.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && scene_ && !activeInHierarchy_) return nullptr;
    return FindInChildren<T>(includeInactive);
  }
  // Appends every component of type T on this object and its active descendants, in hierarchy order.
  template <class T, class A>
  void GetComponentsInChildren(std::vector<T*, A>& out, bool includeInactive = false) const {
    if (!includeInactive && scene_ && !activeInHierarchy_) return;
    CollectInChildren(out, includeInactive);
  }
  // First component of type T on this object or its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent()) {
      if (T* c = t->GetObject().GetComponent<T>()) return c;
    }
    return nullptr;
  }
  // All components, destroyed ones included until the end of the frame.
  using ComponentList = PooledVector<std::unique_ptr<Component>>;
  const ComponentList& Components() const { return components_; }

  // Engine side: hooks after a parent change, and bookkeeping for scenes and the world.
  void OnParentChanged();
  void SetScene(Scene* scene) { scene_ = scene; }
  // Recomputes the active-in-hierarchy flags of this subtree from the parent's.
  void RefreshActiveInHierarchy();
  // Marks this object dead (destroy bookkeeping; hooks are the world's job).
  void MarkDestroyed() { MarkDead(); }
  // Frees the components destroyed during this frame.
  void FreeDeadComponents();

 private:
  friend class World;
  friend class Scene;
  template <class T>
  static T* Cast(Component* c);
  template <class T>
  T* FindInChildren(bool includeInactive) const {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children()) {
      const SceneObject& o = child->GetObject();
      if (!includeInactive && !o.activeSelf_) continue;
      if (T* t = o.FindInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T, class A>
  void CollectInChildren(std::vector<T*, A>& out, bool includeInactive) const {
    GetComponents(out);
    for (Transform* child : transform_.Children()) {
      const SceneObject& o = child->GetObject();
      if (includeInactive || o.activeSelf_) o.CollectInChildren(out, includeInactive);
    }
  }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool isRoot_ = false;  // in its scene's list of roots (kept by the scene)
  Scene* scene_ = nullptr;
  Transform transform_{*this};
  ComponentList components_;
};

}  // namespace platform

#include "platform/scene/CachedCast.h"
#include "platform/scene/Component.h"

namespace platform {
template <class T>
T* SceneObject::Cast(Component* c) {
  if (!c->IsAlive()) return nullptr;
  return CachedCast<T>(c);  // classes, base classes and interfaces alike
}
}  // namespace platform
