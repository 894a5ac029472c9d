/*
 * Turns a bindings name into parsed bindings, reading each file at most once until the cache is
 * cleared. Find builds a key from the assets root and the name; on a miss, Load locates, reads and
 * parses the file. Refusals are kept with their text just like successes, so a faulty file is not
 * read again before Clear. The same parser is also registered as a check for asset validation.
 */
#include "platform/input/InputBindingsLibrary.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/AssetIndex.h"
#include "platform/assets/AssetValidator.h"
#include "platform/input/InputBindings.h"

namespace platform {
namespace {

// Validation checks the bindings files of an assets folder with the other designer files.
std::vector<AssetMessage> CheckBindings(std::string_view text, const std::string& display) {
  // Only the fault lines matter here; the parsed bindings are dropped.
  std::vector<std::string> errors;
  InputBindings::Parse(text, display, errors);
  std::vector<AssetMessage> out;
  for (std::string& e : errors) out.push_back({true, std::move(e)});
  return out;
}
// The variable exists for its initializer: the check is registered during static initialization,
// and the comma expression yields true.
const bool kBindingsChecked = (AssetValidator::AddFolderCheck("input", &CheckBindings), true);

// Null bindings mean the load failed, and error then holds the reason.
struct Entry {
  std::unique_ptr<InputBindings> bindings;
  std::string error;
};

// Map nodes stay put when entries are added, so pointers given out by Find survive later loads.
std::map<std::string, Entry, std::less<>>& Cache() {
  static std::map<std::string, Entry, std::less<>> cache;
  return cache;
}

Entry Load(std::string_view name) {
  namespace fs = std::filesystem;
  const AssetDatabase& db = AssetDatabase::Get();
  const std::string file = std::string(name) + ".json";
  const std::string display = db.DisplayRoot() + "/input/" + file;
  Entry e;
  if (!AssetIndex::IsPlainFileName(file)) {
    e.error = "no bindings named \"" + std::string(name) + "\"";
    return e;
  }
  // Found by listing the folder, so a name can only pick one of its files.
  const fs::path dir = fs::path(db.Root()) / "input";
  std::error_code ec;
  fs::path found;
  if (fs::is_directory(dir, ec)) {
    for (const fs::directory_entry& d : fs::directory_iterator(dir, ec)) {
      if (d.is_regular_file(ec) && d.path().filename() == file) found = d.path();
    }
  }
  if (found.empty()) {
    e.error = "no bindings named \"" + std::string(name) + "\" (no " + display + ")";
    return e;
  }
  std::ifstream in(found, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  if (!in) {
    e.error = display + ": cannot be read";
    return e;
  }
  std::vector<std::string> errors;
  std::optional<InputBindings> parsed = InputBindings::Parse(text.str(), display, errors);
  if (!parsed) {
    // Joined with line breaks between the faults and none at the end.
    for (const std::string& line : errors) e.error += (e.error.empty() ? "" : "\n") + line;
    return e;
  }
  e.bindings = std::make_unique<InputBindings>(std::move(*parsed));
  return e;
}

}  // namespace

const InputBindings* InputBindingsLibrary::Find(std::string_view name, std::string& error) {
  // With the root in the key, the same name under another assets root is a separate entry.
  const std::string key = AssetDatabase::Get().Root() + "\n" + std::string(name);
  auto& cache = Cache();
  auto it = cache.find(key);
  if (it == cache.end()) it = cache.emplace(key, Load(name)).first;
  if (!it->second.bindings) error = it->second.error;
  return it->second.bindings.get();
}

// Destroys the bindings themselves, so pointers obtained from Find dangle afterwards.
void InputBindingsLibrary::Clear() { Cache().clear(); }

}  // namespace platform
