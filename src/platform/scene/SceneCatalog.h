#pragma once
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;

// Fills a new scene with its objects; returns false with a message when the scene cannot be built.
using SceneBuilder = std::function<bool(Scene& scene, std::string& error)>;

// The index of the build's scenes: the only way to load a scene is by a name listed here.
class SceneCatalog {
 public:
  // Adds or replaces a scene under a name.
  void Register(std::string_view name, SceneBuilder builder);
  bool Contains(std::string_view name) const;
  const SceneBuilder* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  void Clear() { scenes_.clear(); }

 private:
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
};

}  // namespace platform
