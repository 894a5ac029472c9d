#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/assets/DataAssetCache.h"
#include "platform/scene/FrameSystem.h"

namespace platform {

class AssetIndex;
class Scene;
class SceneObject;

// The template prototypes of one world, each built once from its file into a store scene that
// never goes live (the world's TemplateStore, or a scratch scene during validation).
class TemplateLibrary : public FrameSystem {
 public:
  // Prototypes go into the running world's template store (the world makes this service).
  TemplateLibrary() = default;
  // Prototypes go into the given store.
  explicit TemplateLibrary(Scene& store) : store_(&store) {}

  // The prototype of that name, built on first use; null with a reason when it is not indexed or refused.
  SceneObject* Get(std::string_view name, const AssetIndex& index, AssetResolver& resolver,
                   const DataAssetCache::Sink& sink, AssetResolver::Lookup& lookup);
  // Forgets every name; refused or forgotten prototypes stay in the store, unused.
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    SceneObject* prototype = nullptr;  // null once refused
    std::string error;
  };
  Scene* store_ = nullptr;
  std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace platform
