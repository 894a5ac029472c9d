#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/ui/GuiCamera.h"
#include "game/ui/HudTypes.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/TypeBuilder.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace {

using game::GuiCamera;
using platform::SceneObject;
using platform::Vec3;

using testing_support::SetField;

void ExpectNear(const Vec3& got, const Vec3& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.z, want.z, 1e-3f);
}

// A camera rig at (0, 8, -6) with the camera at its origin, 10 units from the vehicle at
// (0, 0, 0): the line from the camera to the vehicle is (0, -8, 6).
struct UiFrameTest : ::testing::Test {
  void SetUp() override {
    platform::RegisterRenderTypes();
    game::RegisterHudTypes();
    vehicle = world.Create("Loader");
    rig = world.Create("Rig");
    rig->GetTransform().SetPosition(Vec3(0, 8, -6));
    camera = world.Create("Camera", &rig->GetTransform());
    camera->SetActive(false);
    frame = camera->AddComponent<GuiCamera>();
    SetField(*frame, "loader", platform::Ref<SceneObject>(vehicle));
  }
  void Start() {
    camera->SetActive(true);
    world.StepFrames(1);
  }
  Vec3 Local() const { return camera->GetTransform().LocalPosition(); }

  testing_support::TestWorld world;
  SceneObject* vehicle = nullptr;
  SceneObject* rig = nullptr;
  SceneObject* camera = nullptr;
  GuiCamera* frame = nullptr;
};

TEST_F(UiFrameTest, TheFirstFrameRecordsTheStartingLineAndDistance) {
  Start();
  EXPECT_FLOAT_EQ(frame->StartingDistance(), 10.0f);
  EXPECT_FLOAT_EQ(frame->Distance(), 10.0f);
  EXPECT_EQ(frame->Direction(), Vec3(0, -8, 6));  // not normalised: its length is the distance
  // A vehicle at the starting distance keeps the camera at the rig's origin.
  world.StepFrames(20);
  EXPECT_EQ(Local(), Vec3(0, 0, 0));
}

TEST_F(UiFrameTest, TheCameraShiftsByTheStartingDistanceTimesTheChangeAndSettlesThere) {
  Start();
  struct Case {
    const char* name;
    Vec3 vehicle;
    float distance;
  } cases[] = {
      {"one farther along the line", Vec3(0, -0.8f, 0.6f), 11},
      {"one nearer along the line", Vec3(0, 0.8f, -0.6f), 9},
      {"sideways, farther", Vec3(10 * std::sqrt(0.21f), 0, 0), 11},
      {"back at the start", Vec3(0, 0, 0), 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vehicle->GetTransform().SetPosition(c.vehicle);
    // Many frames with the vehicle still: the shift does not feed back into the distance.
    for (int i = 0; i < 30; ++i) {
      world.StepFrames(1);
      EXPECT_NEAR(frame->Distance(), c.distance, 1e-3f);
      ExpectNear(Local(), Vec3(0, -8, 6) * (10 - c.distance));
    }
  }
}

TEST_F(UiFrameTest, TheRigCarriesTheRestPointAndTheShiftStaysOnTheWorldLine) {
  // A turned and scaled rig: the shift still runs along the line to the vehicle in world space.
  rig->GetTransform().SetLocalEulerAngles(Vec3(0, 90, 0));
  rig->GetTransform().SetLocalScale(Vec3(2, 2, 2));
  Start();
  vehicle->GetTransform().SetPosition(Vec3(0, -0.8f, 0.6f));  // one farther
  world.StepFrames(3);
  ExpectNear(camera->GetTransform().Position(), Vec3(0, 8, -6) - Vec3(0, -8, 6));
  // The rig following the vehicle keeps their distance: the camera goes back to its rest point.
  rig->GetTransform().SetPosition(Vec3(0, 8, -6) + Vec3(0, -0.8f, 0.6f));
  world.StepFrames(3);
  EXPECT_NEAR(frame->Distance(), 10.0f, 1e-3f);
  ExpectNear(Local(), Vec3(0, 0, 0));
}

TEST_F(UiFrameTest, ACameraAuthoredOffTheRigsOriginRestsWhereItWasPut) {
  camera->GetTransform().SetLocalPosition(Vec3(0, 2, 0));  // at (0, 10, -6): the line is (0, -10, 6)
  Start();
  const float start = frame->StartingDistance();
  EXPECT_FLOAT_EQ(start, std::sqrt(10.0f * 10 + 6 * 6));
  world.StepFrames(10);
  ExpectNear(Local(), Vec3(0, 2, 0));
}

TEST_F(UiFrameTest, WithoutAVehicleTheCameraStaysPut) {
  SetField(*frame, "loader", platform::Ref<SceneObject>());
  camera->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
  Start();
  world.StepFrames(5);
  EXPECT_EQ(Local(), Vec3(1, 2, 3));
}

TEST_F(UiFrameTest, AVehicleDestroyedOnTheWayLeavesTheCameraWhereItWas) {
  Start();
  vehicle->GetTransform().SetPosition(Vec3(0, -0.8f, 0.6f));
  world.StepFrames(1);
  const Vec3 shifted = Local();
  world.World().Destroy(vehicle);
  world.StepFrames(5);
  EXPECT_EQ(Local(), shifted);
}

// In a level the view is the main camera, which the live virtual camera places: the shift goes
// on the virtual camera's object and the main camera follows it at the late step.
TEST_F(UiFrameTest, OnAVirtualCameraTheMainCameraFollowsTheShift) {
  SceneObject* main = world.Create("Main Camera");
  main->SetTag(platform::Camera::kMainCameraTag);
  main->AddComponent<platform::Camera>();
  camera->AddComponent<platform::VirtualCamera>();
  Start();
  ExpectNear(main->GetTransform().Position(), Vec3(0, 8, -6));
  vehicle->GetTransform().SetPosition(Vec3(0, -0.8f, 0.6f));
  world.StepFrames(1);
  ExpectNear(main->GetTransform().Position(), Vec3(0, 16, -12));
}

}  // namespace
