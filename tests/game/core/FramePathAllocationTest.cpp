#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "support/alloc/CountingAllocator.h"

using testing_support::AllocationScope;
#include "game/core/GameManager.h"
#include "game/core/Helper.h"
#include "game/core/Inventory.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Component.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/TextBuilder.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "support/TestWorld.h"

namespace {

// A money display's way of listening: a component bound to the event.
class MoneyDisplay : public platform::Component {
 public:
  void OnEnable() override { inventory->MoneyChanged.Add<&MoneyDisplay::Refresh>(this); }
  void OnDisable() override { inventory->MoneyChanged.Remove<&MoneyDisplay::Refresh>(this); }
  void Refresh() { game::Helper::BuildMoneyString(text, inventory->Money(), true); }
  game::Inventory* inventory = nullptr;
  platform::TextBuilder text;
};

// An interface element that stops pointers.
class Panel : public platform::UiGraphic {};

TEST(FramePathAllocation, EventsWaitsTextsColoursAndUiTestsAllocateNothingAfterWarmUp) {
  game::RegisterCoreTypes();
  game::Inventory inventory;
  testing_support::TestWorld world;
  auto* object = world.Create("Display");
  object->SetActive(false);  // goes live once its inventory is set, as a loaded scene would
  auto* display = object->AddComponent<MoneyDisplay>();
  display->inventory = &inventory;
  object->SetActive(true);
  auto* renderer = world.Create("Piece")->AddComponent<platform::MeshRenderer>();
  platform::TextBuilder owned;
  auto* canvas = world.Create("Canvas");
  canvas->AddComponent<platform::Canvas>();
  auto* panel = world.Create("Panel", &canvas->GetTransform());
  panel->AddComponent<platform::UiRect>();
  panel->AddComponent<Panel>();
  panel->GetTransform().SetLocalPosition(platform::Vec3(100, 100, 0));

  auto work = [&](int round) {
    inventory.SetMoney(123456 + round);  // raises MoneyChanged: the display rebuilds its text
    inventory.AddMoney(2500000);
    platform::TimedWait& wait = game::Helper::GetWait(0.5f);
    (void)wait;
    game::Helper::BuildMoneyString(owned, 15500 + round, round % 2 == 0);
    game::Helper::BuildStringLevel(owned, round);
    game::Helper::SetColor(*renderer, platform::Color(0.1f * round, 0, 0, 1));
    (void)game::Helper::GetColor(renderer->GetTransform());
    (void)game::Helper::InRange(platform::Vec3(0), platform::Vec3(round), 3.0f);
    EXPECT_EQ(game::Helper::IsOverUi(platform::Vec2(100 + round % 3, 100)), true);
    EXPECT_EQ(game::Helper::IsOverUi(platform::Vec2(400, 800)), false);
  };
  work(0);  // warm-up: the first wait of 0.5 s and the colour property's id are made here

  testing_support::AllocationScope scope;
  for (int round = 1; round <= 50; ++round) work(round);
  EXPECT_EQ(scope.Count(), 0u);
  EXPECT_EQ(display->text.View(), "2.62M$");  // the display did rebuild on every raise
}

TEST(FramePathAllocation, TheCounterSeesAllocations) {
  testing_support::AllocationScope scope;
  void* p = ::operator new(16);  // a plain call: the compiler may not drop it like a new-expression
  ::operator delete(p);
  EXPECT_EQ(scope.Count(), 1u);
}

}  // namespace
