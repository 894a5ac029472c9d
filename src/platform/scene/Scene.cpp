#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"

namespace platform {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
  // Children first would be nicer, but hooks never run here: the world tears scenes down before.
  for (auto& o : objects_) o->SetScene(nullptr);
  objects_.clear();
}

SceneObject* Scene::CreateObject(std::string_view name, Transform* parent) {
  auto obj = std::make_unique<SceneObject>(std::string(name));
  SceneObject* raw = obj.get();
  raw->SetScene(this);
  objects_.push_back(std::move(obj));
  RoomForRoots();
  if (parent) {
    raw->GetTransform().SetParent(parent, false);
  } else {
    roots_.push_back(raw);
    raw->isRoot_ = true;
  }
  raw->RefreshActiveInHierarchy();
  return raw;
}

SceneObject* Scene::Adopt(std::unique_ptr<SceneObject> object) {
  SceneObject* raw = object.get();
  raw->SetScene(this);
  objects_.push_back(std::move(object));
  RoomForRoots();
  if (!raw->GetTransform().Parent()) AddRoot(raw);
  return raw;
}

void Scene::RoomForRoots() {
  // Any object may become a root (a brick thrown to the bridge leaves its parent): room for all of
  // them as they come, so that re-parenting in play allocates nothing.
  if (roots_.capacity() < objects_.capacity()) roots_.reserve(objects_.capacity());
}

// Each object knows whether it is a root, so that an object made under its parent (nearly every
// object of a level) is not looked for among the roots.
void Scene::AddRoot(SceneObject* o) {
  if (o->isRoot_) return;
  roots_.push_back(o);
  o->isRoot_ = true;
}

void Scene::RemoveRoot(SceneObject* o) {
  if (!o->isRoot_) return;
  roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
  o->isRoot_ = false;
}

void Scene::ClearRoots() {
  for (SceneObject* r : roots_) r->isRoot_ = false;
  roots_.clear();
}

SceneObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (SceneObject* r : roots_) {
    if (!r->IsAlive() || r->Name() != head) continue;
    if (slash == std::string_view::npos) return r;
    if (Transform* t = r->GetTransform().Find(path.substr(slash + 1))) return &t->GetObject();
  }
  return nullptr;
}

void Scene::FreeDead() {
  std::size_t dead = 0;
  for (auto& o : objects_) {
    if (o->IsAlive()) {
      o->FreeDeadComponents();
    } else {
      ++dead;
    }
  }
  if (dead == 0) return;
  // Unhook dead objects from dead parents first, so no freed transform is left in a child list.
  for (auto& o : objects_) {
    if (!o->IsAlive()) {
      Transform& t = o->GetTransform();
      const Transform::ChildList children = t.Children();
      for (Transform* c : children) {
        if (c->GetObject().IsAlive()) c->SetParent(nullptr, true);
      }
    }
  }
  objects_.erase(std::remove_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->IsAlive(); }),
                 objects_.end());
}

}  // namespace platform
