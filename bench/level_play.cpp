// Level 1 played by the autopilot, headless and drawn:
//   BM_LevelHeadless: simulated frames per second, and heap allocations per frame after warm-up
//                     (counted through the global allocation functions; goal: zero in steady play).
//   BM_LevelDrawn:    drawn frames per second at 540 x 960 on the software rasteriser (SDL's
//                     offscreen driver) and the share of each frame spent drawing.
//
//   ./bench_level_play --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "app/lib/AllTypes.h"
#include "app/lib/Autopilot.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/frontend/Frontend.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/random/Random.h"
#include "platform/save/MemorySaveStore.h"
#include "platform/scene/World.h"

namespace {
std::atomic<long> gAllocations{0};
}  // namespace

// The counting allocation functions pair malloc with free; g++ cannot see that both halves are
// replaced together and warns of a mismatch where the library inlines them.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace platform;

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWarmFrames = 1500;  // 25 s of play: a round of every goal (the money pile too) before the measured 30 s

// A run of level 1 under the autopilot, from an empty store.
struct LevelRun {
  MemorySaveStore store;
  std::unique_ptr<World> world;
  app::Autopilot pilot;

  LevelRun() {
    Log::SetMuted(std::getenv("DIG_BENCH_LOG") == nullptr);
    Random::InitState(1);
    SaveStore::SetActive(&store);
    app::RegisterAllTypes();
    AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
    world = std::make_unique<World>();
    AssetDatabase::Get().RegisterScenes(*world);
    world->LoadSceneNow("level_01");
    pilot.Start(world->GetSystem<InputDevices>());
  }
  ~LevelRun() {
    pilot.Stop();
    world.reset();
    SaveStore::SetActive(nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world->Frame(kDt);
  }
};

void BM_LevelHeadless(benchmark::State& state) {
  LevelRun run;
  run.Frames(kWarmFrames);
  long frames = 0;
  const long before = gAllocations.load();
  for (auto _ : state) {
    run.world->Frame(kDt);
    ++frames;
  }
  const long allocations = gAllocations.load() - before;
  state.counters["sim_fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_LevelHeadless)->Unit(benchmark::kMicrosecond)->Iterations(1800);

void BM_LevelDrawn(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  LevelRun run;
  Frontend window;
  FrontendOptions options;
  options.hidden = true;
  options.vsync = false;
  options.audio = false;
  if (!window.Open(options)) {
    state.SkipWithError(("no drawing context: " + window.LastError()).c_str());
    return;
  }
  run.Frames(kWarmFrames / 3);
  double drawing = 0, total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    window.PumpEvents();
    run.world->Frame(kDt);  // the game's frame, with the draw calls at its step 9
    const auto framed = std::chrono::steady_clock::now();
    window.Present();
    glFinish();  // an offscreen swap does not wait for the rasteriser: wait, so the time is real
    const auto end = std::chrono::steady_clock::now();
    drawing += window.LastDrawSeconds() + std::chrono::duration<double>(end - framed).count();
    total += std::chrono::duration<double>(end - start).count();
  }
  state.counters["drawn_fps"] = total > 0 ? static_cast<double>(state.iterations()) / total : 0;
  state.counters["draw_share"] = total > 0 ? drawing / total : 0;
  window.Close();
}
BENCHMARK(BM_LevelDrawn)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
