#include <gtest/gtest.h>

#include <cstdlib>

#include "InputTestSupport.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiClickReceiver.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "support/alloc/CountingAllocator.h"

// Counts heap allocations while a test asks for it (this test program only).

using namespace platform;

namespace {

// Counts what it is handed, allocating nothing.
class Tally : public DataAsset {
 public:
  int calls = 0;
  float sum = 0;
  void OnInput(const InputContext& c) {
    ++calls;
    sum += c.ReadValue<Vec2>().x;
  }
  static void Describe(TypeBuilder<Tally>& t) { t.Operation("OnInput", &Tally::OnInput); }
};

class Press : public Component, public UiClickReceiver {
 public:
  int clicks = 0;
  void OnPointerClick(const PointerEvent&) override { ++clicks; }
};
class Pad : public UiGraphic {};

// One frame of busy input: two fingers (one over a button), the mouse, keys and the stick.
void BusyFrame(input_test::InputWorld& w, int f) {
  InputDevices& d = w.Devices();
  const float x = static_cast<float>(f % 50);
  switch (f % 4) {
    case 0:
      d.TouchBegan(0, {x, 10});
      d.TouchBegan(1, {110, 90});
      d.MouseDown({300, 300});
      d.KeyDown(Key::W);
      d.KeyDown(Key::L);
      break;
    case 1:
      d.TouchMoved(0, {x + 30, 40});
      d.MouseMoved({320, 310});
      d.KeyDown(Key::D);
      d.StickMoved({0.3f, x / 100});
      break;
    case 2:
      break;  // everything held still
    case 3:
      d.TouchEnded(0, {x + 30, 40});
      d.TouchEnded(1, {110, 90});
      d.MouseUp({320, 310});
      d.KeyUp(Key::W);
      d.KeyUp(Key::D);
      d.KeyUp(Key::L);
      d.StickMoved({0, 0});
      break;
  }
  w.world.StepFrames(1);
}

TEST(InputAllocationTest, TheInputStepAllocatesNothingAfterWarmUp) {
  input_test::InputWorld w;
  w.input->SetEnabled(false);  // its log allocates; a quiet input takes over
  Register<Tally>();
  Tally tally;
  auto* quiet = w.world.Create("Quiet")->AddComponent<PlayerInput>();
  for (const char* a : {"Movement", "TouchMovement", "ClearLayer", "AddMoney"})
    ASSERT_TRUE(quiet->AddHandler(a, tally, "OnInput"));
  SceneObject* canvas = w.world.Create("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* button = w.world.Create("Button", &canvas->GetTransform());
  button->GetTransform().SetLocalPosition(Vec3(100, 100, 0));
  button->AddComponent<Pad>()->Rect()->SetSize(Vec2(50, 50));
  auto* press = button->AddComponent<Press>();
  for (int f = 0; f < 40; ++f) BusyFrame(w, f);  // warm-up
  const int before = tally.calls;
  testing_support::AllocationScope allocations;
  for (int f = 40; f < 440; ++f) BusyFrame(w, f);
  const std::size_t allocated = allocations.Count();
  EXPECT_EQ(allocated, 0u);
  EXPECT_GT(tally.calls - before, 1000);  // the input really flowed
  EXPECT_GT(press->clicks, 0);
}

}  // namespace
