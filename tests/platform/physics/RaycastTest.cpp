#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

struct RaycastTest : ::testing::Test {
  void SetUp() override { RegisterPhysicsTypes(); }
};

void ExpectVec(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

std::string HitName(const Vec3& origin, const Vec3& dir, float maxDistance, std::uint32_t mask) {
  RaycastHit hit;
  if (!Physics::Raycast(origin, dir, maxDistance, mask, hit)) return "none";
  return hit.collider->GetObject().Name();
}

// Three walls in a row along +z, on layers 0, 3 and 8; a trigger in front of all of them.
struct Row {
  explicit Row(TestWorld& tw) {
    SceneObject* trigger = Make(tw, "Trigger", {0, 0, 1});
    AddBox(trigger, {4, 4, 0.5f}, true);
    const int layers[] = {0, 3, 8};
    for (int i = 0; i < 3; ++i) {
      SceneObject* w = Make(tw, "Wall" + std::to_string(layers[i]), {0, 0, 3.0f + 2.0f * i});
      w->SetLayer(layers[i]);
      AddBox(w, {4, 4, 0.5f}, false);
    }
    trigger->SetLayer(0);
  }
};

TEST_F(RaycastTest, HitsTheClosestSolidColliderOnTheMasksLayers) {
  struct Case {
    std::uint32_t mask;
    float maxDistance;
    const char* expected;
  };
  const Case cases[] = {
      {Physics::kAllLayers, 100, "Wall0"},  // the trigger in front is never hit
      {1u << 3, 100, "Wall3"},
      {(1u << 8) | (1u << 3), 100, "Wall3"},
      {1u << 8, 100, "Wall8"},
      {1u << 5, 100, "none"},
      {0, 100, "none"},
      {Physics::kAllLayers, 2.5f, "none"},  // Wall0's face is 2.75 away
      {Physics::kAllLayers, 2.8f, "Wall0"},
      {1u << 8, Physics::kInfinity, "Wall8"},
  };
  TestWorld tw;
  Row row(tw);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mask " << c.mask << " max " << c.maxDistance);
    EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, c.maxDistance, c.mask), c.expected);
  }
}

TEST_F(RaycastTest, ReportsPointNormalAndDistance) {
  struct Case {
    const char* name;
    Vec3 origin, dir;
    Vec3 point, normal;
    float distance;
  };
  TestWorld tw;
  AddBox(Make(tw, "Box", {0, 0, 5}), {2, 2, 2}, false);
  AddSphere(Make(tw, "Ball", {10, 0, 0}), 1.5f, false);
  // A capsule lying along x (direction 0), its caps' tips at x = -22 and -18.
  auto* cap = Make(tw, "Capsule", {-20, 0, 0})->AddComponent<CapsuleCollider>();
  cap->SetDirection(0);
  cap->SetHeight(4);
  cap->SetRadius(0.5f);
  // A turned, scaled, offset box: 2 x 1 x 1 turned 90 degrees about y, scaled by 2 -> 2 wide in x.
  SceneObject* turned = Make(tw, "Turned", {0, 0, -10});
  turned->GetTransform().SetRotation(glm::angleAxis(glm::half_pi<float>(), Vec3(0, 1, 0)));
  turned->GetTransform().SetLocalScale({2, 2, 2});
  BoxCollider* tb = AddBox(turned, {2, 1, 1}, false);
  tb->SetCenter({0, 1, 0});
  const Case cases[] = {
      {"box face", {0, 0, 0}, {0, 0, 1}, {0, 0, 4}, {0, 0, -1}, 4},
      {"box from the side, unnormalised direction", {5, 0.5f, 5}, {-3, 0, 0}, {1, 0.5f, 5}, {1, 0, 0}, 4},
      {"sphere", {10, 10, 0}, {0, -1, 0}, {10, 1.5f, 0}, {0, 1, 0}, 8.5f},
      {"capsule cap tip", {-30, 0, 0}, {1, 0, 0}, {-22, 0, 0}, {-1, 0, 0}, 8},
      {"capsule side", {-20, 5, 0}, {0, -1, 0}, {-20, 0.5f, 0}, {0, 1, 0}, 4.5f},
      // Turned: its long side (4) lies along z; its centre is raised by 2; 1 x 2 scaled -> half 1 in x.
      {"turned box", {5, 2, -10}, {-1, 0, 0}, {1, 2, -10}, {1, 0, 0}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, 100, Physics::kAllLayers, hit));
    ExpectVec(hit.point, c.point);
    ExpectVec(hit.normal, c.normal);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  }
}

TEST_F(RaycastTest, SkipsDisabledAndInactiveCollidersAndFollowsMovingOnes) {
  TestWorld tw;
  SceneObject* near = Make(tw, "Near", {0, 0, 2});
  BoxCollider* nearBox = AddBox(near, {2, 2, 0.2f}, false);
  SceneObject* far = Make(tw, "Far", {0, 0, 6});
  AddBox(far, {2, 2, 0.2f}, false);
  SceneObject* mover = Make(tw, "Mover", {20, 0, 4});
  mover->AddComponent<KinematicBody>();
  AddBox(mover, {2, 2, 0.2f}, false);
  const Vec3 o(0, 0, 0), d(0, 0, 1);
  EXPECT_EQ(HitName(o, d, 100, Physics::kAllLayers), "Near");
  nearBox->SetEnabled(false);
  EXPECT_EQ(HitName(o, d, 100, Physics::kAllLayers), "Far");
  nearBox->SetEnabled(true);
  near->SetActive(false);
  EXPECT_EQ(HitName(o, d, 100, Physics::kAllLayers), "Far");
  // A moving collider is found where its object is after the next physics step.
  mover->GetTransform().SetPosition({0, 0, 4});
  tw.StepFrames(1);
  EXPECT_EQ(HitName(o, d, 100, Physics::kAllLayers), "Mover");
  // A layer change counts at once.
  mover->SetLayer(4);
  EXPECT_EQ(HitName(o, d, 100, ~(1u << 4)), "Far");
  // A destroyed hit's collider reference tests false.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(o, d, 100, 1u << 4, hit));
  Destroy(mover);
  EXPECT_FALSE(hit.collider);
  EXPECT_EQ(HitName(o, d, 100, Physics::kAllLayers), "Far");
}

std::string CellName(int x, int z) {
  std::string name = std::to_string(x);
  name.append(1, '_').append(std::to_string(z));
  return name;
}

// A level's ground is switched on all before the first query, in groups, or a few pieces at a
// time; whichever way, every piece is found where it is and the switched-off ones are not.
TEST_F(RaycastTest, PiecesSwitchedOnTogetherAreFoundLikeThoseSwitchedOnAFewAtATime) {
  struct Case {
    const char* name;
    std::size_t first;     // switched on before the first query
    std::size_t perFrame;  // then this many a frame
  };
  const Case cases[] = {{"all at once", 400, 0}, {"eight a frame", 0, 8}, {"forty, then all the rest", 40, 400}};
  constexpr int kSide = 20;
  auto off = [](int x, int z) { return (x * 7 + z * 3) % 5 == 0; };  // holes in the ground
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    std::vector<SceneObject*> ground;
    for (int x = 0; x < kSide; ++x) {
      for (int z = 0; z < kSide; ++z) {
        SceneObject* o = Make(tw, CellName(x, z), {x * 1.0f, 0, z * 1.0f});
        AddBox(o, {1, 0.2f, 1}, false);
        o->SetActive(false);
        if (!off(x, z)) ground.push_back(o);
      }
    }
    // A probe over a 3 x 3 patch: a moving trigger reports every solid piece it overlaps.
    std::vector<std::string> log;
    SceneObject* probe = Make(tw, "Probe", {10, 0, 10});
    probe->AddComponent<KinematicBody>();
    AddBox(probe, {2.8f, 1, 2.8f}, true);
    AddLog(probe, log);
    std::size_t on = 0;
    for (; on < std::min(c.first, ground.size()); ++on) ground[on]->SetActive(true);
    tw.StepFrames(1);
    while (on < ground.size()) {
      for (std::size_t n = 0; n < c.perFrame && on < ground.size(); ++n) ground[on++]->SetActive(true);
      tw.StepFrames(1);
    }
    tw.StepFrames(1);

    int expectedReports = 0;
    for (int x = 0; x < kSide; ++x) {
      for (int z = 0; z < kSide; ++z) {
        const std::string name = CellName(x, z);
        EXPECT_EQ(HitName({x * 1.0f, 5, z * 1.0f}, {0, -1, 0}, 10, Physics::kAllLayers), off(x, z) ? "none" : name)
            << name;
        if (!off(x, z) && std::abs(x - 10) <= 1 && std::abs(z - 10) <= 1) ++expectedReports;
      }
    }
    EXPECT_EQ(static_cast<int>(log.size()), expectedReports);
  }
}

TEST_F(RaycastTest, RaycastAllListsEveryHitNearestFirst) {
  TestWorld tw;
  Row row(tw);
  std::vector<RaycastHit> hits;
  ASSERT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers, hits), 3);
  std::vector<std::string> names;
  for (const RaycastHit& h : hits) names.push_back(h.collider->GetObject().Name());
  EXPECT_EQ(names, (std::vector<std::string>{"Wall0", "Wall3", "Wall8"}));
  EXPECT_NEAR(hits[1].distance, 4.75f, 1e-3f);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100, (1u << 3) | (1u << 8), hits), 2);
  EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, -1}, 100, Physics::kAllLayers, hits), 0);
  EXPECT_TRUE(hits.empty());
}

TEST_F(RaycastTest, ARayStartingInsideAColliderPassesOutOfIt) {
  TestWorld tw;
  AddBox(Make(tw, "Inner", {0, 0, 0}), {2, 2, 2}, false);
  AddSphere(Make(tw, "Outer", {0, 0, 10}), 2, false);
  EXPECT_EQ(HitName({0, 0, 0}, {0, 0, 1}, 100, Physics::kAllLayers), "Outer");
  EXPECT_EQ(HitName({0, 0, 10}, {0, 0, 1}, 100, Physics::kAllLayers), "none");
}

TEST_F(RaycastTest, DegenerateRaysHitNothing) {
  TestWorld tw;
  AddBox(Make(tw, "Box", {0, 0, 5}), {2, 2, 2}, false);
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100, Physics::kAllLayers, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 0, Physics::kAllLayers, hit));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, -5, Physics::kAllLayers, hit));
  EXPECT_FALSE(hit.collider);
}

}  // namespace
