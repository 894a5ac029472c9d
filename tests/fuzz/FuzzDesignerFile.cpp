// Fuzzes the designer-file loader: any bytes as a scene file, built into a scene that never goes
// live, as `digbridge validate` and a level load build them. References resolve against the shipped
// assets, so mutated seeds reach templates and data assets too. First the game's JSON reader and the
// JSON library's read the bytes: both must refuse them with the same message or hold the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/JsonReader.h"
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
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  {
    platform::JsonDocument ours, library;
    std::vector<platform::AssetMessage> ourMessages, libraryMessages;
    const bool read = ours.Parse(text, "fuzz.json", ourMessages);
    if (read != library.ParseWithLibrary(text, "fuzz.json", libraryMessages)) std::abort();
    if (read ? !platform::json::Identical(ours.Root(), library.Root())
             : ourMessages.at(0).text != libraryMessages.at(0).text) {
      std::abort();
    }
  }
  platform::Log::Clear();
  platform::Scene scene("fuzz");
  std::string error;
  platform::AssetDatabase::Get().BuildScene(scene, text, "fuzz.json", error);
  return 0;
}
