#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;
class Transform;

// One loaded scene: it owns its scene objects. Objects of a live scene run their hooks; a scene
// that is being built (or the store of template prototypes) holds objects that do not.
class Scene {
 public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  // True once the world has started the scene (its objects' hooks run).
  bool IsLive() const { return live_; }

  // Makes an object in this scene, under parent (null: a root).
  SceneObject* CreateObject(std::string_view name, Transform* parent = nullptr);
  // Takes an object made elsewhere (and its subtree) into the scene, as a root unless parented.
  SceneObject* Adopt(std::unique_ptr<SceneObject> object);

  // Root objects in order.
  const std::vector<SceneObject*>& Roots() const { return roots_; }
  // Object by path "Root/Child/Grandchild", or null. Destroyed objects are not found.
  SceneObject* Find(std::string_view path) const;
  // Number of objects, destroyed ones included until the end of the frame.
  std::size_t ObjectCount() const { return objects_.size(); }

  // Engine side.
  void SetLive(bool live) { live_ = live; }
  void AddRoot(SceneObject* o);
  void RemoveRoot(SceneObject* o);
  void ClearRoots();
  // Frees objects destroyed during this frame, and dead components of live ones.
  void FreeDead();
  std::vector<std::unique_ptr<SceneObject>>& Objects() { return objects_; }

 private:
  void RoomForRoots();

  std::string name_;
  bool live_ = false;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::vector<SceneObject*> roots_;
  bool anyDead_ = false;
};

}  // namespace platform
