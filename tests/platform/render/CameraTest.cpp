/*
 * Checks which camera counts as the main one and how a camera maps between screen and world. The
 * first group creates tagged cameras, then destroys, disables, deactivates or retags them, or
 * changes the scene, and asks Camera::Main() again after each step, since its cached answer must
 * follow every such change. The second group projects known points to pixels and back and compares
 * the results with rays through the same pixels, for a perspective and an orthographic camera.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

// Compares component by component, so eps bounds the error on each axis and not the distance
// between the points.
void ExpectVec(const Vec3& a, const Vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class MainCameraTest : public ::testing::Test {
 protected:
  Camera* MakeCamera(const char* name, const char* tag = "MainCamera") {
    SceneObject* o = world.Create(name);
    o->SetTag(tag);
    return o->AddComponent<Camera>();
  }
  testing_support::TestWorld world;
};

TEST_F(MainCameraTest, IsTheFirstLiveTaggedCamera) {
  EXPECT_EQ(Camera::Main(), nullptr);
  MakeCamera("Ui", "Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  // Both cameras qualify here; the one that was created first wins.
  EXPECT_EQ(Camera::Main(), a);
  EXPECT_EQ(Camera::Main(), a);  // cached
  (void)b;
}

TEST_F(MainCameraTest, AfterTheCameraIsDestroyedTheNextOneTakesOver) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  ASSERT_EQ(Camera::Main(), a);
  Destroy(&a->GetObject());
  EXPECT_EQ(Camera::Main(), b) << "a destroyed camera counts as absent at once";
  world.StepFrames(1);  // memory freed: the cache must not point at it either
  EXPECT_EQ(Camera::Main(), b);
  // This destroys the component alone and leaves its tagged object alive, unlike the earlier call,
  // which destroyed the whole object. Both must remove the camera at once.
  Destroy(b);
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(MainCameraTest, DisabledInactiveAndRetaggedCamerasDropOut) {
  Camera* a = MakeCamera("A");
  Camera* b = MakeCamera("B");
  a->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), b);
  a->SetEnabled(true);  // enabled again: now after b
  EXPECT_EQ(Camera::Main(), b);
  // Turning off the object hides the camera although the component itself is still enabled, so the
  // choice falls back to a.
  b->GetObject().SetActive(false);
  EXPECT_EQ(Camera::Main(), a);
  a->GetObject().SetTag("Untagged");
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST_F(MainCameraTest, ASceneChangeDropsTheOldScenesCamera) {
  world.AddScene("one", [](Scene& s) {
    SceneObject* o = s.CreateObject("Cam");
    o->SetTag("MainCamera");
    o->AddComponent<Camera>();
  });
  world.AddScene("two", [](Scene&) {});
  world.World().LoadSceneNow("one");
  // This call fills the cache with the camera of scene "one", so the check after the next load
  // would catch a stale pointer.
  Camera* first = Camera::Main();
  ASSERT_NE(first, nullptr);
  world.World().LoadSceneNow("two");
  EXPECT_EQ(Camera::Main(), nullptr);
}

TEST(CameraProjectionTest, ScreenPointsAndRaysAgree) {
  testing_support::TestWorld world;
  SceneObject* o = world.Create("Cam");
  auto* cam = o->AddComponent<Camera>();
  o->GetTransform().SetPosition({0, 10, -10});
  // From (0, 10, -10) the direction (0, -1, 1) passes through the world's origin, which is why
  // that point lands on the screen's centre below.
  o->GetTransform().SetRotation(math::LookRotation({0, -1, 1}));
  const Vec2 viewport(540, 960);
  // The screen's centre looks straight along the camera's forward axis.
  const CameraRay centre = cam->ScreenToWorldRay(viewport * 0.5f, viewport);
  ExpectVec(centre.origin, {0, 10, -10});
  ExpectVec(centre.direction, glm::normalize(Vec3(0, -1, 1)));
  const Vec3 origin = cam->WorldToScreenPoint({0, 0, 0}, viewport);
  EXPECT_NEAR(origin.x, 270, 1e-2f);
  EXPECT_NEAR(origin.y, 480, 1e-2f);
  // The z of a screen point is its depth in world units. The origin lies on the forward axis, so
  // its depth is the full distance, sqrt(10 * 10 + 10 * 10), about 14.14.
  EXPECT_NEAR(origin.z, std::sqrt(200.0f), 1e-3f);
  // +x of the world is to the right of the screen, +y above.
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}, viewport).x, 270);
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}, viewport).y, 480);
  // Round trip through a screen point and its depth.
  for (const Vec3 p : {Vec3(2, 0, 3), Vec3(-4, 1, 6), Vec3(0.5f, -2, 1)}) {
    const Vec3 s = cam->WorldToScreenPoint(p, viewport);
    // The depth in s.z is what makes the way back unique, because a pixel alone stands for a whole
    // ray.
    ExpectVec(cam->ScreenToWorldPoint(s, viewport), p);
    const CameraRay r = cam->ScreenToWorldRay({s.x, s.y}, viewport);
    const Vec3 towards = glm::normalize(p - r.origin);
    ExpectVec(r.direction, towards);
  }
  // The top edge of the screen is half the field of view above forward.
  const CameraRay top = cam->ScreenToWorldRay({270, 960}, viewport);
  // The dot product of two unit vectors is the cosine of their angle, and the factor turns radians
  // into degrees. The expected 30 is half of a default vertical field of view of 60.
  const float degrees = std::acos(glm::dot(top.direction, centre.direction)) * 57.29578f;
  EXPECT_NEAR(degrees, 30, 1e-2f);
}

TEST(CameraProjectionTest, OrthographicRaysAreParallel) {
  testing_support::TestWorld world;
  SceneObject* o = world.Create("Cam");
  auto* cam = o->AddComponent<Camera>();
  cam->SetOrthographic(true);
  cam->SetOrthographicSize(5);
  const Vec2 viewport(100, 100);
  const CameraRay a = cam->ScreenToWorldRay({0, 0}, viewport);
  const CameraRay b = cam->ScreenToWorldRay({100, 100}, viewport);
  ExpectVec(a.direction, {0, 0, 1});
  ExpectVec(b.direction, {0, 0, 1});
  // The orthographic size is half the height of the view. With a square viewport the corners lie 5
  // units from the centre on both axes, and rays start on the near plane.
  ExpectVec(a.origin, {-5, -5, cam->NearClip()});
  ExpectVec(b.origin, {5, 5, cam->NearClip()});
  const Vec3 s = cam->WorldToScreenPoint({2.5f, 0, 7}, viewport);
  // A point 2.5 to the right in a view reaching from -5 to 5 is at (2.5 + 5) / 10 = 0.75 of the
  // width, which is pixel 75 of 100.
  EXPECT_NEAR(s.x, 75, 1e-3f);
  EXPECT_NEAR(s.y, 50, 1e-3f);
  EXPECT_NEAR(s.z, 7, 1e-4f);
}

}  // namespace
}  // namespace platform
