#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DataAsset;
class SceneObject;

// What the loader of one file asks for the things that live in other files: data assets and
// template prototypes, each loaded once by whoever owns them (the run, or one validation pass).
class AssetResolver {
 public:
  // Why a lookup found nothing, or what to know about what it found.
  struct Lookup {
    std::string error;     // nothing found: why
    bool refused = false;  // nothing found because the file has faults, reported with that file
    std::string cycle;     // found while its own file still loads: "data asset "A" → ... → data asset "A""
  };

  // The kinds of files named, as messages say them.
  static constexpr const char* kDataAsset = "data asset";
  static constexpr const char* kTemplate = "template";

  virtual ~AssetResolver() = default;
  // The data asset of that name, loaded on first use; null when it is unknown or refused.
  virtual DataAsset* FindDataAsset(std::string_view name, Lookup& lookup) = 0;
  // The prototype of the template of that name, built on first use; null as above.
  virtual SceneObject* FindTemplate(std::string_view name, Lookup& lookup) = 0;
  // True when the scene index lists a scene of that name; else false with the index as messages name it.
  virtual bool HasScene(std::string_view name, std::string& indexDisplay) = 0;

 protected:
  // Runs load(), the loading of the `kind` ("template") of that name, noting in lookup.cycle when
  // it is already loading further up: files that name each other, directly or through others.
  template <class F>
  auto Track(const char* kind, std::string_view name, Lookup& lookup, F&& load) {
    for (std::size_t i = 0; i < loading_.size(); ++i) {
      if (loading_[i].first != kind || loading_[i].second != name) continue;
      for (std::size_t k = i; k <= loading_.size(); ++k) {
        const auto& [kk, n] = k < loading_.size() ? loading_[k] : loading_[i];
        lookup.cycle += std::string(k > i ? " \u2192 " : "") + kk + " \"" + n + "\"";
      }
      return load();
    }
    loading_.emplace_back(kind, name);
    auto found = load();
    loading_.pop_back();
    return found;
  }

 private:
  std::vector<std::pair<const char*, std::string>> loading_;
};

}  // namespace platform
