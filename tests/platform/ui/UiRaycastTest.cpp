#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/Display.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// A screen of nested panels (canvas pixels = screen pixels at the 540 x 960 reference):
//   Canvas
//     Panel      centre (270, 480), 400 x 400
//       Button   centre (+100, 0) in the panel: (370, 480), 100 x 100
//         Label  text over the button, 80 x 40
//       Hidden   inactive, over the whole panel
//     Overlay    later sibling, centre (370, 480), 50 x 50, no raycast target
class UiRaycastTest : public ::testing::Test {
 protected:
  UiRaycastTest() {
    Display::SetSize({540, 960});
    root = world.Create("Canvas");
    canvas = root->AddComponent<Canvas>();
    panel = Image("Panel", root, {270, 480}, {400, 400});
    button = Image("Button", panel, {100, 0}, {100, 100});
    SceneObject* label = world.Create("Label", &button->GetTransform());
    text = label->AddComponent<UiText>();
    text->Rect()->SetSize({80, 40});
    hidden = Image("Hidden", panel, {0, 0}, {400, 400});
    hidden->GetObject().SetActive(false);
    overlay = Image("Overlay", root, {370, 480}, {50, 50});
    overlay->SetRaycastTarget(false);
  }
  UiImage* Image(const char* name, UiGraphic* parent, const Vec2& at, const Vec2& size) {
    return Image(name, &parent->GetObject(), at, size);
  }
  UiImage* Image(const char* name, SceneObject* parent, const Vec2& at, const Vec2& size) {
    SceneObject* o = world.Create(name, &parent->GetTransform());
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    auto* img = o->AddComponent<UiImage>();
    img->Rect()->SetSize(size);
    return img;
  }
  std::vector<std::string> HitsAt(const Vec2& p) {
    std::vector<UiHit> hits;
    PointerEvent e;
    e.position = p;
    UiEventSystem::Current()->RaycastAll(e, hits);
    std::vector<std::string> names;
    for (const UiHit& h : hits) names.push_back(h.object->Name());
    return names;
  }
  using Names = std::vector<std::string>;

  testing_support::TestWorld world;
  SceneObject* root = nullptr;
  Canvas* canvas = nullptr;
  UiImage *panel = nullptr, *button = nullptr, *hidden = nullptr, *overlay = nullptr;
  UiText* text = nullptr;
};

TEST_F(UiRaycastTest, ReportsEveryTargetUnderThePointTopmostFirst) {
  struct Case {
    Vec2 point;
    Names expected;
  } cases[] = {
      {{370, 480}, {"Label", "Button", "Panel"}},  // Overlay is no raycast target
      {{410, 510}, {"Button", "Panel"}},           // beside the label, on the button
      {{100, 480}, {"Panel"}},
      {{470, 480}, {"Panel"}},  // the panel's right edge counts as inside
      {{471, 480}, {}},
      {{10, 10}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(HitsAt(c.point), c.expected) << c.point.x << ", " << c.point.y;
}

TEST_F(UiRaycastTest, ResultsAreAppendedNotReplaced) {
  std::vector<UiHit> hits(1);
  PointerEvent e;
  e.position = {100, 480};
  UiEventSystem::Current()->RaycastAll(e, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].graphic, panel);
  EXPECT_EQ(hits[1].canvas, canvas);
}

TEST_F(UiRaycastTest, InactiveDisabledAndNonTargetElementsAreNotHit) {
  hidden->GetObject().SetActive(true);
  EXPECT_EQ(HitsAt({100, 480}), (Names{"Hidden", "Panel"}));
  hidden->SetRaycastTarget(false);
  EXPECT_EQ(HitsAt({100, 480}), (Names{"Panel"}));
  overlay->SetRaycastTarget(true);
  EXPECT_EQ(HitsAt({370, 480}), (Names{"Overlay", "Label", "Button", "Panel"}));
  overlay->SetEnabled(false);  // an image that is not drawn is not hit
  button->GetObject().SetActive(false);
  EXPECT_EQ(HitsAt({370, 480}), (Names{"Panel"})) << "the label goes with its inactive parent";
  canvas->SetEnabled(false);
  EXPECT_EQ(HitsAt({100, 480}), Names{});
  canvas->SetEnabled(true);
  root->SetActive(false);
  EXPECT_EQ(HitsAt({100, 480}), Names{});
}

TEST_F(UiRaycastTest, FollowsScaleAndMovesOfTheTransforms) {
  // A panel scaled to nothing (a closed menu) has no inside.
  panel->GetTransform().SetLocalScale({0, 0, 0});
  EXPECT_EQ(HitsAt({270, 480}), Names{});
  panel->GetTransform().SetLocalScale({0.5f, 0.5f, 1});
  EXPECT_EQ(HitsAt({370, 480}), (Names{"Panel"})) << "the half-size panel ends at x = 370";
  EXPECT_EQ(HitsAt({371, 480}), Names{});
  EXPECT_EQ(HitsAt({320, 480}), (Names{"Label", "Button", "Panel"}));
  panel->GetTransform().SetLocalScale({1, 1, 1});
  // Turned by 45 degrees the button's corner region leaves it.
  button->GetTransform().SetLocalRotation(math::Euler({0, 0, 45}));
  EXPECT_EQ(HitsAt({415, 525}), (Names{"Panel"}));
  EXPECT_EQ(HitsAt({370, 545}), (Names{"Button", "Panel"}));
  // The screen box of the turned button holds its corners (half diagonal 70.7 around 370, 480).
  EXPECT_NEAR(button->Rect()->ScreenMin().x, 370 - 70.7107f, 1e-3f);
  EXPECT_NEAR(button->Rect()->ScreenMax().y, 480 + 70.7107f, 1e-3f);
  EXPECT_EQ(button->Rect()->Position(), Vec2(100, 0));
  // The element placed by its world position, as the joystick does.
  button->GetTransform().SetPosition({200, 300, 0});
  EXPECT_EQ(HitsAt({200, 300}), (Names{"Label", "Button", "Panel"}));
}

TEST_F(UiRaycastTest, HigherSortOrderCanvasesAreOnTop) {
  SceneObject* popupRoot = world.Create("Popup");
  auto* popup = popupRoot->AddComponent<Canvas>();
  Image("Dialog", popupRoot, {100, 480}, {50, 50});
  EXPECT_EQ(HitsAt({100, 480}), (Names{"Dialog", "Panel"})) << "same order: the later canvas is on top";
  popup->SetSortOrder(-1);
  EXPECT_EQ(HitsAt({100, 480}), (Names{"Panel", "Dialog"}));
  // A disabled canvas inside another hides its part of the tree.
  auto* inner = button->GetObject().AddComponent<Canvas>();
  inner->SetEnabled(false);
  EXPECT_EQ(HitsAt({370, 480}), (Names{"Panel"}));
}

TEST_F(UiRaycastTest, PointerOverElementEmptiesItsResultsEachTime) {
  UiEventSystem& es = *UiEventSystem::Current();
  EXPECT_TRUE(es.IsPointerOverElement({370, 480}));
  EXPECT_FALSE(es.IsPointerOverElement({10, 10}));
}

TEST_F(UiRaycastTest, DrawListIsInDrawingOrder) {
  std::vector<UiGraphic*> list;
  UiEventSystem::Current()->CollectDrawList(list);
  std::vector<std::string> names;
  for (UiGraphic* g : list) names.push_back(g->GetObject().Name());
  EXPECT_EQ(names, (Names{"Panel", "Button", "Label", "Overlay"}));
}

TEST(CanvasTest, ElementsFollowTheirAnchorsOnATallerDisplay) {
  Display::SetSize({540, 960});
  testing_support::TestWorld world;
  SceneObject* root = world.Create("Canvas");
  auto* canvas = root->AddComponent<Canvas>();
  canvas->SetMatch(0);  // scale by width
  auto make = [&](const char* name, const Vec2& at, const Vec2& aMin, const Vec2& aMax, const Vec2& size) {
    SceneObject* o = world.Create(name, &root->GetTransform());
    o->GetTransform().SetLocalPosition({at.x, at.y, 0});
    auto* r = o->AddComponent<UiRect>();
    r->SetAnchorMin(aMin);
    r->SetAnchorMax(aMax);
    r->SetSize(size);
    return r;
  };
  UiRect* top = make("Money", {270, 900}, {0.5f, 1}, {0.5f, 1}, {200, 60});
  UiRect* middle = make("Panel", {270, 480}, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
  UiRect* bottom = make("Joystick", {270, 100}, {0.5f, 0}, {0.5f, 0}, {100, 100});
  UiRect* band = make("Band", {270, 480}, {0, 0}, {1, 1}, {500, 920});  // stretched, 20 px inset
  world.StepFrames(1);
  EXPECT_EQ(canvas->ScaleFactor(), 1.0f);
  // A phone twice as wide and a bit taller: scale 2, canvas 540 x 1200.
  Display::SetSize({1080, 2400});
  world.StepFrames(1);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
  EXPECT_EQ(canvas->CanvasSize(), Vec2(540, 1200));
  EXPECT_EQ(top->GetTransform().LocalPosition(), Vec3(270, 1140, 0));
  EXPECT_EQ(middle->GetTransform().LocalPosition(), Vec3(270, 600, 0));
  EXPECT_EQ(bottom->GetTransform().LocalPosition(), Vec3(270, 100, 0));
  EXPECT_EQ(band->Size(), Vec2(500, 1160));
  EXPECT_EQ(band->GetTransform().LocalPosition(), Vec3(270, 600, 0));
  // World positions are display pixels.
  EXPECT_EQ(top->GetTransform().Position(), Vec3(540, 2280, 0));
  Display::SetSize({540, 960});
  world.StepFrames(1);
  EXPECT_EQ(top->GetTransform().LocalPosition(), Vec3(270, 900, 0));
}

}  // namespace
}  // namespace platform
