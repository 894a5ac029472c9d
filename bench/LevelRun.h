// A level played by the autopilot from an empty store, shared by the level benchmarks.
#pragma once
#include <cstdlib>
#include <memory>
#include <string>

#include "app/lib/AllTypes.h"
#include "app/lib/Autopilot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/scene/BlockPool.h"
#include "platform/scene/World.h"

namespace bench {

constexpr float kDt = 1.0f / 60.0f;

struct LevelRun {
  platform::MemorySaveStore store;
  std::unique_ptr<platform::World> world;
  app::Autopilot pilot;

  // Level 1 from the assets under `root`; `load` false leaves the loading to the caller.
  explicit LevelRun(const std::string& root = DIG_ASSETS_DIR, bool load = true) {
    using namespace platform;
    pools::KeepFreedMemory();  // as the game does at its start
    Log::SetMuted(std::getenv("DIG_BENCH_LOG") == nullptr);
    Random::InitState(1);
    SaveStore::SetActive(&store);
    app::RegisterAllTypes();
    AssetDatabase::Get().SetRoot(root);
    world = std::make_unique<World>();
    AssetDatabase::Get().RegisterScenes(*world);
    if (load) Load();
  }
  ~LevelRun() {
    pilot.Stop();
    world.reset();
    platform::SaveStore::SetActive(nullptr);
  }
  LevelRun(const LevelRun&) = delete;
  LevelRun& operator=(const LevelRun&) = delete;

  bool Load() {
    const bool loaded = world->LoadSceneNow("level_01");
    pilot.Start(world->GetSystem<platform::InputDevices>());
    return loaded;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kDt);
  }
};

}  // namespace bench
