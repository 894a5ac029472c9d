#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetMessage.h"

namespace platform {

// The designer files of one assets folder, found by listing its folders once: the scenes listed in
// scenes/index.json, and every templates/<name>.json and data/<Name>.json. Names are only ever looked
// up here; a name from a file or the command line never becomes a path on its own.
class AssetIndex {
 public:
  struct Entry {
    std::string name;
    std::string path;     // on disk
    std::string display;  // in messages: "assets/scenes/level_01.json"
  };

  // Lists the folders below root; displayRoot stands for root in messages ("assets").
  void Build(const std::string& root, const std::string& displayRoot);
  // True once Build ran.
  bool Built() const { return built_; }

  // The indexed scene, template or data asset of that name, or null.
  const Entry* FindScene(std::string_view name) const { return Lookup(scenes_, name); }
  const Entry* FindTemplate(std::string_view name) const { return Lookup(templates_, name); }
  const Entry* FindDataAsset(std::string_view name) const { return Lookup(data_, name); }

  // Everything indexed, in index (scenes) or name order.
  const std::vector<Entry>& Scenes() const { return scenes_; }
  const std::vector<Entry>& Templates() const { return templates_; }
  const std::vector<Entry>& DataAssets() const { return data_; }
  // Scene files that the index does not list (they can never be loaded).
  const std::vector<Entry>& UnlistedScenes() const { return unlisted_; }
  // Faults of the scene index itself.
  const std::vector<AssetMessage>& Messages() const { return messages_; }
  // The index file's display path ("assets/scenes/index.json").
  const std::string& IndexDisplay() const { return indexDisplay_; }

  // True when the text can name a file inside one folder: no separators, no "." or "..".
  static bool IsPlainFileName(std::string_view file);

 private:
  static const Entry* Lookup(const std::vector<Entry>& list, std::string_view name);
  void ReadSceneIndex(const std::string& dir, const std::string& displayDir);

  bool built_ = false;
  std::vector<Entry> scenes_, templates_, data_, unlisted_;
  std::vector<AssetMessage> messages_;
  std::string indexDisplay_;
};

}  // namespace platform
