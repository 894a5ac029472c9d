/*
 * Turns a type and name into a resource pointer through callbacks registered per type, remembering
 * failures as well as successes. Makers are wrapped as loaders that park their result in owned_,
 * so Load follows one path for both. Pointers to made resources are valid only until ClearCache or
 * Clear destroys them.
 */
#include "platform/assets/ResourceLoaders.h"

#include "platform/scene/DataAsset.h"

namespace platform {

ResourceLoaders& ResourceLoaders::Get() {
  static ResourceLoaders registry;
  return registry;
}

void ResourceLoaders::Register(std::string_view typeName, Loader loader) {
  loaders_[std::string(typeName)] = std::move(loader);
}

void ResourceLoaders::RegisterMaker(std::string_view typeName, Maker maker) {
  Register(typeName, [this, maker = std::move(maker)](std::string_view name, std::string& error) -> Resource* {
    std::unique_ptr<Resource> made = maker(name, error);
    if (!made) return nullptr;
    owned_.push_back(std::move(made));
    return owned_.back().get();
  });
}

bool ResourceLoaders::Has(std::string_view typeName) const { return loaders_.find(typeName) != loaders_.end(); }

Resource* ResourceLoaders::Load(std::string_view typeName, std::string_view name, std::string& error) {
  // The newline keeps the parts distinct: "Mesh" with "cube" gives "Mesh\ncube", while plain
  // joining would also match "Me" with "shcube".
  std::string key = std::string(typeName) + '\n' + std::string(name);
  if (auto it = cache_.find(key); it != cache_.end()) {
    error = it->second.error;
    return it->second.resource;
  }
  auto loader = loaders_.find(typeName);
  if (loader == loaders_.end()) {
    error = "no resource loader for " + std::string(typeName);
    return nullptr;  // not cached: the module may register its loader later
  }
  Cached c;
  c.resource = loader->second(name, c.error);
  if (c.resource) {
    c.error.clear();
    if (c.resource->ResourceName().empty()) c.resource->SetResourceName(name);
  } else if (c.error.empty()) {
    // A silent failure gets a reason before caching, so repeated calls report it too.
    c.error = "no " + std::string(typeName) + " \"" + std::string(name) + "\"";
  }
  error = c.error;
  return cache_.emplace(std::move(key), std::move(c)).first->second.resource;
}

void ResourceLoaders::ClearCache() {
  cache_.clear();
  owned_.clear();
}

void ResourceLoaders::Clear() {
  ClearCache();
  loaders_.clear();
}

}  // namespace platform
