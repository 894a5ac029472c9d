#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiTypes.h"
#include "platform/ui/UiWorldAnchor.h"
#include "support/TestWorld.h"
#include "support/alloc/CountingAllocator.h"

namespace platform {
namespace {

// Drives its object on by a step every frame, as a player's vehicle moves in OnFrame.
class Mover : public Component {
 public:
  void OnFrame() override { GetTransform().SetPosition(GetTransform().Position() + step); }
  Vec3 step{0, 0, 0};
};

// A main camera, a target, and on a screen canvas (scaled with the shorter side, its elements
// anchored to its middle) a label with a background, an icon the designer switched off and a badge,
// standing 2 units over the target.
struct UiWorldAnchorTest : ::testing::Test {
  testing_support::TestWorld world;
  SceneObject* target = nullptr;
  Mover* mover = nullptr;
  Camera* camera = nullptr;
  UiWorldAnchor* anchor = nullptr;
  UiImage* background = nullptr;
  UiImage* icon = nullptr;
  UiImage* badge = nullptr;

  void SetUp() override {
    RegisterUiTypes();
    Display::SetSize({540, 960});
    SceneObject* eye = world.Create("Camera");
    eye->SetTag(Camera::kMainCameraTag);
    camera = eye->AddComponent<Camera>();
    target = world.Create("Target");
    target->GetTransform().SetPosition(Vec3(0, 0, 10));
    mover = target->AddComponent<Mover>();
    SceneObject* root = world.Create("Canvas");
    root->AddComponent<Canvas>()->SetMatchShorterSide(true);
    SceneObject* label = world.Create("Label", &root->GetTransform());
    background = label->AddComponent<UiImage>();
    background->Rect()->SetSize({100, 40});
    icon = world.Create("Icon", &label->GetTransform())->AddComponent<UiImage>();
    icon->SetEnabled(false);
    badge = world.Create("Badge", &label->GetTransform())->AddComponent<UiImage>();
    anchor = label->AddComponent<UiWorldAnchor>();
    anchor->SetTarget(&target->GetTransform());
    anchor->SetWorldOffset(Vec3(0, 2, 0));
  }
  void TearDown() override { Display::SetSize({540, 960}); }

  Vec3 Wanted() const {
    const Vec3 s = camera->WorldToScreenPoint(target->GetTransform().Position() + Vec3(0, 2, 0));
    return Vec3(s.x, s.y, 0);
  }
  Vec3 Placed() const { return anchor->GetTransform().Position(); }
};

void ExpectNear(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_EQ(got.z, 0);
}

// The camera follows the target at the late step; the label must stand on this frame's picture of
// the point, also in a frame in which the screen changes and the canvas is fitted again.
TEST_F(UiWorldAnchorTest, TheLabelStandsOnThePointAsThisFramesCameraShowsIt) {
  SceneObject* rig = world.Create("Follow");
  auto* follow = rig->AddComponent<VirtualCamera>();
  follow->SetFollow(&target->GetTransform());
  follow->SetFollowOffset(Vec3(0, 8, -6));
  follow->SetLookAt(&target->GetTransform());
  mover->step = Vec3(0.1f, 0, 0.3f);
  world.StepFrames(2);
  struct Case {
    const char* name;
    Vec2 display;
  } cases[] = {
      {"driving", {540, 960}},
      {"driving on", {540, 960}},
      {"the phone's screen at its own size", {1080, 2340}},
      {"driving on it", {1080, 2340}},
      {"turned to landscape", {2340, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Display::SetSize(c.display);
    const Vec3 cameraBefore = camera->GetTransform().Position();
    world.StepFrames(1);
    ASSERT_NE(camera->GetTransform().Position(), cameraBefore);
    ExpectNear(Placed(), Wanted());
  }
}

TEST_F(UiWorldAnchorTest, BehindTheCameraItsGraphicsGoAndWhatWasOnComesBack) {
  world.StepFrames(1);
  ExpectNear(Placed(), Vec3(270, 480 + 2 * 480 / (10 * std::tan(glm::radians(30.0f))), 0));
  EXPECT_TRUE(anchor->InFront());
  auto shown = [&] { return std::vector<bool>{background->Enabled(), icon->Enabled(), badge->Enabled()}; };

  target->GetTransform().SetPosition(Vec3(0, 0, -10));
  world.StepFrames(1);
  EXPECT_FALSE(anchor->InFront());
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
  world.StepFrames(1);  // staying behind changes nothing
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));

  target->GetTransform().SetPosition(Vec3(1, 0, 10));
  world.StepFrames(1);
  EXPECT_TRUE(anchor->InFront());
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true})) << "the icon was off before";
  ExpectNear(Placed(), Wanted());

  // Switched off while the point is behind, the anchor hides nothing; nor while it has no target.
  target->GetTransform().SetPosition(Vec3(0, 0, -10));
  world.StepFrames(1);
  anchor->SetEnabled(false);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
  anchor->SetEnabled(true);
  anchor->SetTarget(nullptr);
  const Vec3 at = Placed();
  world.StepFrames(2);
  EXPECT_EQ(shown(), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(Placed(), at);
}

TEST_F(UiWorldAnchorTest, PlacingHidingAndShowingAllocateNothing) {
  mover->step = Vec3(0, 0, 1);  // turned at once: from 10 in front to 10 behind and back, 20 frames each way
  auto run = [&](int frames) {
    for (int i = 0; i < frames; ++i) {
      if (i % 20 == 0) mover->step = -mover->step;
      world.StepFrames(1);
    }
  };
  run(40);
  testing_support::AllocationScope allocations;
  run(200);
  EXPECT_EQ(allocations.Count(), 0u);
}

}  // namespace
}  // namespace platform
