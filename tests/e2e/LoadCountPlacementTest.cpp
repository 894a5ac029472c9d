// The load count over the vehicle on a tall phone while the player drives: in every frame the
// label stands where this frame's camera shows the point over the vehicle, not where the camera
// was a frame ago (at full speed that trails by pixels).
#include <gtest/gtest.h>

#include <string>

#include "app/lib/AllTypes.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/input/InputDevices.h"
#include "platform/render/Camera.h"
#include "platform/render/Display.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/UiWorldAnchor.h"
#include "support/TestWorld.h"

namespace {

using namespace platform;

TEST(LoadCountPlacementTest, TheLabelFollowsThisFramesCameraWhileDriving) {
  app::RegisterAllTypes();
  AssetDatabase::Get().SetRoot(DIG_ASSETS_DIR);
  const Vec2 screen(1080, 2340);
  Display::SetSize(screen);
  {
    testing_support::TestWorld tw;
    AssetDatabase::Get().RegisterScenes(tw.World());
    ASSERT_TRUE(tw.World().LoadSceneNow("level_01"));
    tw.StepFrames(2);
    SceneObject* vehicle = tw.Scene().Find("Vehicle");
    SceneObject* label = tw.Scene().Find("Hud/LoadCount");
    ASSERT_TRUE(vehicle && label);
    const auto* anchor = label->GetComponent<UiWorldAnchor>();
    ASSERT_NE(anchor, nullptr);
    ASSERT_EQ(anchor->Target(), &vehicle->GetTransform());
    const Vec3 offset = anchor->WorldOffset();

    // A finger drags up and holds: the vehicle speeds up forward and the camera follows it.
    InputDevices& devices = tw.World().GetSystem<InputDevices>();
    devices.MouseDown(screen * Vec2(0.5f, 0.3f));
    tw.StepFrames(1);
    devices.MouseMoved(screen * Vec2(0.5f, 0.3f) + Vec2(0, 200));
    int checked = 0;
    for (int frame = 0; frame < 90; ++frame) {
      const Vec3 vehicleBefore = vehicle->GetTransform().Position();
      const Vec3 cameraBefore = Camera::Main()->GetTransform().Position();
      tw.StepFrames(1);
      const Camera* camera = Camera::Main();
      ASSERT_NE(camera, nullptr);
      if (vehicle->GetTransform().Position() == vehicleBefore || camera->GetTransform().Position() == cameraBefore) {
        continue;  // both must move for the frame to tell anything
      }
      ++checked;
      SCOPED_TRACE("frame " + std::to_string(frame));
      const Vec3 want = camera->WorldToScreenPoint(vehicle->GetTransform().Position() + offset, screen);
      const Vec3 at = label->GetTransform().Position();
      EXPECT_NEAR(at.x, want.x, 0.01f);
      EXPECT_NEAR(at.y, want.y, 0.01f);
    }
    EXPECT_GT(checked, 60) << "the vehicle and the camera hardly moved";
  }
  Display::SetSize({540, 960});
}

}  // namespace
