#pragma once
#include <map>
#include <memory>
#include <set>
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
// is left as it was. Each file's faults are reported once, with that file: a file loaded because
// another names it is reported right after the first file that names it, and not again.
class AssetValidator : public AssetResolver {
 public:
  // The check of a kind of designer file that another module reads, by the folder it lives in
  // ("input"): every fault of the text, each naming `display`.
  using FolderCheck = std::vector<AssetMessage> (*)(std::string_view text, const std::string& display);
  static void AddFolderCheck(std::string folder, FolderCheck check);

  AssetValidator(const AssetIndex& index, std::string root, std::string displayRoot);

  // With no paths: the scene index, every indexed (and unlisted) scene, every template and every
  // data asset. Else each named file, or every designer file beneath a named folder. Every fault,
  // in order.
  std::vector<AssetMessage> Run(const std::vector<std::string>& paths);

  // AssetResolver: loads into this pass's own caches.
  DataAsset* FindDataAsset(std::string_view name, Lookup& lookup) override;
  SceneObject* FindTemplate(std::string_view name, Lookup& lookup) override;
  bool HasScene(std::string_view name, std::string& indexDisplay) override;

 private:
  enum class Kind { Scene, Template, DataAsset, SceneIndex, Other };
  void CheckAll();
  void CheckFile(Kind kind, const std::string& path, const std::string& display, const std::string& name);
  void CheckPath(const std::string& path);
  std::string DisplayOf(const std::string& path) const;
  // Takes the messages of one file, unless that file was reported already.
  void Report(const std::string& display, const std::vector<AssetMessage>& messages);

  const AssetIndex& index_;
  std::string root_;
  std::string displayRoot_;
  Scene store_{"validation templates"};
  TemplateLibrary templates_{store_};
  DataAssetCache data_;
  std::set<std::string> reported_;  // files whose messages are in out_ (or on their way)
  // The messages of the files loaded while one is checked (it, and those it names), as they finish.
  std::vector<std::pair<std::string, std::vector<AssetMessage>>> loaded_;
  std::vector<AssetMessage> out_;
};

}  // namespace platform
