// Level 1 as shipped and with its pit widened to ~2k, ~10k and ~50k pieces, played by the autopilot. For each
// size:
// - the steady headless frame: the median wall time of frames 1,500-3,900, taken in five runs that go
//   round the sizes in turn (forwards, then backwards), so that a busy spell of the machine falls on
//   every size alike; the figure is the median of the five runs. Beside it the mean frame (median of
//   the five means), which follows the rarer heavy frames; and heap allocations per frame;
// - the load, up to the end of the first frame: in each of five processes started in turn round the sizes
//   (a process keeps the speed the machine gives it when it starts, and on a shared virtual machine that
//   varies by up to two times from one to the next), the median of fresh loads after a warm one; the
//   figure is the median of the five, shown with the slowest and fastest;
// - the drawn frame on the software rasteriser at 540 x 960 (SDL's offscreen driver);
// then the ratios against the shipped level. The last line sums it up:
//
//   scale: frame_ratio=R load2k_ms=A load10k_ms=B drawn10k_fps=C
//
// R is the steady frame (the median above) at 50k pieces over the shipped level's. The wider levels are written by
// bench/scaled_level.py into the build folder on first use (the 50k one takes a while).
//
//   ./bench_level_scale                 # every size
//   ./bench_level_scale --sizes 0,59    # pieces a side of the top layer (0: the shipped level 1)
//   ./bench_level_scale --no-draw       # headless only
//   ./bench_level_scale --load 27       # the loads of one process only, each with the pages it faulted in
//                                       # (stderr; its median: the last line)
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*' ./bench_level_scale --callgrind 0
//                                       # instructions of frames 1,500-3,900 only (divide by 2,400)
//   valgrind --tool=callgrind --toggle-collect='*MeasuredLoad*' ./bench_level_scale --callgrind-load 59
//                                       # instructions of one load (after a warm one)
//   valgrind --tool=callgrind --toggle-collect='*MeasuredSwitch*' ./bench_level_scale --callgrind-switch 59
//                                       # the same, with the played level torn down first
#include <epoxy/gl.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LevelRun.h"
#include "platform/frontend/Frontend.h"
#include "platform/frontend/SceneView.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderQueue.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/alloc/CountingAllocator.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWarmFrames = 1500;      // a round of every goal before measuring
constexpr int kMeasuredFrames = 2400;  // frames 1,500 to 3,900
constexpr int kHeadlessRuns = 5;
constexpr int kLoadProcesses = 5;
constexpr int kDrawnWarm = 300;
constexpr int kDrawnFrames = 120;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

struct Size {
  int side = 0;  // 0: the shipped level
  std::string root;
  long pieces = 0;
  double frameUs = 0;
  std::vector<double> frameRuns;  // the median frame of each headless run
  double meanUs = 0;
  std::vector<double> meanRuns;  // the mean frame of each headless run
  double allocsPerFrame = 0;
  double loadMs = 0;
  std::vector<double> loadRuns;  // the median load of each process
  double drawnMs = 0;
  std::size_t triangles = 0, allTriangles = 0;  // of the scene, drawn and without culling or coarser meshes
  double submitMs = 0;  // of it, the processor's part of the scene and interface drawing (queue, uploads, calls)
  std::size_t colliders = 0;
};

// Pieces of the loaded level: the objects of its layers.
long PiecesOf(platform::World& world) {
  long n = 0;
  if (platform::SceneObject* layers = world.ActiveScene().Find("Layers")) {
    for (platform::Transform* layer : layers->GetTransform().Children()) n += long(layer->Children().size());
  }
  return n;
}

std::string RootFor(int side) {
  if (side <= 0) return DIG_ASSETS_DIR;
  const std::string root = std::string(DIG_BENCH_LEVELS_DIR) + "/" + std::to_string(side);
  const std::string command = "python3 '" + std::string(DIG_BENCH_SOURCE_DIR) + "/scaled_level.py' --size " +
                              std::to_string(side) + " --out '" + root + "'";
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "could not write the level with %d pieces a side\n", side);
    std::exit(1);
  }
  return root;
}

// Kept out of line under their own names: callgrind collects only inside them (--toggle-collect).
[[gnu::noinline]] void MeasuredFrames(bench::LevelRun& run, int frames) { run.Frames(frames); }
// A load counts up to the end of the level's first frame, where the first hooks run and the
// collision trees are built.
[[gnu::noinline]] void MeasuredLoad(bench::LevelRun& run) {
  run.world->LoadSceneNow("level_01");
  run.world->Frame(bench::kDt);
}

// A level change as the player meets it: the played level torn down, the next one loaded and its first frame.
[[gnu::noinline]] void MeasuredSwitch(bench::LevelRun& run) { MeasuredLoad(run); }

void Headless(Size& s) {
  bench::LevelRun run(s.root);
  run.Frames(kWarmFrames);
  std::vector<double> times;
  times.reserve(kMeasuredFrames);
  const testing_support::AllocationScope allocations;
  for (int i = 0; i < kMeasuredFrames; ++i) {
    const auto start = Clock::now();
    run.world->Frame(bench::kDt);
    times.push_back(Ms(Clock::now() - start) * 1000.0);
  }
  s.allocsPerFrame = double(allocations.Count()) / kMeasuredFrames;
  s.frameRuns.push_back(Median(times));
  s.frameUs = Median(s.frameRuns);
  double sum = 0;
  for (double t : times) sum += t;
  s.meanRuns.push_back(sum / kMeasuredFrames);
  s.meanUs = Median(s.meanRuns);
  if (auto* physics = run.world->FindSystem<platform::PhysicsWorld>()) s.colliders = physics->ColliderCount();
  s.pieces = PiecesOf(*run.world);
}

// The loads of one process: the median of fresh loads after a warm one.
double LoadsHere(const std::string& root, int side) {
  const int repeats = side > 100 ? 2 : 5;
  {
    bench::LevelRun warm(root);  // data assets, templates and the file cache
  }
  std::vector<double> times;
  for (int i = 0; i < repeats; ++i) {
    bench::LevelRun run(root, false);
    rusage r0{}, r1{};
    getrusage(RUSAGE_SELF, &r0);
    const auto start = Clock::now();
    MeasuredLoad(run);
    times.push_back(Ms(Clock::now() - start));
    getrusage(RUSAGE_SELF, &r1);
    std::fprintf(stderr, "load %d: %.1f ms, %ld pages faulted in\n", i + 1, times.back(), r1.ru_minflt - r0.ru_minflt);
  }
  return Median(times);
}

// The same in a new process of this program (`--load SIDE`); 0 when it fails.
double LoadInProcess(int side) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 0;
  self[n] = '\0';
  char command[4200];
  std::snprintf(command, sizeof command, "'%s' --load %d 2>/dev/null", self, side);
  FILE* child = popen(command, "r");
  if (!child) return 0;
  double ms = 0;
  char line[256];
  while (std::fgets(line, sizeof line, child)) std::sscanf(line, "load_ms=%lf", &ms);
  return pclose(child) == 0 ? ms : 0;
}

bool Drawn(Size& s) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  bench::LevelRun run(s.root);
  platform::Frontend window;
  platform::FrontendOptions options;
  options.hidden = true;
  options.vsync = false;
  options.audio = false;
  if (!window.Open(options)) {
    std::fprintf(stderr, "no drawing context (%s): drawn frames left out\n", window.LastError().c_str());
    return false;
  }
  run.Frames(kDrawnWarm);
  std::vector<double> times, submit;
  for (int i = 0; i < kDrawnFrames; ++i) {
    const auto start = Clock::now();
    window.PumpEvents();
    run.world->Frame(bench::kDt);
    window.Present();
    glFinish();  // an offscreen swap does not wait for the rasteriser
    times.push_back(Ms(Clock::now() - start));
    submit.push_back(window.LastDrawSeconds() * 1000.0);
  }
  s.drawnMs = Median(times);
  s.submitMs = Median(submit);
  // Triangles of the last frame's scene as drawn (culled, far things coarser), and without the view.
  if (platform::RenderSystem* system = platform::RenderSystem::Current()) {
    const platform::SceneView view = platform::SceneView::FromWorld(540.0f / 960.0f);
    platform::RenderQueue queue;
    auto triangles = [&] {
      std::size_t n = 0;
      for (const platform::RenderBatch& b : queue.Batches()) n += b.mesh->TriangleCount() * b.count;
      return n;
    };
    queue.Collect(*system, platform::RenderView{view.eye, view.projection * view.view, 960.0f});
    s.triangles = triangles();
    queue.Collect(*system, view.eye);
    s.allTriangles = triangles();
  }
  window.Close();
  return true;
}

std::vector<int> ParseSizes(const std::string& text) {
  std::vector<int> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t comma = text.find(',', at);
    out.push_back(std::atoi(text.substr(at, comma - at).c_str()));
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sides{0, 27, 59, 130};
  bool draw = true;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sizes" && i + 1 < argc) {
      sides = ParseSizes(argv[++i]);
    } else if (a == "--no-draw") {
      draw = false;
    } else if (a == "--load" && i + 1 < argc) {
      const int side = std::atoi(argv[++i]);
      const double ms = LoadsHere(RootFor(side), side);
      std::fflush(stdout);  // the autopilot's lines come first; the figure is the last line
      std::printf("load_ms=%.3f\n", ms);
      return 0;
    } else if (a == "--callgrind-load" && i + 1 < argc) {
      const std::string root = RootFor(std::atoi(argv[++i]));
      { bench::LevelRun warm(root); }
      bench::LevelRun run(root, false);
      MeasuredLoad(run);
      return 0;
    } else if (a == "--callgrind-switch" && i + 1 < argc) {
      bench::LevelRun run(RootFor(std::atoi(argv[++i])));
      run.Frames(60);
      MeasuredSwitch(run);
      return 0;
    } else if (a == "--callgrind" && i + 1 < argc) {
      bench::LevelRun run(RootFor(std::atoi(argv[++i])));
      run.Frames(kWarmFrames);
      MeasuredFrames(run, kMeasuredFrames);
      return 0;
    } else {
      std::fprintf(stderr,
                   "usage: bench_level_scale [--sizes 0,27,59,130] [--no-draw] [--load SIDE] [--callgrind SIDE] "
                   "[--callgrind-load SIDE] [--callgrind-switch SIDE]\n");
      return 2;
    }
  }

  // The autopilot reports its goals on the standard output: keep them out of the results (set
  // DIG_BENCH_LOG to see them).
  std::fflush(stdout);
  FILE* out = stdout;
  if (std::getenv("DIG_BENCH_LOG") == nullptr) {
    const int results = dup(1);
    const int null = open("/dev/null", O_WRONLY);
    if (results >= 0 && null >= 0 && dup2(null, 1) >= 0) out = fdopen(results, "w");
    if (null >= 0) close(null);
  }

  std::vector<Size> sizes;
  for (int side : sides) {
    Size s;
    s.side = side;
    s.root = RootFor(side);
    sizes.push_back(s);
  }
  for (int run = 0; run < kHeadlessRuns; ++run) {
    // Every other round backwards: no size is always the first (or last) of a round.
    for (std::size_t k = 0; k < sizes.size(); ++k) Headless(sizes[run % 2 ? sizes.size() - 1 - k : k]);
  }
  for (int run = 0; run < kLoadProcesses; ++run) {
    for (std::size_t k = 0; k < sizes.size(); ++k) {
      Size& s = sizes[run % 2 ? sizes.size() - 1 - k : k];
      if (const double ms = LoadInProcess(s.side); ms > 0) s.loadRuns.push_back(ms);
    }
  }
  for (Size& s : sizes) {
    if (s.loadRuns.empty()) s.loadRuns.push_back(LoadsHere(s.root, s.side));  // no second process: here
    s.loadMs = Median(s.loadRuns);
  }
  bool drawn = draw;
  for (Size& s : sizes) {
    if (drawn) drawn = Drawn(s);
    std::fprintf(
        out,
        "%6ld pieces (%5zu colliders): frame %8.1f us (mean %6.1f)  allocs/frame %.3f  load %8.1f ms (%.1f-%.1f)  "
        "drawn %6.2f ms (%5.1f fps, %.2f ms submitting, %zu of %zu triangles)\n",
        s.pieces, s.colliders, s.frameUs, s.meanUs, s.allocsPerFrame, s.loadMs,
        *std::min_element(s.loadRuns.begin(), s.loadRuns.end()),
        *std::max_element(s.loadRuns.begin(), s.loadRuns.end()), s.drawnMs, s.drawnMs > 0 ? 1000.0 / s.drawnMs : 0.0,
        s.submitMs, s.triangles, s.allTriangles);
    std::fflush(out);
  }
  const Size& base = sizes.front();
  for (const Size& s : sizes) {
    std::fprintf(out, "%6ld pieces: frame x%.2f (mean x%.2f)  load x%.2f  drawn x%.2f\n", s.pieces,
                 s.frameUs / base.frameUs, s.meanUs / base.meanUs, s.loadMs / base.loadMs,
                 base.drawnMs > 0 ? s.drawnMs / base.drawnMs : 0.0);
  }
  auto find = [&](int side) -> const Size* {
    for (const Size& s : sizes)
      if (s.side == side) return &s;
    return nullptr;
  };
  const Size* k2 = find(27);
  const Size* k10 = find(59);
  const Size* k50 = find(130);
  const Size* small = find(0);
  std::fprintf(out, "scale: frame_ratio=%.2f load2k_ms=%.1f load10k_ms=%.1f drawn10k_fps=%.1f\n",
               k50 && small ? k50->frameUs / small->frameUs : 0.0, k2 ? k2->loadMs : 0.0, k10 ? k10->loadMs : 0.0,
               k10 && k10->drawnMs > 0 ? 1000.0 / k10->drawnMs : 0.0);
  std::fflush(out);
  return 0;
}
