#include "platform/assets/TemplateLibrary.h"

#include "platform/assets/AssetIndex.h"
#include "platform/assets/FileLoader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {

SceneObject* TemplateLibrary::Get(std::string_view name, const AssetIndex& index, AssetResolver& resolver,
                                  const DataAssetCache::Sink& sink, AssetResolver::Lookup& lookup) {
  auto what = [&] { return "template \"" + std::string(name) + "\""; };
  if (auto it = entries_.find(name); it != entries_.end()) {
    const Entry& e = it->second;
    // Found while its own file still loads too: a template may name itself (a spawner of its kind).
    if (e.prototype) return e.prototype;
    lookup.error = e.error;
    lookup.refused = true;
    return nullptr;
  }
  const AssetIndex::Entry* file = index.FindTemplate(name);
  if (!file) {
    lookup.error = "no " + what();
    return nullptr;
  }
  Scene& store = store_ ? *store_ : World::Current().TemplateStore();
  FileLoader loader(file->display, resolver);
  SceneObject* proto = loader.ReadFile(file->path) ? loader.BuildTemplate(store) : nullptr;
  entries_[std::string(name)].prototype = proto;
  loader.Finish();
  if (sink) sink(file->display, loader.Messages());
  Entry& e = entries_[std::string(name)];
  if (!proto || loader.HasErrors()) {
    e.error = AssetMessage::Refusal(what(), loader.Messages());
    // A refused prototype stays in the store (something may point at it) but is never handed out.
    e.prototype = nullptr;
    if (proto) proto->SetActive(false);
    lookup.error = e.error;
    lookup.refused = true;
    return nullptr;
  }
  return proto;
}

}  // namespace platform
