#include <gtest/gtest.h>

#include "platform/render/Display.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiOrientationLayout.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTypes.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// A screen canvas laid out for 540 x 960 that scales with the shorter side and keeps to the safe
// area, with a 500 x 260 panel placed at the bottom in portrait and at the right in landscape.
struct UiLayoutTest : ::testing::Test {
  testing_support::TestWorld world;
  Canvas* canvas = nullptr;
  UiRect* panel = nullptr;

  void SetUp() override {
    RegisterUiTypes();
    Display::SetSize({540, 960});
    Display::SetSafeInsets({0, 0}, {0, 0});
    SceneObject* root = world.Create("Canvas");
    canvas = root->AddComponent<Canvas>();
    canvas->SetMatchShorterSide(true);
    canvas->SetKeepToSafeArea(true);
    SceneObject* o = world.Create("Panel", &root->GetTransform());
    panel = o->AddComponent<UiRect>();
    panel->SetSize({500, 260});
    auto* layout = o->AddComponent<UiOrientationLayout>();
    layout->SetPortrait({0.5f, 0}, {0.5f, 0}, {0, 20}, {0.9f, 0.3f});
    layout->SetLandscape({1, 0.5f}, {1, 0.5f}, {-20, 0}, {0.4f, 0.8f});
    world.StepFrames(1);
  }
  void TearDown() override {
    Display::SetSize({540, 960});
    Display::SetSafeInsets({0, 0}, {0, 0});
  }
  void Show(Vec2 size, Vec2 insetMin = {0, 0}, Vec2 insetMax = {0, 0}) {
    Display::SetSize(size);
    Display::SetSafeInsets(insetMin, insetMax);
    world.StepFrames(1);
  }
};

TEST_F(UiLayoutTest, ThePanelKeepsItsPlaceAndShareOnScreensOfEveryShape) {
  struct Case {
    const char* name;
    Vec2 display, insetMin, insetMax;
    float scale;    // display pixels per canvas pixel
    Vec2 min, max;  // the panel on the screen, in display pixels
  } cases[] = {
      // 0.9 of 540 is 486 canvas pixels: the 500 wide panel shrinks to fit.
      {"the reference phone", {540, 960}, {}, {}, 1, {27, 20}, {513, 272.72f}},
      {"a tall phone", {1080, 2340}, {}, {}, 2, {54, 40}, {1026, 545.44f}},
      {"a tall phone with a notch and a home bar", {1080, 2340}, {0, 60}, {0, 90}, 2, {54, 100}, {1026, 605.44f}},
      // Landscape: 960 x 540 canvas pixels, at most 0.4 of 960 = 384 wide, at the right edge; the
      // notched phone's safe part is 1120 x 540 canvas pixels, 448 of them for the panel.
      {"a laptop window", {1280, 720}, {}, {}, 4.0f / 3, {741.33f, 226.88f}, {1253.33f, 493.12f}},
      {"a landscape phone with a notch on the left", {2340, 1080}, {100, 0}, {}, 2, {1404, 307.04f}, {2300, 772.96f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.display, c.insetMin, c.insetMax);
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
    EXPECT_NEAR(panel->ScreenMin().x, c.min.x, 0.05f);
    EXPECT_NEAR(panel->ScreenMin().y, c.min.y, 0.05f);
    EXPECT_NEAR(panel->ScreenMax().x, c.max.x, 0.05f);
    EXPECT_NEAR(panel->ScreenMax().y, c.max.y, 0.05f);
  }
  // Back to the first screen: the same place as at the start.
  Show({540, 960});
  EXPECT_NEAR(panel->ScreenMin().x, 27, 0.05f);
  EXPECT_NEAR(panel->ScreenMin().y, 20, 0.05f);
}

}  // namespace
}  // namespace platform
