// Drawn frames per second at 540 x 960 on the software rasteriser (Mesa's llvmpipe through SDL's
// offscreen driver): ~1,500 instanced lit cubes in their own colours, a few blob shadows, and an
// interface of rounded panels and texts, as a level's busiest picture. Reports frames per second
// and the share of each frame spent drawing (drawing and the swap, where the rasteriser's work is
// waited for) against the whole frame (the world's frame plus the swap).
//
//   ./bench_draw --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
//   (DIG_BENCH_SHOT=shot.png saves the picture after warm-up.)
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/frontend/Frontend.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

// A level-sized picture: a 30 x 50 field of cubes seen from the chase camera's angle, a few
// casters over it, and the game's interface.
struct DrawScene {
  explicit DrawScene(int cubes, bool withInterface) {
    SceneObject* cam = world.Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->GetTransform().SetPositionAndRotation(Vec3(0, 22, -20), math::Euler(Vec3(45, 0, 0)));
    lit.SetColor(Color::White());
    caster.MutableProperties().SetFloat("_BlobShadow", 1.0f);
    Mesh* cube = Mesh::Builtin("cube");
    const int columns = 30;
    for (int i = 0; i < cubes; ++i) {
      SceneObject* o = world.Create("Piece");
      const int x = i % columns, z = i / columns;
      o->GetTransform().SetPosition(
          Vec3(static_cast<float>(x - columns / 2) * 1.1f, 0.5f, static_cast<float>(z) * 1.1f - 20));
      auto* r = o->AddComponent<MeshRenderer>();
      r->SetMesh(cube);
      r->SetSharedMaterial(&lit);
      MaterialPropertyBlock b;
      b.SetColor("_BaseColor", Color(0.3f + 0.7f * static_cast<float>(x) / columns, 0.4f,
                                     0.3f + 0.7f * static_cast<float>(z % 50) / 50, 1));
      r->SetPropertyBlock(b);
    }
    for (int i = 0; i < 8; ++i) {
      SceneObject* o = world.Create("Caster");
      o->GetTransform().SetPosition(Vec3(static_cast<float>(i) * 3 - 12, 2.5f, -5));
      auto* r = o->AddComponent<MeshRenderer>();
      r->SetMesh(Mesh::Builtin("sphere"));
      r->SetSharedMaterial(&caster);
    }
    if (!withInterface) return;
    SceneObject* canvas = world.Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto panel = [&](const Vec2& at, const Vec2& size, const Color& c) {
      SceneObject* o = world.Create("Panel", &canvas->GetTransform());
      o->GetTransform().SetLocalPosition(Vec3(at, 0));
      auto* img = o->AddComponent<UiImage>();
      img->Rect()->SetSize(size);
      img->SetCornerRadius(24);
      img->SetColor(c);
      return o;
    };
    auto text = [&](SceneObject* parent, const char* content, float size) {
      SceneObject* o = world.Create("Text", &parent->GetTransform());
      auto* t = o->AddComponent<UiText>();
      t->Rect()->SetSize(Vec2(400, 80));
      t->SetFontSize(size);
      t->SetText(content);
      return t;
    };
    SceneObject* money = panel(Vec2(400, 900), Vec2(240, 80), Color(0, 0, 0, 0.5f));
    moneyText = text(money, "0", 48);
    SceneObject* level = panel(Vec2(120, 900), Vec2(200, 80), Color(0, 0, 0, 0.5f));
    text(level, "LEVEL 1", 40);
    for (int i = 0; i < 3; ++i) {
      SceneObject* b = panel(Vec2(100 + 170 * static_cast<float>(i), 90), Vec2(150, 120), Color(0.2f, 0.6f, 1, 0.9f));
      text(b, i == 0 ? "SPEED" : (i == 1 ? "CAPACITY" : "POWER"), 28);
    }
  }

  testing_support::TestWorld world{1.0f / 60.0f};
  Material lit;
  Material caster;
  UiText* moneyText = nullptr;
};

void DrawFrames(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Log::SetMuted(true);
  DrawScene scene(static_cast<int>(state.range(0)), state.range(1) != 0);
  Frontend frontend;
  FrontendOptions o;
  o.hidden = true;
  o.audio = false;
  o.vsync = false;
  if (!frontend.Open(o)) {
    state.SkipWithError(("no offscreen GL window: " + frontend.LastError()).c_str());
    return;
  }
  TextBuilder money(16);
  // Warm-up: uploads, buffer growth, shader compiles in the driver.
  for (int i = 0; i < 10; ++i) {
    scene.world.StepFrames(1);
    frontend.Present();
  }
  if (const char* shot = std::getenv("DIG_BENCH_SHOT")) frontend.SaveScreenshot(shot);
  const double tick = 1.0 / static_cast<double>(SDL_GetPerformanceFrequency());
  double drawing = 0, total = 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (scene.moneyText) scene.moneyText->SetText(money.Clear().Append(static_cast<int>(frames * 5)));
    const Uint64 a = SDL_GetPerformanceCounter();
    scene.world.StepFrames(1);  // the frame, its drawing at step 9 included
    const Uint64 b = SDL_GetPerformanceCounter();
    frontend.Present();
    // An offscreen surface's swap need not wait for the rasteriser; a window's does. Wait here,
    // so every frame's pixels are really made.
    glFinish();
    const Uint64 c = SDL_GetPerformanceCounter();
    drawing += frontend.LastDrawSeconds() + static_cast<double>(c - b) * tick;
    total += static_cast<double>(c - a) * tick;
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["draw_share"] = total > 0 ? drawing / total : 0;
  state.counters["instances"] = static_cast<double>(frontend.Scene().LastStats().instances);
  state.counters["draw_calls"] =
      static_cast<double>(frontend.Scene().LastStats().drawCalls + frontend.Ui().LastStats().drawCalls);
}
BENCHMARK(DrawFrames)
    ->ArgNames({"cubes", "ui"})
    ->Args({1500, 1})
    ->Args({1500, 0})
    ->Args({5000, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
