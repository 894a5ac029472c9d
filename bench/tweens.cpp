// Cost of one tween step (frame step 8) with 1,000 and 10,000 running tweens: a mix of the kinds the
// game runs (moves back and forth, endless spins, punches, jumps), and plain moves alone.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

namespace {

using platform::Ease;
using platform::LoopType;
using platform::Time;
using platform::Transform;
using platform::Tween;
using platform::TweenService;
using platform::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

// The kind follows the index, so 1,000 tweens give 250 of each. All of them loop with -1, that is
// without end, so none finishes and the number being stepped stays the same.
void StartMixed(Transform& t, int i) {
  switch (i % 4) {
    case 0:
      Tween::Move(t, {1, 2, 3}, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
      break;
    case 1:
      Tween::RotateBy(t, {0, 360, 0}, 90).SetSpeedBased().SetLoops(-1).SetEase(Ease::Linear);
      break;
    case 2:
      Tween::PunchScale(t, {0.3f, 0.3f, 0.3f}, 0.4f).SetLoops(-1);
      break;
    default:
      Tween::Jump(t, {4, 0, 0}, 2, 1, 0.7f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce);
      break;
  }
}

// Durations grow by a millisecond per index, from 0.5 s at i = 0 to 1.499 s at i = 999, so the
// loops turn on different frames instead of all together.
void StartMove(Transform& t, int i) { Tween::Move(t, {1, 2, 3}, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo); }

template <void (*Start)(Transform&, int)>
void BM_TweenStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  testing_support::TestWorld tw(kFrame);
  Tween::SetCapacity(n, 10);
  std::vector<Transform*> objects;
  objects.reserve(n);
  for (int i = 0; i < n; ++i) objects.push_back(&tw.Create("O")->GetTransform());
  for (int i = 0; i < n; ++i) Start(*objects[i], i);
  // Two whole frames run before timing starts, which keeps the work of the first steps out of the
  // measurement.
  tw.StepFrames(2);
  TweenService& service = tw.World().GetSystem<TweenService>();
  for (auto _ : state) {
    // Only the clock and the tween step are timed, not a whole world frame.
    Time::BeginFrame(kFrame);
    service.OnTweens();
  }
  // One item is one tween stepped once: 200 passes over 1,000 tweens count 200,000, so the rates
  // of both sizes compare directly.
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK_TEMPLATE(BM_TweenStep, StartMixed)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_TweenStep, StartMove)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
