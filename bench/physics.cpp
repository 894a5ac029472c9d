// Cost of physics with one moving character body driving in circles over a grid of 1,000, 10,000
// and 100,000 static trigger boxes: one fixed step alone (the body's pose, its pairs, the exact
// overlap tests and the trigger reports), and a whole frame's physics (the body's SimpleMove, then
// the step). Static colliders never meet each other and never update, so the cost must stay that
// of the body's neighbourhood whatever the size of the grid. BM_CharacterSweep: the body's move
// alone over a pit-like floor of 100 to 100,000 solid tiles (its sweeps, rays and push-outs): it
// must cost the same among 100 tiles as among 100,000.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterBody.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

class Counter : public Component {
 public:
  long reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerExit(Collider&) override { ++reports; }
};

// A floor, `count` touching unit trigger boxes in a square grid on it, and the body; or, with
// `tiles`, a floor of `count` solid tiles the body drives on, around the grid's middle.
struct Level {
  testing_support::TestWorld tw;
  CharacterBody* body = nullptr;
  Counter* counter = nullptr;
  int frame = 0;
  float radius = 10;

  explicit Level(int count, bool tiles = false) {
    Log::SetMuted(true);
    RegisterPhysicsTypes();
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    if (!tiles) {
      SceneObject* floor = tw.Create("Floor");
      floor->GetTransform().SetPosition({side * 0.5f, -0.5f, side * 0.5f});
      floor->AddComponent<BoxCollider>()->SetSize({side + 10.0f, 1, side + 10.0f});
    }
    SceneObject* grid = tw.Create("Grid");
    for (int i = 0; i < count; ++i) {
      SceneObject* piece = tw.Create("Piece", &grid->GetTransform());
      auto* box = piece->AddComponent<BoxCollider>();
      if (tiles) {
        piece->GetTransform().SetPosition({(i % side) + 0.5f, -0.1f, (i / side) + 0.5f});
        box->SetSize({1, 0.2f, 1});
      } else {
        piece->GetTransform().SetPosition({(i % side) + 0.5f, 0.5f, (i / side) + 0.5f});
        box->SetIsTrigger(true);
      }
    }
    if (tiles) radius = 3;  // well inside the smallest floor
    SceneObject* car = tw.Create("Car");
    car->GetTransform().SetPosition(Vec3(side * 0.5f + radius, 0.05f, side * 0.5f));
    body = car->AddComponent<CharacterBody>();
    body->SetCenter({0, 1, 0});
    counter = car->AddComponent<Counter>();
    tw.StepFrames(3);
    // A full lap first: every pair the lap meets has been seen once.
    for (int i = 0; i < 600; ++i) {
      Move();
      Physics().OnPhysicsStep(0.02f);
    }
  }
  PhysicsWorld& Physics() { return tw.World().GetSystem<PhysicsWorld>(); }
  // Around a circle (of radius 10 over the triggers) at 6 units per second.
  void Move() {
    const float a = static_cast<float>(frame++) * 0.012f * 10.0f / radius;
    body->SimpleMove(Vec3(-std::sin(a), 0, std::cos(a)) * 6.0f);
  }
  void Report(benchmark::State& state) {
    state.counters["colliders"] = static_cast<double>(Physics().ColliderCount());
    state.counters["pairs"] = static_cast<double>(Physics().PairCount());
    state.counters["reports/frame"] = static_cast<double>(counter->reports) / frame;
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = level.Physics();
  for (auto _ : state) {
    level.Move();
    const auto t0 = std::chrono::steady_clock::now();
    physics.OnPhysicsStep(0.02f);
    const auto t1 = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  level.Report(state);
}

void BM_PhysicsFrame(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)));
  PhysicsWorld& physics = level.Physics();
  for (auto _ : state) {
    level.Move();
    physics.OnPhysicsStep(0.02f);
  }
  level.Report(state);
}

void BM_CharacterSweep(benchmark::State& state) {
  Level level(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    level.Move();
    const auto t1 = std::chrono::steady_clock::now();
    level.Physics().OnPhysicsStep(0.02f);
    state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
  }
  state.counters["grounded"] = level.body->IsGrounded() ? 1 : 0;
}

BENCHMARK(BM_CharacterSweep)->Arg(100)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
