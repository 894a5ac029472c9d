/*
 * Caches whether an object is active in its hierarchy and owns its components. A flag change or a
 * new parent refreshes the whole subtree first; the world is then told once, for the top object,
 * if its effective state flipped in a live scene. Dead components stay in the list until
 * FreeDeadComponents erases them.
 */
#include "platform/scene/SceneObject.h"

#include <algorithm>

#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

namespace platform {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
  // Components go before the transform they point at.
  components_.clear();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Read before the refresh overwrites it. Under an inactive parent it is false before and after,
  // so the world hears nothing.
  const bool was = activeInHierarchy_;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (scene_ && scene_->IsLive() && was != activeInHierarchy_ && IsAlive()) {
    World::Current().OnActiveChanged(*this, was);
  }
}

void SceneObject::RefreshActiveInHierarchy() {
  const Transform* p = transform_.Parent();
  // Trusts the parent's cached flag, so parents must be refreshed before their children.
  activeInHierarchy_ = activeSelf_ && (!p || p->GetObject().activeInHierarchy_);
  for (Transform* c : transform_.Children()) c->GetObject().RefreshActiveInHierarchy();
}

void SceneObject::OnParentChanged() {
  const bool was = activeInHierarchy_;
  RefreshActiveInHierarchy();
  if (scene_ && scene_->IsLive() && was != activeInHierarchy_ && IsAlive()) {
    World::Current().OnActiveChanged(*this, was);
  }
}

Component* SceneObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->Bind_(this, nullptr);
  components_.push_back(std::move(component));
  if (World* w = World::CurrentOrNull()) w->OnComponentAttached(raw);
  return raw;
}

void SceneObject::FreeDeadComponents() {
  if (std::none_of(components_.begin(), components_.end(), [](const auto& c) { return !c->IsAlive(); })) return;
  components_.erase(std::remove_if(components_.begin(), components_.end(), [](const auto& c) { return !c->IsAlive(); }),
                    components_.end());
}

}  // namespace platform
