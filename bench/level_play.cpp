// Level 1 played by the autopilot, headless and drawn:
//   BM_LevelHeadless: simulated frames per second, and heap allocations per frame after warm-up
//                     (counted through the global allocation functions; goal: zero in steady play).
//   BM_LevelDrawn:    drawn frames per second at 540 x 960 on the software rasteriser (SDL's
//                     offscreen driver) and the share of each frame spent drawing.
//   BM_LongPlay:      3,000 simulated seconds from an empty store, through every level and on into
//                     the second round: heap allocations per frame of steady play (level changes
//                     may allocate; the frames that allocate in steady play go to the error output).
//
//   ./bench_level_play --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "platform/frontend/Frontend.h"
#include "platform/scene/Scene.h"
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

constexpr int kLongPlayFrames = 3000 * 60;
// Frames this close to a level change are the change's: the end show (9 s) before it, the first
// frames of the new level after it.
constexpr int kChangeFrames = 15 * 60;

void BM_LongPlay(benchmark::State& state) {
  LevelRun run;
  std::vector<std::uint32_t> allocations(kLongPlayFrames);
  struct Change {
    int frame;
    std::string level;
  };
  std::vector<Change> changes{{0, run.world->ActiveSceneName()}};
  const Scene* scene = &run.world->ActiveScene();
  for (auto _ : state) {
    for (int i = 0; i < kLongPlayFrames; ++i) {
      const std::size_t before = testing_support::AllocationCount();
      run.world->Frame(kDt);
      allocations[static_cast<std::size_t>(i)] =
          static_cast<std::uint32_t>(testing_support::AllocationCount() - before);
      if (&run.world->ActiveScene() != scene) {
        scene = &run.world->ActiveScene();
        changes.push_back({i, run.world->ActiveSceneName()});
      }
    }
  }
  long steadyFrames = 0, steadyAllocations = 0, listed = 0;
  std::size_t next = 1;  // the first change after frame i
  for (int i = 0; i < kLongPlayFrames; ++i) {
    while (next < changes.size() && changes[next].frame <= i) ++next;
    const Change& last = changes[next - 1];
    const bool afterChange = i - last.frame < kChangeFrames;  // the first level's load too
    const bool beforeChange = next < changes.size() && changes[next].frame - i <= kChangeFrames;
    if (afterChange || beforeChange) continue;
    ++steadyFrames;
    const std::uint32_t n = allocations[static_cast<std::size_t>(i)];
    steadyAllocations += n;
    if (n > 0 && listed++ < 40) {
      std::fprintf(stderr, "steady play allocates: %u at frame %d (%s, %.1f s after its load)\n", n, i,
                   last.level.c_str(), (i - last.frame) * kDt);
    }
  }
  state.counters["levels"] = static_cast<double>(changes.size() - 1);
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["steady_allocs_per_frame"] =
      steadyFrames ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
}
BENCHMARK(BM_LongPlay)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
