/*
 * Keeps scene builders in a map by name: registering a name again replaces its builder, an unknown
 * name finds null, and names are listed in sorted rather than registration order.
 */
#include "platform/scene/SceneCatalog.h"

namespace platform {

void SceneCatalog::Register(std::string_view name, SceneBuilder builder) {
  scenes_[std::string(name)] = std::move(builder);
}

bool SceneCatalog::Contains(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

const SceneBuilder* SceneCatalog::Find(std::string_view name) const {
  auto it = scenes_.find(name);
  return it == scenes_.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneCatalog::Names() const {
  std::vector<std::string> out;
  for (const auto& [n, b] : scenes_) out.push_back(n);
  return out;
}

}  // namespace platform
