#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetIndex.h"
#include "platform/assets/AssetMessage.h"
#include "platform/assets/AssetResolver.h"
#include "platform/assets/DataAssetCache.h"
#include "platform/assets/TemplateLibrary.h"
#include "platform/scene/Scene.h"

namespace platform {

// One validation pass over designer files (`digbridge validate`). It loads what the files refer to
// into its own caches and scratch scenes, which never go live and die with it, so the run's state
// is left as it was.
class AssetValidator : public AssetResolver {
 public:
  AssetValidator(const AssetIndex& index, std::string root, std::string displayRoot);

  // With no paths: the scene index, every indexed (and unlisted) scene, every template and every
  // data asset. Else each named file, or each .json file of a named folder. Every fault, in order.
  std::vector<AssetMessage> Run(const std::vector<std::string>& paths);

  // AssetResolver: loads into this pass's own caches.
  DataAsset* FindDataAsset(std::string_view name, std::string& error) override;
  SceneObject* FindTemplate(std::string_view name, std::string& error) override;

 private:
  enum class Kind { Scene, Template, DataAsset, SceneIndex };
  void CheckFile(Kind kind, const std::string& path, const std::string& display, const std::string& name);
  void CheckPath(const std::string& path);
  std::string DisplayOf(const std::string& path) const;

  const AssetIndex& index_;
  std::string root_;
  std::string displayRoot_;
  Scene store_{"validation templates"};
  TemplateLibrary templates_{store_};
  DataAssetCache data_;
  std::vector<AssetMessage> out_;
};

}  // namespace platform
