/*
 * Drives pointer presses and releases through the current UiEventSystem and checks which elements
 * get clicked. The fixture puts two images on one canvas, each with a receiver that counts clicks,
 * and the tests read those counters after each release. The last test wires a button both to a
 * component operation and to a listener, and checks the order in which they run. gtest constructs
 * the fixture anew for each test, so counters and destroyed objects never carry over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiClickReceiver.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "platform/ui/UiTypes.h"
#include "support/TestWorld.h"

namespace platform {
namespace ui_test {

// A designer-wired target for a button's "Clicked" list.
class Purchase : public Component {
 public:
  static void Describe(TypeBuilder<Purchase>& t);
  void UpgradeSpeed() { ++bought; }
  int bought = 0;
};

// The button test looks the operation up by this string, so the two must match.
void Purchase::Describe(TypeBuilder<Purchase>& t) { t.Operation("UpgradeSpeed", &Purchase::UpgradeSpeed); }

}  // namespace ui_test

namespace {

using ui_test::Purchase;

// Counts the clicks its element receives.
class ClickCounter : public Component, public UiClickReceiver {
 public:
  void OnPointerClick(const PointerEvent& e) override {
    ++clicks;
    // Kept as a copy so that a test can read the positions and pointer id after the click is over.
    last = e;
    if (destroyOnClick) Destroy(&GetObject());
  }
  int clicks = 0;
  PointerEvent last;
  bool destroyOnClick = false;
};

class UiClickTest : public ::testing::Test {
 protected:
  // The world is a member, so it already exists when this body runs. The canvas has to be made
  // before the elements, which are parented to it.
  UiClickTest() {
    Display::SetSize({540, 960});
    RegisterUiTypes();
    Register<Purchase>();
    root = world.Create("Canvas");
    root->AddComponent<Canvas>();
    a = Element("A", {100, 100});
    b = Element("B", {300, 100});
  }
  // The rectangle is centred on the given point: A at (100, 100) covers 50 to 150 on both axes, B
  // at (300, 100) covers 250 to 350 across.
  ClickCounter* Element(const char* name, const Vec2& at) {
    SceneObject* o = world.Create(name, &root->GetTransform());
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    o->AddComponent<UiImage>()->Rect()->SetSize({100, 100});
    return o->AddComponent<ClickCounter>();
  }
  static PointerEvent At(float x, float y, int id = 0) {
    PointerEvent e;
    e.position = {x, y};
    e.pointerId = id;
    return e;
  }
  // No frame is stepped between or after the two calls, so the tests rely on the click being
  // delivered before PointerUp returns.
  void Tap(const PointerEvent& down, const PointerEvent& up) {
    UiEventSystem::Current()->PointerDown(down);
    UiEventSystem::Current()->PointerUp(up);
  }

  testing_support::TestWorld world;
  SceneObject* root = nullptr;
  ClickCounter* a = nullptr;
  ClickCounter* b = nullptr;
};

TEST_F(UiClickTest, PressAndReleaseMustLandOnTheSameElement) {
  struct Case {
    const char* what;
    PointerEvent down, up;
    int clicksA, clicksB;
  } cases[] = {
      {"on A", At(100, 100), At(120, 90), 1, 0},          {"across A", At(60, 60), At(140, 140), 1, 0},
      {"A to B", At(100, 100), At(300, 100), 0, 0},       {"B to A", At(300, 100), At(100, 100), 0, 0},
      {"nothing to A", At(500, 500), At(100, 100), 0, 0}, {"A to nothing", At(100, 100), At(500, 500), 0, 0},
      {"on B", At(300, 100), At(300, 100), 0, 1},
  };
  for (const Case& c : cases) {
    // All rows share one fixture. Without the reset the second row would find 2 clicks on A
    // instead of 1.
    a->clicks = b->clicks = 0;
    Tap(c.down, c.up);
    EXPECT_EQ(a->clicks, c.clicksA) << c.what;
    EXPECT_EQ(b->clicks, c.clicksB) << c.what;
  }
  // The click reports where the press was and where the release is.
  Tap(At(60, 70), At(130, 120));
  // Both points lie inside A, so the click goes through. At() sets only position and pointerId, so
  // the press position has to come from the event system.
  EXPECT_EQ(a->last.pressPosition, Vec2(60, 70));
  EXPECT_EQ(a->last.position, Vec2(130, 120));
}

TEST_F(UiClickTest, AReleaseWithoutAPressAndASecondReleaseDoNothing) {
  UiEventSystem::Current()->PointerUp(At(100, 100));
  EXPECT_EQ(a->clicks, 0);
  Tap(At(100, 100), At(100, 100));
  // The tap before this used up the press, so this release finds none and the count stays at 1.
  UiEventSystem::Current()->PointerUp(At(100, 100));
  EXPECT_EQ(a->clicks, 1);
}

TEST_F(UiClickTest, PointersAreFollowedApart) {
  UiEventSystem& es = *UiEventSystem::Current();
  // Both pointers are held down before either is released, and they are released in reverse order.
  // A single shared press would lose one of the clicks.
  es.PointerDown(At(100, 100, 0));
  es.PointerDown(At(300, 100, 1));
  EXPECT_EQ(es.PressedObject(0), &a->GetObject());
  EXPECT_EQ(es.PressedObject(1), &b->GetObject());
  es.PointerUp(At(300, 100, 1));
  es.PointerUp(At(100, 100, 0));
  EXPECT_EQ(a->clicks, 1);
  EXPECT_EQ(b->clicks, 1);
  EXPECT_EQ(a->last.pointerId, 0);
  EXPECT_EQ(b->last.pointerId, 1);
  // Ids outside the followed range are ignored.
  es.PointerDown(At(100, 100, UiEventSystem::kMaxPointers));
  es.PointerUp(At(100, 100, UiEventSystem::kMaxPointers));
  // Still the one click from before: kMaxPointers itself is already outside the range.
  EXPECT_EQ(a->clicks, 1);
}

TEST_F(UiClickTest, ALabelOnTopPassesTheClickToItsButton) {
  // With no position set, the label sits at A's centre and covers 70 to 130 by 85 to 115. The
  // release at (140, 140) is therefore off the label but still on A.
  SceneObject* label = world.Create("Label", &a->GetTransform());
  label->AddComponent<UiText>()->Rect()->SetSize({60, 30});
  Tap(At(100, 100), At(140, 140));  // press on the label, release on the button beside it
  EXPECT_EQ(a->clicks, 1);
}

TEST_F(UiClickTest, ElementsThatGoAwayBetweenPressAndReleaseAreNotClicked) {
  UiEventSystem::Current()->PointerDown(At(100, 100));
  a->GetObject().SetActive(false);
  a->GetObject().SetActive(true);  // back, but the release must still find it: it does
  UiEventSystem::Current()->PointerUp(At(100, 100));
  EXPECT_EQ(a->clicks, 1);

  UiEventSystem::Current()->PointerDown(At(100, 100));
  // This time the element is still inactive at the release, so the count stays at 1.
  a->GetObject().SetActive(false);
  UiEventSystem::Current()->PointerUp(At(100, 100));
  EXPECT_EQ(a->clicks, 1);
  // Needed again for the last step, where A must receive a click to destroy itself.
  a->GetObject().SetActive(true);

  UiEventSystem::Current()->PointerDown(At(300, 100));
  Destroy(&b->GetObject());
  UiEventSystem::Current()->PointerUp(At(300, 100));
  EXPECT_EQ(UiEventSystem::Current()->PressedObject(0), nullptr);
  // A receiver may destroy its own object while clicked.
  a->destroyOnClick = true;
  Tap(At(100, 100), At(100, 100));
  // Destroy ran inside the tap, from OnPointerClick, and takes effect without a frame being
  // stepped.
  EXPECT_FALSE(a->IsAlive());
}

TEST_F(UiClickTest, AButtonCallsItsWiredListThenItsEvent) {
  SceneObject* o = world.Create("SpeedButton", &root->GetTransform());
  o->GetTransform().SetLocalPosition({270, 700, 0});
  o->AddComponent<UiImage>()->Rect()->SetSize({200, 80});
  auto* button = o->AddComponent<UiButton>();
  auto* target = world.Create("Panel")->AddComponent<Purchase>();
  const TypeInfo* type = TypeRegistry::Get().Of<Purchase>();
  button->Clicked.Add(target, type->FindOperation("UpgradeSpeed"));
  std::vector<std::string> order;
  struct Listener {
    std::vector<std::string>* order;
    Purchase* target;
    // The wired operation raises bought, so a value of 1 here shows that the list ran before the
    // event.
    void OnClick() { order->push_back(target->bought == 1 ? "event after calls" : "event before calls"); }
  } listener{&order, target};
  // The event is given the listener's address, so the listener must stay in scope through the last
  // tap.
  button->ClickedEvent.Add<&Listener::OnClick>(&listener);
  Tap(At(270, 700), At(270, 700));
  EXPECT_EQ(target->bought, 1);
  EXPECT_EQ(order, std::vector<std::string>{"event after calls"});
  button->SetInteractable(false);
  Tap(At(270, 700), At(270, 700));
  EXPECT_EQ(target->bought, 1);
  button->SetInteractable(true);
  Destroy(target);
  Tap(At(270, 700), At(270, 700));  // a destroyed target is skipped; the event still comes
  // One entry from the first tap and one from this tap; the tap on the non-interactable button
  // added none.
  EXPECT_EQ(order.size(), 2u);
}

}  // namespace
}  // namespace platform
