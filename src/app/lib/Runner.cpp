#include "app/lib/Runner.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/AllTypes.h"
#include "app/lib/Autopilot.h"
#include "app/lib/StateDump.h"
#include "game/core/GameManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/frontend/Frontend.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/save/SqliteSaveStore.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

#ifndef DIG_ASSETS_DIR
#define DIG_ASSETS_DIR "assets"
#endif

namespace app {
namespace {

volatile std::sig_atomic_t gStop = 0;

// Levels completed during this run: every level's completion event, heard from outside the game.
int gLevelsCompleted = 0;
void OnLevelComplete() { ++gLevelsCompleted; }
void OnSignal(int) { gStop = 1; }

// The designers' files: next to the sources in a developer build; DIGBRIDGE_ASSETS overrides.
std::string AssetsRoot() {
  if (const char* env = std::getenv("DIGBRIDGE_ASSETS"); env && *env) return env;
  return DIG_ASSETS_DIR;
}

constexpr const char* kBootScene = "boot";

}  // namespace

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
  std::signal(SIGINT, OnSignal);
  std::signal(SIGTERM, OnSignal);
  platform::Random::InitState(options.seed);

  const std::string savePath = options.savePath.empty() ? platform::SqliteSaveStore::DefaultPath() : options.savePath;
  platform::SqliteSaveStore store(savePath);
  platform::SaveStore::SetActive(&store);

  RegisterAllTypes();
  platform::AssetDatabase& db = platform::AssetDatabase::Get();
  db.SetRoot(AssetsRoot());

  // A replay is read before anything runs, so a bad file stops the run at once.
  std::optional<platform::InputScript> replay;
  if (!options.replayPath.empty()) {
    std::vector<std::string> errors;
    replay = platform::InputScript::Load(options.replayPath, errors);
    if (!replay) {
      for (const std::string& e : errors) std::fprintf(stderr, "digbridge: %s\n", e.c_str());
      return 1;
    }
  }

  int code = 0;
  {
    platform::World world;
    db.RegisterScenes(world);
    platform::InputDevices& devices = world.GetSystem<platform::InputDevices>();
    platform::InputRecorder recorder;
    if (!options.recordPath.empty()) recorder.Start(devices);
    std::unique_ptr<platform::InputScriptPlayer> player;
    if (replay) {
      player = std::make_unique<platform::InputScriptPlayer>(std::move(*replay));
      player->Start(devices);
    }
    Autopilot pilot;
    if (options.autoplay && !replay) pilot.Start(devices);
    const std::string start = options.scene.empty() ? kBootScene : options.scene;
    if (!world.LoadSceneNow(start)) {
      std::fprintf(stderr, "digbridge: cannot start in scene \"%s\"\n", start.c_str());
      code = 1;
    }
    // The window, unless asked to run headless; without a display the run goes on headless.
    std::unique_ptr<platform::Frontend> window;
    if (!options.headless) {
      window = std::make_unique<platform::Frontend>();
      platform::FrontendOptions fo;
      fo.width = options.width;
      fo.height = options.height;
      if (!window->Open(fo)) {
        // Nobody could play an open-ended session without a window: the autopilot plays it.
        const bool pilotNow = !options.autoplay && !replay && !options.frames && !options.seconds;
        std::printf("No display (%s): running headless%s.\n", window->LastError().c_str(),
                    options.autoplay || pilotNow ? " with the autopilot" : "");
        if (pilotNow) pilot.Start(devices);
        window.reset();
      }
    }
    // Runs of a set length, and the autopilot, step fixed frames so they replay exactly; a player's
    // open-ended session follows the clock.
    const bool fixedStep = !window || options.frames || options.seconds || options.autoplay;
    auto last = std::chrono::steady_clock::now();
    std::int64_t frame = 0;
    const double dt = options.dt;
    game::GameManager* listened = nullptr;
    gLevelsCompleted = 0;
    auto done = [&] {
      if (gStop || world.QuitRequested()) return true;
      if (options.frames) return frame >= *options.frames;
      if (options.seconds) return frame * dt >= *options.seconds - 1e-9;
      return false;  // an endless run stops on a signal or a quit request
    };
    while (code == 0 && !done()) {
      float frameSeconds = static_cast<float>(dt);
      if (window) {
        window->PumpEvents();
        // Minimised or in the background: the world is paused; don't spin the processor.
        if (window->Paused() && !fixedStep) SDL_Delay(50);
        const auto now = std::chrono::steady_clock::now();
        if (!fixedStep) frameSeconds = std::chrono::duration<float>(now - last).count();
        last = now;
      }
      world.Frame(frameSeconds);
      ++frame;
      // Listen to each level's completion once its manager exists (it replaces its event list
      // when it is created, so only later listeners are kept).
      if (game::GameManager* gm = game::GameManager::Instance(); gm && gm != listened) {
        gm->LevelComplete.Add<&OnLevelComplete>();
        listened = gm;
      }
      if (window) {
        if (!options.screenshotPath.empty() && done() && !window->SaveScreenshot(options.screenshotPath)) {
          std::fprintf(stderr, "digbridge: %s\n", window->LastError().c_str());
          code = 1;
        }
        window->Present();
      }
    }
    if (!window && !options.screenshotPath.empty()) {
      std::fprintf(stderr, "digbridge: no screenshot without a display\n");
    }
    if (!options.recordPath.empty()) {
      std::string error;
      if (!recorder.WriteFile(options.recordPath, error)) {
        std::fprintf(stderr, "digbridge: %s\n", error.c_str());
        code = 1;
      }
      recorder.Stop();
    }
    if (player) player->Stop();
    pilot.Stop();
    StateDump dump;
    dump.SetLevelsCompleted(gLevelsCompleted);
    dump.CaptureGame(world);
    world.Quit();  // quit hooks, then the scene's teardown: everything that saves on quit saves
    dump.CaptureStore(store);
    if (window) window->Close();
    if (!options.dumpPath.empty()) {
      std::string error;
      if (!dump.Write(options.dumpPath, error)) {
        std::fprintf(stderr, "digbridge: %s\n", error.c_str());
        code = 1;
      }
    }
  }
  platform::SaveStore::SetActive(nullptr);
  return code;
}

int Main(int argc, char** argv) {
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
