#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Resource;

// Run-wide registry of the modules' resource loaders by resource type name ("Mesh", "AudioClip"),
// through which files resolve {"resource": "cube"}. Each name is loaded once and cached for the run.
class ResourceLoaders {
 public:
  // Loads a resource by name; the loader keeps ownership. Null with a reason when there is none.
  using Loader = std::function<Resource*(std::string_view name, std::string& error)>;
  // Makes a resource by name; the registry owns it for the run. Null with a reason when there is none.
  using Maker = std::function<std::unique_ptr<Resource>(std::string_view name, std::string& error)>;

  // The run's registry.
  static ResourceLoaders& Get();

  // Adds or replaces the loader of a resource type (the loader owns what it returns).
  void Register(std::string_view typeName, Loader loader);
  // Adds or replaces the loader of a resource type whose resources the registry keeps.
  void RegisterMaker(std::string_view typeName, Maker maker);
  // True when a loader for the type is registered.
  bool Has(std::string_view typeName) const;
  // The resource of that type and name, loaded on first use; null with a reason when it has none.
  Resource* Load(std::string_view typeName, std::string_view name, std::string& error);

  // Forgets cached resources (loaders stay): for tests.
  void ClearCache();
  // Forgets loaders and cached resources: for tests.
  void Clear();

 private:
  struct Cached {
    Resource* resource = nullptr;
    std::string error;  // a failed load is remembered too, so it is tried once
  };
  std::map<std::string, Loader, std::less<>> loaders_;
  std::map<std::string, Cached, std::less<>> cache_;  // key: type + '\n' + name
  std::vector<std::unique_ptr<Resource>> owned_;
};

}  // namespace platform
