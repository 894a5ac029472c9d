#pragma once
#include <string>
#include <string_view>

namespace platform {

class DataAsset;
class SceneObject;

// What the loader of one file asks for the things that live in other files: data assets and
// template prototypes, each loaded once by whoever owns them (the run, or one validation pass).
class AssetResolver {
 public:
  virtual ~AssetResolver() = default;
  // The data asset of that name, loaded on first use; null with a reason when it is unknown or refused.
  virtual DataAsset* FindDataAsset(std::string_view name, std::string& error) = 0;
  // The prototype of the template of that name, built on first use; null with a reason as above.
  virtual SceneObject* FindTemplate(std::string_view name, std::string& error) = 0;
};

}  // namespace platform
