// Level 1 played by the autopilot, headless and drawn:
//   BM_LevelHeadless: simulated frames per second, and heap allocations per frame after warm-up
//                     (counted through the global allocation functions; goal: zero in steady play).
//   BM_LevelDrawn:    drawn frames per second at 540 x 960 on the software rasteriser (SDL's
//                     offscreen driver) and the share of each frame spent drawing.
//
//   ./bench_level_play --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "LevelRun.h"
#include "platform/frontend/Frontend.h"
#include "support/alloc/CountingAllocator.h"

namespace {

using namespace platform;
using bench::kDt;
using bench::LevelRun;

constexpr int kWarmFrames = 1500;  // 25 s of play: a round of every goal (the money pile too) before the measured 30 s

void BM_LevelHeadless(benchmark::State& state) {
  LevelRun run;
  run.Frames(kWarmFrames);
  long frames = 0;
  const testing_support::AllocationScope scope;
  for (auto _ : state) {
    run.world->Frame(kDt);
    ++frames;
  }
  const auto allocations = static_cast<long>(scope.Count());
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
