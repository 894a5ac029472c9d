#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetMessage.h"
#include "platform/assets/AssetResolver.h"

namespace platform {

class AssetIndex;
class DataAsset;

// Data assets loaded from their files once and kept: each name is read at most once, whether it
// loads or is refused. An asset being loaded is already found, so assets may refer to each other.
class DataAssetCache {
 public:
  // Receives the messages of each file as it is loaded, with the file as messages name it.
  using Sink = std::function<void(const std::string& display, const std::vector<AssetMessage>&)>;

  // The asset of that name, loading it on first use; null with a reason when it is not indexed or refused.
  DataAsset* Get(std::string_view name, const AssetIndex& index, AssetResolver& resolver, const Sink& sink,
                 AssetResolver::Lookup& lookup);
  // Forgets the names but keeps the assets alive (something may still point at them).
  void Forget();
  // Frees everything (tests).
  void Clear();

 private:
  struct Entry {
    std::unique_ptr<DataAsset> asset;
    DataAsset* loading = nullptr;  // set between the passes of its own load
    std::string error;             // why it was refused
  };
  std::map<std::string, Entry, std::less<>> entries_;
  std::vector<std::unique_ptr<DataAsset>> kept_;  // refused or forgotten, still pointed at
};

}  // namespace platform
