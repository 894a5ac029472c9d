#include "app/lib/GameSession.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/AllTypes.h"
#include "app/lib/LevelStats.h"
#include "app/lib/Runner.h"
#include "app/lib/StateDump.h"
#include "app/lib/StopSignals.h"
#include "game/core/GameManager.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/frontend/GameFrontend.h"
#include "platform/input/InputDevices.h"
#include "platform/input/InputScriptPlayer.h"
#include "platform/random/Random.h"
#include "platform/render/Display.h"
#include "platform/save/SqliteSaveStore.h"
#include "platform/scene/FrameSystem.h"
#include "platform/scene/World.h"

#ifndef DIG_ASSETS_DIR
#define DIG_ASSETS_DIR "assets"
#endif

namespace app {
namespace {

constexpr const char* kBootScene = "boot";

}  // namespace

std::string AssetsRoot() {
  if (const char* env = std::getenv("DIGBRIDGE_ASSETS"); env && *env) return env;
  return DIG_ASSETS_DIR;
}

// Counts the levels completed during the run: it listens to each level's completion event as soon
// as the level is live, before its first frame (a level can complete on that frame).
class LevelWatch : public platform::FrameSystem {
 public:
  int Completed() const { return completed_; }
  // The first scene that could not be loaded in this run, and why (empty while none failed).
  const std::string& FailedScene() const { return failedScene_; }
  const std::string& Failure() const { return failure_; }

  void OnSceneLoadFailed(const std::string& name, const std::string& error) override {
    if (!failedScene_.empty()) return;
    failedScene_ = name;
    failure_ = error;
  }
  void OnSceneLoaded() override {
    game::GameManager* manager = game::GameManager::Instance();
    if (!manager || manager == listened_) return;
    manager->LevelComplete.Add<&LevelWatch::OnLevelComplete>(this);
    listened_ = manager;
  }

 private:
  void OnLevelComplete() { ++completed_; }

  game::GameManager* listened_ = nullptr;
  int completed_ = 0;
  std::string failedScene_, failure_;
};

GameSession::GameSession(const Options& options, FrontendFactory makeWindow)
    : options_(options), makeWindow_(makeWindow ? makeWindow : &platform::MakeFrontend) {}

GameSession::~GameSession() { Finish(); }

bool GameSession::ReadReplay() {
  if (options_.replayPath.empty()) return true;
  std::vector<std::string> errors;
  replay_ = platform::InputScript::Load(options_.replayPath, errors);
  for (const std::string& e : errors) std::fprintf(stderr, "digbridge: %s\n", e.c_str());
  return replay_.has_value();
}

bool GameSession::Start() {
  started_ = true;
  StopSignals::Install();
  platform::Random::InitState(options_.seed);

  const std::string savePath = options_.savePath.empty() ? platform::SqliteSaveStore::DefaultPath() : options_.savePath;
  store_ = std::make_unique<platform::SqliteSaveStore>(savePath);
  platform::SaveStore::SetActive(store_.get());

  RegisterAllTypes();
  platform::AssetDatabase& db = platform::AssetDatabase::Get();
  db.SetRoot(AssetsRoot());

  // A replay is read before anything runs, so a bad file stops the run at once.
  if (!ReadReplay()) {
    code_ = 1;
    return false;
  }

  world_ = std::make_unique<platform::World>();
  db.RegisterScenes(*world_);
  levels_ = &world_->GetSystem<LevelWatch>();
  world_->GetSystem<LevelStats>();
  platform::InputDevices& devices = world_->GetSystem<platform::InputDevices>();
  if (!options_.recordPath.empty()) recorder_.Start(devices);
  if (replay_) {
    player_ = std::make_unique<platform::InputScriptPlayer>(std::move(*replay_));
    player_->Start(devices);
  }
  if (options_.autoplay && !player_) pilot_.Start(devices);
  // The screen the interface is laid out for, also headless (a window sets its own when it opens).
  platform::Display::SetSize(platform::Vec2(static_cast<float>(options_.width), static_cast<float>(options_.height)));
  const std::string start = options_.scene.empty() ? kBootScene : options_.scene;
  if (!world_->LoadSceneNow(start)) {
    std::fprintf(stderr, "digbridge: cannot start in scene \"%s\"\n", start.c_str());
    code_ = 1;
    return false;
  }
  if (!options_.headless) OpenWindow();
  // Runs of a set length, and the autopilot, step fixed frames so they replay exactly; a player's
  // open-ended session follows the clock.
  fixedStep_ = !window_ || options_.frames || options_.seconds || options_.autoplay;
  last_ = std::chrono::steady_clock::now();
  return true;
}

// The window; without a display the run goes on headless.
void GameSession::OpenWindow() {
  window_ = makeWindow_();
  if (!window_) return;
  platform::FrontendOptions fo;
  fo.width = options_.width;
  fo.height = options_.height;
  if (window_->Open(fo)) return;
  // Nobody could play an open-ended session without a window: the autopilot plays it.
  const bool pilotNow = !options_.autoplay && !player_ && !options_.frames && !options_.seconds;
  std::printf("No display (%s): running headless%s.\n", window_->LastError().c_str(),
              options_.autoplay || pilotNow ? " with the autopilot" : "");
  if (pilotNow) pilot_.Start(world_->GetSystem<platform::InputDevices>());
  window_.reset();
}

bool GameSession::Done() const {
  if (StopSignals::Requested() || world_->QuitRequested()) return true;
  if (options_.frames) return frame_ >= *options_.frames;
  if (options_.seconds) return static_cast<double>(frame_) * options_.dt >= *options_.seconds - 1e-9;
  return false;  // an endless run stops on a signal or a quit request
}

bool GameSession::Frame() {
  if (!world_ || finished_ || code_ != 0 || Done()) return false;
  float seconds = options_.dt;
  if (window_) {
    window_->PumpEvents();
    const auto now = std::chrono::steady_clock::now();
    if (!fixedStep_) seconds = std::chrono::duration<float>(now - last_).count();
    last_ = now;
  }
  world_->Frame(seconds);
  ++frame_;
  if (!levels_->FailedScene().empty() && !brokenLevelShown_) ShowBrokenLevel();
  if (window_) EndFrame();
  return code_ == 0 && !Done();
}

// A level that cannot load leaves the game where it was (the boot scene's plain screen, or a
// finished level): say so, on the screen where there is one. Headless, the run ends with an error;
// in a window the message stays until the player closes it, and the run then ends with an error.
void GameSession::ShowBrokenLevel() {
  brokenLevelShown_ = true;
  const std::string text = "The level \"" + levels_->FailedScene() + "\" could not be loaded:\n" + levels_->Failure();
  std::fprintf(stderr, "digbridge: %s\n", text.c_str());
  failed_ = true;
  if (window_) {
    window_->ShowMessage("Sorry, this level cannot be played.\n\n" + text);
  } else {
    code_ = 1;
  }
}

// The last frame of a run with a screenshot is taken before it is shown.
void GameSession::EndFrame() {
  if (!options_.screenshotPath.empty() && Done() && !window_->SaveScreenshot(options_.screenshotPath)) {
    std::fprintf(stderr, "digbridge: %s\n", window_->LastError().c_str());
    code_ = 1;
  }
  window_->Present();
}

bool GameSession::Resting() const { return window_ && !fixedStep_ && window_->Paused(); }

std::string GameSession::DumpText() const {
  if (!world_ || finished_) return {};
  StateDump dump;
  dump.SetLevelsCompleted(levels_->Completed());
  dump.CaptureGame(*world_);
  dump.CaptureStore(*store_);
  return dump.Text();
}

int GameSession::Finish() {
  if (finished_ || !started_) return code_;
  finished_ = true;
  if (world_) {
    if (!window_ && !options_.screenshotPath.empty()) {
      std::fprintf(stderr, "digbridge: no screenshot without a display\n");
    }
    if (!options_.recordPath.empty()) {
      std::string error;
      if (!recorder_.WriteFile(options_.recordPath, error)) {
        std::fprintf(stderr, "digbridge: %s\n", error.c_str());
        code_ = 1;
      }
      recorder_.Stop();
    }
    if (player_) player_->Stop();
    const bool piloted = pilot_.Playing();
    pilot_.Stop();
    StateDump dump;
    dump.SetLevelsCompleted(levels_->Completed());
    dump.CaptureLevelStats(world_->GetSystem<LevelStats>());
    dump.CaptureGame(*world_);
    // A headless autopilot run has nobody watching: say in one line how far it got.
    if (piloted && !window_) std::printf("digbridge: %s\n", dump.Summary().c_str());
    world_->Quit();  // quit hooks, then the scene's teardown: everything that saves on quit saves
    dump.CaptureStore(*store_);
    if (window_) window_->Close();
    if (!options_.dumpPath.empty()) {
      std::string error;
      if (!dump.Write(options_.dumpPath, error)) {
        std::fprintf(stderr, "digbridge: %s\n", error.c_str());
        code_ = 1;
      }
    }
    window_.reset();
    player_.reset();
    world_.reset();
  }
  platform::SaveStore::SetActive(nullptr);
  store_.reset();
  StopSignals::Finished();
  if (failed_ && code_ == 0) code_ = 1;
  return code_;
}

}  // namespace app
