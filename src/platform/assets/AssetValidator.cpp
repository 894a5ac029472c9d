/*
 * Checks designer files by really loading them and collecting what the loaders say. Run sends each
 * path through CheckPath, which picks the kind from the folder, to CheckFile, which loads the file
 * with this object as its resolver. Files it names therefore load through FindDataAsset and
 * FindTemplate, and their messages arrive in loaded_ by way of Report. CheckFile then moves
 * loaded_ to out_, its own file first. The display path is the identity of a file throughout:
 * reported_ holds those already dealt with.
 */
#include "platform/assets/AssetValidator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/assets/FileLoader.h"
#include "platform/scene/DataAsset.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// The canonical form of a path that may not exist, for comparing folders.
fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  // Resolves links and dots as far as the path exists; on failure only the text is tidied, so a
  // comparison still has something to work with.
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

std::map<std::string, AssetValidator::FolderCheck>& FolderChecks() {
  // Made on the first call, so a check can be registered during static initialisation, whatever
  // the order of the source files.
  static std::map<std::string, AssetValidator::FolderCheck> checks;
  return checks;
}

}  // namespace

void AssetValidator::AddFolderCheck(std::string folder, FolderCheck check) {
  FolderChecks()[std::move(folder)] = check;
}

AssetValidator::AssetValidator(const AssetIndex& index, std::string root, std::string displayRoot)
    : index_(index), root_(std::move(root)), displayRoot_(std::move(displayRoot)) {}

// The sink runs only when the cache really reads a file, not when it already knows the name.
// Passing this object as resolver brings nested references back here, where Track can see a cycle.
DataAsset* AssetValidator::FindDataAsset(std::string_view name, Lookup& lookup) {
  auto sink = [this](const std::string& display, const std::vector<AssetMessage>& m) { Report(display, m); };
  return Track(kDataAsset, name, lookup, [&] { return data_.Get(name, index_, *this, sink, lookup); });
}

SceneObject* AssetValidator::FindTemplate(std::string_view name, Lookup& lookup) {
  auto sink = [this](const std::string& display, const std::vector<AssetMessage>& m) { Report(display, m); };
  return Track(kTemplate, name, lookup, [&] { return templates_.Get(name, index_, *this, sink, lookup); });
}

bool AssetValidator::HasScene(std::string_view name, std::string& indexDisplay) {
  indexDisplay = index_.IndexDisplay();
  return index_.FindScene(name) != nullptr;
}

void AssetValidator::Report(const std::string& display, const std::vector<AssetMessage>& messages) {
  // Marks the file even when it has no messages, so a clean file is not loaded again by a later
  // path.
  if (!reported_.insert(display).second) return;
  std::vector<AssetMessage>& kept = loaded_.emplace_back(display, std::vector<AssetMessage>{}).second;
  for (const AssetMessage& m : messages) {
    // What follows from another file's faults is reported with that file.
    if (!m.follows) kept.push_back(m);
  }
}

std::vector<AssetMessage> AssetValidator::Run(const std::vector<std::string>& paths) {
  // Only the output is reset. reported_ and the caches stay, so a second Run on the same object
  // skips the files already reported.
  out_.clear();
  if (paths.empty()) {
    CheckAll();
  } else {
    for (const std::string& p : paths) CheckPath(p);
  }
  return std::move(out_);
}

void AssetValidator::CheckAll() {
  // The index's display path doubles as the mark that everything was checked, so naming the assets
  // folder twice does the work once.
  if (!reported_.insert(index_.IndexDisplay()).second) return;
  out_.insert(out_.end(), index_.Messages().begin(), index_.Messages().end());
  for (const AssetIndex::Entry& e : index_.Scenes()) CheckFile(Kind::Scene, e.path, e.display, e.name);
  for (const AssetIndex::Entry& e : index_.UnlistedScenes()) {
    out_.push_back({false, e.display + ": not listed in " + index_.IndexDisplay() + ", so it can never be loaded"});
    CheckFile(Kind::Scene, e.path, e.display, e.name);
  }
  for (const AssetIndex::Entry& e : index_.Templates()) CheckFile(Kind::Template, e.path, e.display, e.name);
  for (const AssetIndex::Entry& e : index_.DataAssets()) CheckFile(Kind::DataAsset, e.path, e.display, e.name);
  for (const auto& [folder, check] : FolderChecks()) {
    std::error_code ec;
    if (fs::is_directory(fs::path(root_) / folder, ec)) CheckPath((fs::path(root_) / folder).string());
  }
}

std::string AssetValidator::DisplayOf(const std::string& path) const {
  // Must yield the same text as the index's display paths, since the two are compared. With root
  // "/x/assets" shown as "assets", "/x/assets/data/A.json" becomes "assets/data/A.json"; a path
  // outside the root keeps the form it was given in.
  const fs::path rel = Canonical(path).lexically_relative(Canonical(root_));
  if (rel.empty() || *rel.begin() == "..") return path;
  if (rel == ".") return displayRoot_;
  return displayRoot_ + "/" + rel.generic_string();
}

void AssetValidator::CheckPath(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    // The assets folder itself: everything, as with no paths, then any other file beneath it.
    if (Canonical(path) == Canonical(root_)) CheckAll();
    std::vector<std::string> files;
    // A failed step ends the walk with ec set; the files found up to then are still checked after
    // the error is noted.
    for (fs::recursive_directory_iterator it(path, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
      if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path().string());
    }
    if (ec) out_.push_back({true, DisplayOf(path) + ": cannot be listed: " + ec.message()});
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
      // Asked anew for each file, because checking an earlier one may have loaded and reported
      // this one.
      if (!reported_.count(DisplayOf(f))) CheckPath(f);
    }
    return;
  }
  const std::string display = DisplayOf(path);
  if (!fs::is_regular_file(path, ec)) {
    out_.push_back({true, display + ": no such file"});
    return;
  }
  // The kind of file follows from its folder, as in the assets tree.
  const fs::path p(path);
  // Taken from the canonical path, so a bare "a.json" given from inside the scenes folder still
  // finds its parent.
  const std::string folder = Canonical(p).parent_path().filename().string();
  const std::string stem = p.stem().string();
  if (folder == "scenes" && p.filename() == "index.json") {
    CheckFile(Kind::SceneIndex, path, display, stem);
  } else if (folder == "scenes") {
    CheckFile(Kind::Scene, path, display, stem);
  } else if (folder == "templates") {
    CheckFile(Kind::Template, path, display, stem);
  } else if (folder == "data") {
    CheckFile(Kind::DataAsset, path, display, stem);
  } else if (FolderChecks().count(folder)) {
    // For this kind the name passed on is the folder, not the stem: CheckFile uses it to find the
    // check.
    CheckFile(Kind::Other, path, display, folder);
  } else {
    out_.push_back({true, display + ": not in a scenes, templates or data folder, so its kind is unknown"});
  }
}

void AssetValidator::CheckFile(Kind kind, const std::string& path, const std::string& display,
                               const std::string& name) {
  if (reported_.count(display)) return;  // loaded already, because another file names it
  if (kind == Kind::SceneIndex) {
    // The index of another assets folder is listed on its own; ours is already.
    const std::string dir = Canonical(path).parent_path().parent_path().string();
    if (Canonical(dir) == Canonical(root_)) {
      out_.insert(out_.end(), index_.Messages().begin(), index_.Messages().end());
    } else {
      AssetIndex other;
      other.Build(dir, DisplayOf(dir));
      out_.insert(out_.end(), other.Messages().begin(), other.Messages().end());
    }
    reported_.insert(display);
    return;
  }
  // The indexed data assets and templates load through this pass's caches, like a reference to them.
  const AssetIndex::Entry* indexed = kind == Kind::DataAsset  ? index_.FindDataAsset(name)
                                     : kind == Kind::Template ? index_.FindTemplate(name)
                                                              : nullptr;
  // The name alone is not enough: "other/data/A.json" shares its stem with an indexed "A" but is a
  // different file, and must be loaded by itself below.
  if (indexed && indexed->display == display) {
    Lookup lookup;
    if (kind == Kind::DataAsset) {
      FindDataAsset(name, lookup);
    } else {
      FindTemplate(name, lookup);
    }
  } else if (kind == Kind::Other) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Report(display, FolderChecks()[name](text.str(), display));
  } else {
    FileLoader loader(display, *this);
    if (loader.ReadFile(path)) {
      Scene scratch("validation");
      // Declared outside the branches so that the asset, like the scratch scene, is still alive
      // when Finish runs.
      std::unique_ptr<DataAsset> asset;
      if (kind == Kind::Scene) {
        loader.BuildScene(scratch);
      } else if (kind == Kind::Template) {
        loader.BuildTemplate(scratch);
      } else {
        asset = loader.BuildDataAsset(name);
      }
      loader.Finish();
    }
    Report(display, loader.Messages());
  }
  // This file first, then the files it made load, in the order they finished.
  std::stable_partition(loaded_.begin(), loaded_.end(), [&](const auto& file) { return file.first == display; });
  for (const auto& [file, messages] : loaded_) out_.insert(out_.end(), messages.begin(), messages.end());
  loaded_.clear();
}

}  // namespace platform
