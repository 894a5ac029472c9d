#include "platform/assets/AssetValidator.h"

#include <algorithm>
#include <filesystem>

#include "platform/assets/FileLoader.h"
#include "platform/scene/DataAsset.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

// The canonical form of a path that may not exist, for comparing folders.
fs::path Canonical(const fs::path& p) {
  std::error_code ec;
  fs::path c = fs::weakly_canonical(p, ec);
  return ec ? p.lexically_normal() : c;
}

// Messages of files loaded only because another refers to them: the file itself is checked on its own.
void Discard(const std::vector<AssetMessage>&) {}
}  // namespace

AssetValidator::AssetValidator(const AssetIndex& index, std::string root, std::string displayRoot)
    : index_(index), root_(std::move(root)), displayRoot_(std::move(displayRoot)) {}

DataAsset* AssetValidator::FindDataAsset(std::string_view name, std::string& error) {
  return data_.Get(name, index_, *this, Discard, error);
}

SceneObject* AssetValidator::FindTemplate(std::string_view name, std::string& error) {
  return templates_.Get(name, index_, *this, Discard, error);
}

std::vector<AssetMessage> AssetValidator::Run(const std::vector<std::string>& paths) {
  out_.clear();
  if (paths.empty()) {
    out_.insert(out_.end(), index_.Messages().begin(), index_.Messages().end());
    for (const AssetIndex::Entry& e : index_.Scenes()) CheckFile(Kind::Scene, e.path, e.display, e.name);
    for (const AssetIndex::Entry& e : index_.UnlistedScenes()) {
      out_.push_back({false, e.display + ": not listed in " + index_.IndexDisplay() + ", so it can never be loaded"});
      CheckFile(Kind::Scene, e.path, e.display, e.name);
    }
    for (const AssetIndex::Entry& e : index_.Templates()) CheckFile(Kind::Template, e.path, e.display, e.name);
    for (const AssetIndex::Entry& e : index_.DataAssets()) CheckFile(Kind::DataAsset, e.path, e.display, e.name);
  } else {
    for (const std::string& p : paths) CheckPath(p);
  }
  return std::move(out_);
}

std::string AssetValidator::DisplayOf(const std::string& path) const {
  const fs::path rel = Canonical(path).lexically_relative(Canonical(root_));
  if (rel.empty() || *rel.begin() == "..") return path;
  return displayRoot_ + "/" + rel.generic_string();
}

void AssetValidator::CheckPath(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    std::vector<std::string> files;
    for (const fs::directory_entry& e : fs::directory_iterator(path, ec)) {
      if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path().string());
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) CheckPath(f);
    return;
  }
  const std::string display = DisplayOf(path);
  if (!fs::is_regular_file(path, ec)) {
    out_.push_back({true, display + ": no such file"});
    return;
  }
  // The kind of file follows from its folder, as in the assets tree.
  const fs::path p(path);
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
  } else {
    out_.push_back({true, display + ": not in a scenes, templates or data folder, so its kind is unknown"});
  }
}

void AssetValidator::CheckFile(Kind kind, const std::string& path, const std::string& display,
                               const std::string& name) {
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
    return;
  }
  FileLoader loader(display, *this);
  if (loader.ReadFile(path)) {
    if (kind == Kind::Scene) {
      Scene scratch("validation");
      loader.BuildScene(scratch);
      loader.Finish();
    } else if (kind == Kind::Template) {
      Scene scratch("validation");
      loader.BuildTemplate(scratch);
      loader.Finish();
    } else {
      std::unique_ptr<DataAsset> asset = loader.BuildDataAsset(name);
      loader.Finish();
    }
  }
  out_.insert(out_.end(), loader.Messages().begin(), loader.Messages().end());
}

}  // namespace platform
