/*
 * Checks how virtual cameras take control of the one real camera. Tests create virtual cameras
 * with a priority and a blend time, step the world, and compare the main camera's pose with the
 * expected one; the brain picks the live camera and writes that pose during the step. Changes to
 * priority, activity or transforms therefore show only after a StepFrames call. The last two tests
 * mostly ask a virtual camera for its State directly, which gives a pose for any screen shape
 * without a step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// Compares by component with a small tolerance, since blended positions are built up from float
// time steps.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class VirtualCameraTest : public ::testing::Test {
 protected:
  // The real camera exists before any virtual one, so tests can read its pose from the start.
  VirtualCameraTest() {
    SceneObject* o = world.Create("Main");
    o->SetTag("MainCamera");
    main = o->AddComponent<Camera>();
  }
  // Priority and blend time are set while the object is inactive, so the camera is complete when
  // it first competes. The final SetActive also fixes its place in the order of activation that
  // decides ties. A blend of 0 means a cut, visible after one frame.
  VirtualCamera* Make(const char* name, int priority, const Vec3& at, float blend = 0, bool active = true) {
    SceneObject* o = world.Create(name);
    o->SetActive(false);
    o->GetTransform().SetPosition(at);
    auto* v = o->AddComponent<VirtualCamera>();
    v->SetPriority(priority);
    v->SetBlendDuration(blend);
    o->SetActive(active);
    return v;
  }
  Vec3 MainPosition() const { return main->GetTransform().Position(); }
  VirtualCamera* Live() const { return CameraBrain::Current()->LiveCamera(); }

  testing_support::TestWorld world;  // 0.02 s frames
  Camera* main = nullptr;
};

TEST_F(VirtualCameraTest, HighestPriorityTakesTheView) {
  VirtualCamera* low = Make("Low", 5, {1, 0, 0});
  VirtualCamera* high = Make("High", 20, {2, 0, 0});
  Make("Mid", 10, {3, 0, 0});
  world.StepFrames(1);
  EXPECT_EQ(Live(), high);
  ExpectVec(MainPosition(), {2, 0, 0});
  high->GetObject().SetActive(false);
  world.StepFrames(1);
  EXPECT_NE(Live(), high);
  // With High (20) gone, Mid (10) beats Low (5).
  ExpectVec(MainPosition(), {3, 0, 0});
  high->GetObject().SetActive(true);
  // High is back at 20, but Low now has 30. A priority changed on an active camera counts at the
  // next frame without reactivating it.
  low->SetPriority(30);
  world.StepFrames(1);
  EXPECT_EQ(Live(), low);
}

TEST_F(VirtualCameraTest, TiesGoToTheMostRecentlyActivated) {
  VirtualCamera* a = Make("A", 10, {1, 0, 0});
  VirtualCamera* b = Make("B", 10, {2, 0, 0});
  world.StepFrames(1);
  EXPECT_EQ(Live(), b);
  // Re-activating a makes it the most recent.
  a->GetObject().SetActive(false);
  a->GetObject().SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(Live(), a);
  ExpectVec(MainPosition(), {1, 0, 0});
  // Enabling the component counts as activating it too.
  b->SetEnabled(false);
  b->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_EQ(Live(), b);
}

TEST_F(VirtualCameraTest, BlendPassesTheMidpointHalfwayThrough) {
  Make("Follow", 10, {0, 0, 0});
  world.StepFrames(1);  // the first camera of the scene cuts in
  ExpectVec(MainPosition(), {0, 0, 0});
  VirtualCamera* end = Make("End", 20, {10, 20, 0}, 1.0f);
  // The rotation is set before the next step, so the blend runs towards it from its first frame.
  end->GetTransform().SetRotation(math::Euler({0, 90, 0}));
  world.StepFrames(25);  // 0.5 s of the 1 s blend
  ASSERT_TRUE(CameraBrain::Current()->IsBlending());
  // Easing is symmetric, so half the time gives exactly half the way: (5, 10, 0) and 45 of the 90
  // degrees.
  ExpectVec(MainPosition(), {5, 10, 0});
  EXPECT_NEAR(math::Angle(main->GetTransform().Rotation(), math::Euler({0, 45, 0})), 0, 0.05f);
  world.StepFrames(25);
  EXPECT_FALSE(CameraBrain::Current()->IsBlending());
  ExpectVec(MainPosition(), {10, 20, 0});
  // One more frame makes sure the pose holds once the blend is over.
  world.StepFrames(1);
  ExpectVec(MainPosition(), {10, 20, 0});
}

TEST_F(VirtualCameraTest, BlendEasesInAndOut) {
  Make("A", 10, {0, 0, 0});
  world.StepFrames(1);
  Make("B", 20, {100, 0, 0}, 1.0f);
  world.StepFrames(5);  // 0.1 s: an eased start covers less than a tenth of the way
  EXPECT_LT(MainPosition().x, 10);
  // The easing is t * t * (3 - 2t). At t = 0.1 that is 0.01 * 2.8 = 0.028, so x is about 2.8,
  // where a straight blend would already be at 10.
  EXPECT_NEAR(MainPosition().x, 100 * (0.01f * (3 - 0.2f)), 0.1f);
}

TEST_F(VirtualCameraTest, AnInterruptedBlendStartsFromWhatIsOnScreen) {
  VirtualCamera* a = Make("A", 10, {0, 0, 0});
  world.StepFrames(1);
  VirtualCamera* b = Make("B", 20, {100, 0, 0}, 1.0f);
  world.StepFrames(25);
  ExpectVec(MainPosition(), {50, 0, 0});
  b->GetObject().SetActive(false);  // back to A, blending from x = 50
  // The camera being blended to supplies the duration, so A needs one before the next step; with
  // its 0 it would cut.
  a->SetBlendDuration(1.0f);
  world.StepFrames(25);
  // Halfway from the 50 on screen to A at 0 is 25. A blend that started from B's own position
  // would give 50.
  ExpectVec(MainPosition(), {25, 0, 0});
}

TEST_F(VirtualCameraTest, FollowAndLookAtTargetsWithOffsets) {
  SceneObject* target = world.Create("Loader");
  target->GetTransform().SetPosition({5, 0, 5});
  VirtualCamera* v = Make("Follow", 10, {0, 0, 0});
  v->SetFollow(&target->GetTransform());
  v->SetFollowOffset({0, 10, -10});
  v->SetLookAt(&target->GetTransform());
  v->SetFieldOfView(40);
  world.StepFrames(1);
  // Target plus offset: (5, 0, 5) + (0, 10, -10). From there the target lies along (0, -10, 10),
  // which gives the forward direction below.
  ExpectVec(MainPosition(), {5, 10, -5});
  ExpectVec(main->GetTransform().Forward(), glm::normalize(Vec3(0, -1, 1)));
  EXPECT_EQ(main->FieldOfView(), 40);
  target->GetTransform().SetPosition({6, 0, 5});
  world.StepFrames(1);
  ExpectVec(MainPosition(), {6, 10, -5});
  // A destroyed target leaves the camera on its own transform.
  Destroy(target);
  world.StepFrames(1);
  // Following does not overwrite the virtual camera's own transform, so the original (0, 0, 0) is
  // still there to fall back on.
  ExpectVec(MainPosition(), {0, 0, 0});
}

TEST_F(VirtualCameraTest, WithNoLiveCameraTheMainCameraKeepsItsPose) {
  VirtualCamera* v = Make("A", 10, {3, 0, 0});
  world.StepFrames(1);
  v->GetObject().SetActive(false);
  world.StepFrames(1);
  EXPECT_EQ(Live(), nullptr);
  ExpectVec(MainPosition(), {3, 0, 0});
  main->GetTransform().SetPosition({7, 0, 0});  // code may move it now
  world.StepFrames(1);
  ExpectVec(MainPosition(), {7, 0, 0});
  // A camera that takes over later blends from where the main camera was left.
  Make("B", 10, {17, 0, 0}, 1.0f);
  world.StepFrames(25);
  // Halfway between the 7 set by hand and B's 17. The old pose at 3 would give 10.
  ExpectVec(MainPosition(), {12, 0, 0});
}

// A follow camera over a target driving along +x at 5 units a second.
TEST_F(VirtualCameraTest, AFollowCameraLeadsItsTargetBacksOffOnNarrowScreensAndGrowsWithItsBody) {
  SceneObject* target = world.Create("Target");
  SceneObject* body = world.Create("Body", &target->GetTransform());
  VirtualCamera* cam = Make("Follow", 10, {0, 0, 0});
  cam->SetFollow(&target->GetTransform());
  cam->SetFollowOffset({0, 10, -10});
  cam->SetLookAt(&target->GetTransform());
  cam->SetFieldOfView(50);
  cam->SetLookAhead(0.5f, 2.0f);
  cam->SetSizeSource(&body->GetTransform());
  auto drive = [&](float seconds) {
    // 0.1 units per 0.02 s frame is 5 units a second. The small margin keeps rounding in the
    // summed time from adding an extra frame.
    for (float t = 0; t < seconds - 1e-4f; t += 0.02f) {
      target->GetTransform().SetPosition(target->GetTransform().Position() + Vec3(0.1f, 0, 0));
      world.StepFrames(1);
    }
  };
  // Three seconds of steady driving give the look-ahead time to settle before it is measured.
  drive(3);
  const float x = target->GetTransform().Position().x;
  // 0.5 s of 5 units a second is 2.5 ahead, held to 2.
  ExpectVec(cam->State(16.0f / 9).position, {x + 2, 10, -10}, 0.05f);
  // A portrait screen is narrower than 40 degrees across: the camera backs off along its offset.
  cam->SetMinHorizontalFieldOfView(40);
  const float tan25 = std::tan(25.0f * 3.14159265f / 180), tan20 = std::tan(20.0f * 3.14159265f / 180);
  // The picture is 2 * atan(tan25 * 0.5625), about 29 degrees across. Keeping the width that 40
  // degrees would show takes 0.364 / 0.262 = 1.39 times the distance, so the offset becomes about
  // (0, 13.9, -13.9).
  const float back = tan20 / (tan25 * 0.5625f);
  ExpectVec(cam->State(0.5625f).position, Vec3(x + 2, 0, 0) + Vec3(0, 10, -10) * back, 0.05f);
  ExpectVec(cam->State(16.0f / 9).position, {x + 2, 10, -10}, 0.05f);  // wide enough already
  // Switched off so that only the body's size scales the offset below: 10 * 1.5 = 15.
  cam->SetMinHorizontalFieldOfView(0);
  // A body half as big again: the view half as far again.
  body->GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
  ExpectVec(cam->State(16.0f / 9).position, {x + 2, 15, -15}, 0.05f);
}

TEST_F(VirtualCameraTest, ACameraKeepsASecondObjectInThePicture) {
  SceneObject* bridge = world.Create("Bridge");
  SceneObject* vehicle = world.Create("Vehicle");
  VirtualCamera* cam = Make("Build", 10, {0, 5, -10});
  cam->SetLookAt(&bridge->GetTransform());
  cam->SetFieldOfView(40);
  cam->SetKeepInView(&vehicle->GetTransform());
  for (const Vec3 at : {Vec3(1, 0, 0), Vec3(-12, 0, 2), Vec3(8, 0, -6), Vec3(30, 0, 10)}) {
    SCOPED_TRACE(testing::Message() << at.x << ", " << at.z);
    vehicle->GetTransform().SetPosition(at);
    for (const float aspect : {0.5625f, 16.0f / 9}) {
      const CameraView v = cam->State(aspect);
      EXPECT_GE(v.fieldOfView, 40.0f);
      EXPECT_LE(v.fieldOfView, 75.0f + 1e-3f);
      // State is applied to the main camera by hand and no frame is stepped, so the brain does not
      // write over the pose before the points are projected.
      main->GetTransform().SetPositionAndRotation(v.position, v.rotation);
      main->SetFieldOfView(v.fieldOfView);
      const Vec2 screen(1000 * aspect, 1000);
      // The origin is the bridge, left at its default position. Both it and the vehicle must fit,
      // and the positive depth rules out a point behind the camera that happens to project inside
      // the screen.
      for (const Vec3 p : {Vec3(0, 0, 0), at}) {
        const Vec3 s = main->WorldToScreenPoint(p, screen);
        EXPECT_GT(s.z, 0);
        EXPECT_TRUE(s.x >= 0 && s.x <= screen.x && s.y >= 0 && s.y <= screen.y) << s.x << ", " << s.y;
      }
    }
  }
}

}  // namespace
}  // namespace platform
