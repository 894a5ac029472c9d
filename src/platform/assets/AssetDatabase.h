#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetIndex.h"
#include "platform/assets/AssetMessage.h"
#include "platform/assets/AssetResolver.h"
#include "platform/assets/DataAssetCache.h"
#include "platform/scene/TemplateRef.h"

namespace platform {

class DataAsset;
class TemplateLibrary;
class Scene;
class SceneObject;
class World;

// The run's designer files: where they are, their indexes (made by listing the folders once), the
// data assets (each loaded once and kept for the run) and the scene and template loaders. Faults
// are reported, never fatal: a refused file leaves the game as it was.
class AssetDatabase : public AssetResolver {
 public:
  // The run's database.
  static AssetDatabase& Get();

  // Points at another assets folder (displayRoot names it in messages; by default the folder as
  // seen from the working directory, so messages name the files actually read). Indexes are listed
  // anew; data assets already loaded stay alive for whoever holds them, but are not found by name.
  void SetRoot(std::string root, std::string displayRoot = {});
  const std::string& Root() const { return root_; }
  const std::string& DisplayRoot() const { return displayRoot_; }
  // The indexes of the current root, listed on first use.
  const AssetIndex& Index();

  // The data asset of that name, loaded on first use and kept for the run; null (faults logged)
  // when it is not indexed or its file is refused.
  DataAsset* LoadDataAsset(std::string_view name);
  // The same, as T (null when the asset is of another type).
  template <class T>
  T* LoadDataAsset(std::string_view name) {
    return dynamic_cast<T*>(LoadDataAsset(name));
  }
  // The template of that name; its prototype is built once per run into a store of its own that
  // never goes live. Empty (faults logged) when it is unknown or refused.
  TemplateRef Template(std::string_view name);

  // Registers a scene builder in the world's scene index for every scene of scenes/index.json.
  void RegisterScenes(World& world);
  // Builds the indexed scene of that name into scene; false with the faults (joined) when it is not
  // indexed or its file has faults. Warnings are logged.
  bool BuildIndexedScene(Scene& scene, std::string_view name, std::string& error);
  // Builds a scene from JSON text; display names the file in messages. As BuildIndexedScene.
  bool BuildScene(Scene& scene, std::string_view json, std::string_view display, std::string& error);
  // Builds a template's prototype from JSON text into store (refs relative to its root); null with
  // the faults when it has any. Used by tests and tools; the game goes through Template().
  SceneObject* BuildTemplate(Scene& store, std::string_view json, std::string_view display, std::string& error);

  // Checks designer files without touching the run's state: with no paths, the scene index, every
  // indexed scene, every template and every data asset; else the named files or folders. Scenes are
  // built into scratch scenes that never go live. Returns every error and warning.
  std::vector<AssetMessage> Validate(const std::vector<std::string>& paths = {});

  // Forgets the indexes and frees every loaded data asset (tests; nothing may still point at them).
  void Reset();

  // AssetResolver: what files loaded for the run refer to.
  DataAsset* FindDataAsset(std::string_view name, Lookup& lookup) override;
  SceneObject* FindTemplate(std::string_view name, Lookup& lookup) override;
  bool HasScene(std::string_view name, std::string& indexDisplay) override;

 private:
  bool BuildSceneFrom(Scene& scene, const std::string* path, std::string_view json, const std::string& display,
                      std::string& error);

  std::string root_ = "assets";
  std::string displayRoot_ = "assets";
  AssetIndex index_;
  DataAssetCache data_;
  Scene* templateStore_ = nullptr;  // kept for the run (never freed): prototypes outlive worlds
  std::unique_ptr<TemplateLibrary> templates_;
};

}  // namespace platform
