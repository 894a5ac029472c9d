/*
 * Loads each data asset at most once per name and remembers the outcome, a refusal included. Get
 * answers from its entries first; otherwise it builds the asset, finishes it, hands the messages
 * to the sink and stores either the asset or the reason.
 */
#include "platform/assets/DataAssetCache.h"

#include "platform/assets/AssetIndex.h"
#include "platform/assets/FileLoader.h"
#include "platform/scene/DataAsset.h"

namespace platform {

DataAsset* DataAssetCache::Get(std::string_view name, const AssetIndex& index, AssetResolver& resolver,
                               const Sink& sink, AssetResolver::Lookup& lookup) {
  auto what = [&] { return "data asset \"" + std::string(name) + "\""; };
  if (auto it = entries_.find(name); it != entries_.end()) {
    Entry& e = it->second;
    if (e.asset) return e.asset.get();
    if (e.loading) return e.loading;
    lookup.error = e.error;
    lookup.refused = true;
    return nullptr;
  }
  const AssetIndex::Entry* file = index.FindDataAsset(name);
  if (!file) {
    lookup.error = "no " + what();
    return nullptr;  // not remembered: nothing was read
  }
  // Entered before loading starts. Nested loads may add entries meanwhile, but map references stay
  // valid.
  Entry& e = entries_[std::string(name)];
  FileLoader loader(file->display, resolver);
  std::unique_ptr<DataAsset> asset;
  if (loader.ReadFile(file->path)) asset = loader.BuildDataAsset(name);
  // While Finish runs, a lookup of this name gets the unfinished asset. If A's Finish loads B and
  // B asks for A, B receives this pointer instead of starting a second load.
  e.loading = asset.get();
  loader.Finish();
  e.loading = nullptr;
  if (sink) sink(file->display, loader.Messages());
  if (!asset || loader.HasErrors()) {
    e.error = AssetMessage::Refusal(what(), loader.Messages());
    // Other assets may have taken a pointer to it while it loaded.
    if (asset) kept_.push_back(std::move(asset));
    lookup.error = e.error;
    lookup.refused = true;
    return nullptr;
  }
  e.asset = std::move(asset);
  return e.asset.get();
}

// Refusals are dropped too, so a refused name is read afresh next time.
void DataAssetCache::Forget() {
  for (auto& [name, e] : entries_) {
    if (e.asset) kept_.push_back(std::move(e.asset));
  }
  entries_.clear();
}

void DataAssetCache::Clear() {
  entries_.clear();
  kept_.clear();
}

}  // namespace platform
