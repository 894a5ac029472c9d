#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class VirtualCameraTest : public ::testing::Test {
 protected:
  VirtualCameraTest() {
    SceneObject* o = world.Create("Main");
    o->SetTag("MainCamera");
    main = o->AddComponent<Camera>();
  }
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
  ExpectVec(MainPosition(), {3, 0, 0});
  high->GetObject().SetActive(true);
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
  end->GetTransform().SetRotation(math::Euler({0, 90, 0}));
  world.StepFrames(25);  // 0.5 s of the 1 s blend
  ASSERT_TRUE(CameraBrain::Current()->IsBlending());
  ExpectVec(MainPosition(), {5, 10, 0});
  EXPECT_NEAR(math::Angle(main->GetTransform().Rotation(), math::Euler({0, 45, 0})), 0, 0.05f);
  world.StepFrames(25);
  EXPECT_FALSE(CameraBrain::Current()->IsBlending());
  ExpectVec(MainPosition(), {10, 20, 0});
  world.StepFrames(1);
  ExpectVec(MainPosition(), {10, 20, 0});
}

TEST_F(VirtualCameraTest, BlendEasesInAndOut) {
  Make("A", 10, {0, 0, 0});
  world.StepFrames(1);
  Make("B", 20, {100, 0, 0}, 1.0f);
  world.StepFrames(5);  // 0.1 s: an eased start covers less than a tenth of the way
  EXPECT_LT(MainPosition().x, 10);
  EXPECT_NEAR(MainPosition().x, 100 * (0.01f * (3 - 0.2f)), 0.1f);
}

TEST_F(VirtualCameraTest, AnInterruptedBlendStartsFromWhatIsOnScreen) {
  VirtualCamera* a = Make("A", 10, {0, 0, 0});
  world.StepFrames(1);
  VirtualCamera* b = Make("B", 20, {100, 0, 0}, 1.0f);
  world.StepFrames(25);
  ExpectVec(MainPosition(), {50, 0, 0});
  b->GetObject().SetActive(false);  // back to A, blending from x = 50
  a->SetBlendDuration(1.0f);
  world.StepFrames(25);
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
  ExpectVec(MainPosition(), {5, 10, -5});
  ExpectVec(main->GetTransform().Forward(), glm::normalize(Vec3(0, -1, 1)));
  EXPECT_EQ(main->FieldOfView(), 40);
  target->GetTransform().SetPosition({6, 0, 5});
  world.StepFrames(1);
  ExpectVec(MainPosition(), {6, 10, -5});
  // A destroyed target leaves the camera on its own transform.
  Destroy(target);
  world.StepFrames(1);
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
  ExpectVec(MainPosition(), {12, 0, 0});
}

}  // namespace
}  // namespace platform
