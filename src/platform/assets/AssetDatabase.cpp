/*
 * Finds assets by name through an index of the root folder and builds scenes, templates and data
 * assets from them. The index is built on first use and dropped by SetRoot and Reset, so the next
 * lookup reads the folder again. Scene and template builds pass through a FileLoader that collects
 * messages: warnings go to the log, while errors are joined into the caller's error string and
 * make the build fail. LoadDataAsset and Template instead log the lookup's error themselves and
 * return an empty result.
 */
#include "platform/assets/AssetDatabase.h"

#include <filesystem>

#include "platform/assets/AssetValidator.h"
#include "platform/assets/FileLoader.h"
#include "platform/assets/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

// Run loads report into the log: warnings do not stop anything, errors are also returned.
void LogMessages(const std::string&, const std::vector<AssetMessage>& messages) {
  for (const AssetMessage& m : messages) {
    if (m.error) {
      Log::Error(m.text);
    } else {
      Log::Warning(m.text);
    }
  }
}

// Errors are left out here because the build functions hand them back in their error string, for
// the caller to report.
void LogWarnings(const std::vector<AssetMessage>& messages) {
  for (const AssetMessage& m : messages) {
    if (!m.error) Log::Warning(m.text);
  }
}

}  // namespace

AssetDatabase& AssetDatabase::Get() {
  static AssetDatabase db;
  return db;
}

void AssetDatabase::SetRoot(std::string root, std::string displayRoot) {
  if (displayRoot.empty()) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path rel = fs::weakly_canonical(root, ec).lexically_relative(fs::current_path(ec));
    // Run from /game, the root /game/assets is displayed as "assets". A root outside the working
    // directory, such as /data/assets, would start with ".." and is displayed as it was given.
    displayRoot = !ec && !rel.empty() && *rel.begin() != ".." ? rel.generic_string() : root;
  }
  root_ = std::move(root);
  displayRoot_ = std::move(displayRoot);
  index_ = AssetIndex();
  data_.Forget();
  if (templates_) templates_->Clear();
}

const AssetIndex& AssetDatabase::Index() {
  if (!index_.Built()) {
    index_.Build(root_, displayRoot_);
    // Logged straight after a build, so later calls do not repeat the same messages.
    LogMessages(index_.IndexDisplay(), index_.Messages());
  }
  return index_;
}

DataAsset* AssetDatabase::FindDataAsset(std::string_view name, Lookup& lookup) {
  return Track(kDataAsset, name, lookup, [&] { return data_.Get(name, Index(), *this, LogMessages, lookup); });
}

SceneObject* AssetDatabase::FindTemplate(std::string_view name, Lookup& lookup) {
  // Templates live for the run, like the data assets that refer to them: a data asset loaded in one
  // world must not hold a prototype that dies with it. Their store never goes live and is kept
  // until the process ends.
  if (!templates_) {
    // Created once: SetRoot and Reset clear the library but keep it, so this store goes on being
    // used.
    templateStore_ = new Scene("templates");
    templates_ = std::make_unique<TemplateLibrary>(*templateStore_);
  }
  return Track(kTemplate, name, lookup, [&] { return templates_->Get(name, Index(), *this, LogMessages, lookup); });
}

bool AssetDatabase::HasScene(std::string_view name, std::string& indexDisplay) {
  // Filled in even when the scene is not found, so the caller can say where the search was made.
  indexDisplay = Index().IndexDisplay();
  return Index().FindScene(name) != nullptr;
}

DataAsset* AssetDatabase::LoadDataAsset(std::string_view name) {
  Lookup lookup;
  DataAsset* asset = FindDataAsset(name, lookup);
  if (!asset) Log::Error(lookup.error);
  return asset;
}

// On failure the reason is logged and the returned reference has a null prototype.
TemplateRef AssetDatabase::Template(std::string_view name) {
  Lookup lookup;
  TemplateRef ref;
  ref.prototype = FindTemplate(name, lookup);
  if (ref.prototype) {
    ref.name = name;
  } else {
    Log::Error(lookup.error);
  }
  return ref;
}

void AssetDatabase::RegisterScenes(World& world) {
  for (const AssetIndex::Entry& e : Index().Scenes()) {
    // The builder runs later and needs its own copy of the name, since SetRoot or Reset may have
    // replaced the index and its entries by then. It looks the name up again in whatever index is
    // current.
    const std::string name = e.name;
    world.Scenes().Register(
        name, [this, name](Scene& scene, std::string& error) { return BuildIndexedScene(scene, name, error); });
  }
}

bool AssetDatabase::BuildIndexedScene(Scene& scene, std::string_view name, std::string& error) {
  const AssetIndex::Entry* e = Index().FindScene(name);
  if (!e) {
    error = "no scene \"" + std::string(name) + "\" in " + Index().IndexDisplay();
    return false;
  }
  return BuildSceneFrom(scene, &e->path, {}, e->display, error);
}

bool AssetDatabase::BuildScene(Scene& scene, std::string_view json, std::string_view display, std::string& error) {
  return BuildSceneFrom(scene, nullptr, json, std::string(display), error);
}

bool AssetDatabase::BuildSceneFrom(Scene& scene, const std::string* path, std::string_view json,
                                   const std::string& display, std::string& error) {
  FileLoader loader(display, *this);
  // A non-null path means the text comes from that file and json is ignored; with a null path json
  // itself is parsed.
  if (path ? loader.ReadFile(*path) : loader.Parse(json)) {
    loader.BuildScene(scene);
    loader.Finish();
  }
  LogWarnings(loader.Messages());
  error = AssetMessage::JoinErrors(loader.Messages());
  // Errors are judged after the build, so false does not mean that the scene was left untouched.
  // Warnings alone still count as success.
  return !loader.HasErrors();
}

SceneObject* AssetDatabase::BuildTemplate(Scene& store, std::string_view json, std::string_view display,
                                          std::string& error) {
  FileLoader loader(std::string(display), *this);
  SceneObject* proto = nullptr;
  if (loader.Parse(json)) {
    proto = loader.BuildTemplate(store);
    loader.Finish();
  }
  LogWarnings(loader.Messages());
  error = AssetMessage::JoinErrors(loader.Messages());
  if (loader.HasErrors()) {
    // A prototype built with errors stays in the store but is switched off, and the caller gets
    // null instead of a half-working template.
    if (proto) proto->SetActive(false);
    return nullptr;
  }
  return proto;
}

std::vector<AssetMessage> AssetDatabase::Validate(const std::vector<std::string>& paths) {
  AssetValidator validator(Index(), root_, displayRoot_);
  return validator.Run(paths);
}

// The root and its display name are kept, so the next lookup indexes the same folder afresh.
void AssetDatabase::Reset() {
  index_ = AssetIndex();
  data_.Clear();
  if (templates_) templates_->Clear();
}

}  // namespace platform
