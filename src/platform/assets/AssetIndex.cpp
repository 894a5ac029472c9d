/*
 * Turns one assets folder into lists of name, disk path and display path, so that later lookups
 * compare names and never touch the disk. Build first empties the index, lists templates and data,
 * then has ReadSceneIndex parse scenes/index.json and match its entries against the files really
 * present. Faults are gathered as messages and bad entries skipped, so one bad entry does not cost
 * the others.
 */
#include "platform/assets/AssetIndex.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/assets/JsonReader.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The *.json files directly inside dir, by file name.
std::vector<std::string> ListJson(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return out;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".json") continue;
    out.push_back(e.path().filename().string());
  }
  // Directory order is unspecified; sorting makes it repeatable, and ReadSceneIndex needs it for
  // its binary searches.
  std::sort(out.begin(), out.end());
  return out;
}

// Drops the five characters of ".json", so "level_01.json" gives "level_01". Only names from
// ListJson may be passed, as the suffix is not checked here.
std::string Stem(const std::string& file) { return file.substr(0, file.size() - 5); }

}  // namespace

// A ".." anywhere is refused, even inside a longer name such as "a..json".
bool AssetIndex::IsPlainFileName(std::string_view file) {
  if (file.empty() || file == "." || file == "..") return false;
  if (file.find('/') != std::string_view::npos || file.find('\\') != std::string_view::npos) return false;
  if (file.find("..") != std::string_view::npos) return false;
  return file.find('\0') == std::string_view::npos;
}

// The returned pointer goes into the list itself, so it is good only until the next Build replaces
// the lists.
const AssetIndex::Entry* AssetIndex::Lookup(const std::vector<Entry>& list, std::string_view name) {
  for (const Entry& e : list) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

void AssetIndex::Build(const std::string& root, const std::string& displayRoot) {
  *this = AssetIndex();
  built_ = true;
  // Avoids a doubled slash: "assets" and "assets/" both give "assets/templates". An empty root
  // stays relative ("templates") rather than becoming "/templates".
  const std::string sep = root.empty() || root.back() == '/' ? "" : "/";
  for (const std::string& file : ListJson(root + sep + "templates")) {
    templates_.push_back({Stem(file), root + sep + "templates/" + file, displayRoot + "/templates/" + file});
  }
  for (const std::string& file : ListJson(root + sep + "data")) {
    data_.push_back({Stem(file), root + sep + "data/" + file, displayRoot + "/data/" + file});
  }
  ReadSceneIndex(root + sep + "scenes", displayRoot + "/scenes");
}

void AssetIndex::ReadSceneIndex(const std::string& dir, const std::string& displayDir) {
  // Set before anything can fail, because each fault text starts with it.
  indexDisplay_ = displayDir + "/index.json";
  auto fault = [this](const std::string& what) { messages_.push_back({true, indexDisplay_ + ": " + what}); };
  const std::vector<std::string> files = ListJson(dir);
  if (!std::binary_search(files.begin(), files.end(), std::string("index.json"))) {
    fault("missing: no scene can be loaded");
    return;
  }
  std::ifstream in(dir + "/index.json", std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  JsonDocument doc;
  if (!doc.Parse(text.str(), indexDisplay_, messages_)) return;
  const JsonValue& root = doc.Root();
  const JsonValue* list = root.IsObject() ? json::Find(root, "scenes") : nullptr;
  if (!list || !list->IsArray()) {
    fault("expected {\"scenes\": [{\"name\": ..., \"file\": ...}, ...]}");
    return;
  }
  std::set<std::string> listedFiles;
  std::size_t i = 0;
  for (const JsonValue& s : list->GetArray()) {
    // Counts malformed entries too, so the number in a message is the entry's real position in the
    // array.
    const std::string at = "scenes[" + std::to_string(i++) + "]";
    const JsonValue* nameValue = s.IsObject() ? json::Find(s, "name") : nullptr;
    const JsonValue* fileValue = s.IsObject() ? json::Find(s, "file") : nullptr;
    if (!nameValue || !nameValue->IsString() || !fileValue || !fileValue->IsString()) {
      fault(at + ": expected {\"name\": \"...\", \"file\": \"....json\"}");
      continue;
    }
    const std::string name = json::String(*nameValue);
    const std::string file = json::String(*fileValue);
    const std::string what = "scene \"" + name + "\"";
    if (name.empty()) {
      fault(at + ": empty scene name");
    } else if (!IsPlainFileName(file)) {
      fault(what + ": file \"" + file + "\" is not a plain file name");
    } else if (!std::binary_search(files.begin(), files.end(), file)) {
      fault(what + ": file \"" + file + "\" not found in " + displayDir);
    } else if (file == "index.json") {
      fault(what + ": the index is not a scene");
    } else if (FindScene(name)) {
      fault(what + " is listed twice");
    } else {
      scenes_.push_back({name, dir + "/" + file, displayDir + "/" + file});
      listedFiles.insert(file);
    }
  }
  for (const std::string& file : files) {
    if (file != "index.json" && !listedFiles.count(file)) {
      unlisted_.push_back({Stem(file), dir + "/" + file, displayDir + "/" + file});
    }
  }
}

}  // namespace platform
