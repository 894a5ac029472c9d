// Fuzzes the designer-file loader: any bytes as a scene file, built into a scene that never goes
// live, as `digbridge validate` and a level load build them. References resolve against the shipped
// assets, so mutated seeds reach templates and data assets too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/lib/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/World.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static platform::World* world = [] {
    platform::Log::SetMuted(true);
    app::RegisterAllTypes();
    platform::AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
    return new platform::World();
  }();
  (void)world;
  platform::Log::Clear();
  platform::Scene scene("fuzz");
  std::string error;
  platform::AssetDatabase::Get().BuildScene(scene, std::string_view(reinterpret_cast<const char*>(data), size),
                                            "fuzz.json", error);
  return 0;
}
