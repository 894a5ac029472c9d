#pragma once
#include <string>
#include <string_view>

#include "platform/scene/Referenceable.h"

namespace platform {

// A designer-configured shared object that lives outside scenes, for the whole run (loaded once
// from assets/data and referenced by name).
class DataAsset : public Referenceable {
 public:
  // The asset's name (its file name without extension).
  const std::string& AssetName() const { return assetName_; }
  void SetAssetName(std::string_view n) { assetName_ = n; }

 private:
  std::string assetName_;
};

// A named engine resource (mesh, sound clip, font ...), loaded once and shared.
class Resource : public Referenceable {
 public:
  const std::string& ResourceName() const { return resourceName_; }
  void SetResourceName(std::string_view n) { resourceName_ = n; }

 private:
  std::string resourceName_;
};

}  // namespace platform
