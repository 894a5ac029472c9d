#include "app/lib/Runner.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/AllTypes.h"
#include "app/lib/GameSession.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/frontend/GameFrontend.h"
#include "platform/log/Log.h"
#include "platform/scene/BlockPool.h"
#include "platform/scene/World.h"

namespace app {

int RunValidate(const Options& options) {
  RegisterAllTypes();
  platform::Log::SetMuted(true);
  platform::AssetDatabase& db = platform::AssetDatabase::Get();
  db.SetRoot(AssetsRoot());
  // Building scenes offline still needs a world for template stores and the scene index.
  platform::World world;
  const std::vector<platform::AssetMessage> messages = db.Validate(options.validatePaths);
  int errors = 0, warnings = 0;
  for (const platform::AssetMessage& m : messages) {
    std::printf("%s\n", m.Line().c_str());
    (m.error ? errors : warnings)++;
  }
  std::printf("validate: %d error%s, %d warning%s\n", errors, errors == 1 ? "" : "s", warnings,
              warnings == 1 ? "" : "s");
  return errors > 0 ? 1 : 0;
}

int RunGame(const Options& options) {
  GameSession session(options);
  if (session.Start()) {
    while (session.Frame()) {
      // Minimised or in the background: the world is paused; don't spin the processor.
      if (session.Resting()) session.Window()->WaitForEvents(0.05);
    }
  }
  return session.Finish();
}

int Main(int argc, char** argv) {
  platform::pools::KeepFreedMemory();  // a level change reuses the last level's memory
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<Options> options = ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "digbridge: %s\n%s", error.c_str(), Usage());
    return 2;
  }
  if (options->help) {
    std::printf("%s", Usage());
    return 0;
  }
  return options->validate ? RunValidate(*options) : RunGame(*options);
}

}  // namespace app
