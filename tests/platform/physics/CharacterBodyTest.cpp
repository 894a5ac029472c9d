/*
 * Drives a character body through small scenes and checks where it ends up, frame by frame where
 * drift or a brief loss of ground would matter. A test builds its solids, adds a body, sets the
 * velocity its Walker hands to SimpleMove on every frame, and steps the world. Most scenes let the
 * body settle on the floor first, so that the drop from its starting height does not count as
 * movement. Expected positions come from plain arithmetic: speed times time, or a wall's face less
 * the body's radius and skin.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "platform/time/Time.h"

using namespace platform;
using namespace physics_test;
using testing_support::TestWorld;

namespace {

struct CharacterBodyTest : ::testing::Test {
  void SetUp() override { RegisterPhysicsTypes(); }
};

// The object's position is the feet because Body() puts the shape's centre one unit above the
// pivot; x and z are the body's upright axis, so walls are compared with it at a radius's
// distance.
Vec3 Feet(CharacterBody* b) { return b->GetTransform().Position(); }
// The velocity stays in force until the next Drive, as the Walker applies it again on every frame.
void Drive(CharacterBody* b, const Vec3& v) { b->GetComponent<Walker>()->velocity = v; }

// The gap the body keeps above what it stands on: its skin, plus a few millimetres of contact offset.
constexpr float kStandTolerance = 0.01f;

TEST_F(CharacterBodyTest, FallsOntoTheFloorSettlesAndStays) {
  TestWorld tw;
  Floor(tw, 0);
  CharacterBody* body = Body(tw, {0, 3, 0});
  tw.Simulate(2.0f);
  ASSERT_TRUE(body->IsGrounded());
  // Later frames are compared with this height at 1e-4, much tighter than kStandTolerance, so a
  // slow creep or jitter within the standing tolerance still fails.
  const float settled = Feet(body).y;
  EXPECT_NEAR(settled, body->SkinWidth(), kStandTolerance);
  for (int i = 0; i < 200; ++i) {
    tw.StepFrames(1);
    ASSERT_TRUE(body->IsGrounded()) << "frame " << i;
    ASSERT_NEAR(Feet(body).y, settled, 1e-4f) << "frame " << i;
  }
  EXPECT_NEAR(glm::length(body->Velocity()), 0.0f, 1e-3f);
}

TEST_F(CharacterBodyTest, FallsUnderGravityAccumulatedWhileAirborne) {
  TestWorld tw;
  CharacterBody* body = Body(tw, {0, 100, 0});
  const float dt = tw.FrameSeconds();
  float expected = 100, speed = 0;
  for (int i = 0; i < 50; ++i) {
    tw.StepFrames(1);
    // Speed grows before the position uses it, so the order matters: 50 frames fall 1275 * g * dt
    // * dt (the sum of 1 to 50), where moving first would give 1225.
    speed += CharacterBody::kGravity * dt;
    expected -= speed * dt;
    ASSERT_FALSE(body->IsGrounded());
  }
  EXPECT_NEAR(Feet(body).y, expected, 1e-3f);
  EXPECT_NEAR(body->Velocity().y, -speed, 1e-2f);
}

TEST_F(CharacterBodyTest, WalksAtTheHorizontalPartOfTheVelocity) {
  TestWorld tw;
  Floor(tw, 0);
  CharacterBody* body = Body(tw, {0, 0.05f, 0});
  // Lets the body land before start is taken; otherwise the drop from 0.05 would show up in
  // moved.y, which may differ by only 0.001.
  tw.Simulate(0.5f);
  const Vec3 start = Feet(body);
  Drive(body, {3, 50, -4});  // the upward part must change nothing
  tw.Simulate(1.0f);
  const Vec3 moved = Feet(body) - start;
  EXPECT_NEAR(moved.x, 3.0f, 0.02f);
  EXPECT_NEAR(moved.z, -4.0f, 0.02f);
  EXPECT_NEAR(moved.y, 0.0f, 1e-3f);
  EXPECT_TRUE(body->IsGrounded());
  EXPECT_NEAR(body->Velocity().x, 3.0f, 0.01f);
  EXPECT_NEAR(body->Velocity().z, -4.0f, 0.01f);
}

TEST_F(CharacterBodyTest, SlidesAlongAWallAndNeverThroughIt) {
  struct Case {
    const char* name;
    Vec3 velocity;
  };
  const Case cases[] = {
      {"head-on", {0, 0, 6}}, {"slanted", {4, 0, 4}}, {"grazing", {6, 0, 0.5f}}, {"fast", {0, 0, 60}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    Floor(tw, 0);
    // Wall with its face at z = 2.
    SceneObject* wall = Make(tw, "Wall", {0, 1.5f, 2.5f});
    // Centred at z = 2.5 and 1 thick, so the near face is at 2. The width of 40 reaches x = 20,
    // which keeps the grazing body, ending near x = 18, in front of the wall.
    AddBox(wall, {40, 3, 1}, false);
    CharacterBody* body = Body(tw, {0, 0.05f, 0});
    tw.Simulate(0.2f);
    Drive(body, c.velocity);
    float lastX = Feet(body).x;
    // 150 frames are 3 seconds, just enough for the grazing case: 0.5 * 3 = 1.5, the way from z =
    // 0 to the wall less the radius. The fast case moves 1.2 a frame, more than the wall's
    // thickness, so looking only at the end point of a move could miss the wall.
    for (int i = 0; i < 150; ++i) {
      tw.StepFrames(1);
      ASSERT_LE(Feet(body).z, 2.0f - body->Radius() + 1e-3f) << "frame " << i;
      // Contact with the wall must not push the body back along it, not even for one frame;
      // head-on, where x speed is 0, this still forbids a drift towards -x.
      ASSERT_GE(Feet(body).x, lastX - 1e-4f) << "frame " << i;
      lastX = Feet(body).x;
    }
    EXPECT_NEAR(Feet(body).z, 2.0f - body->Radius() - body->SkinWidth(), kStandTolerance);
    // Along the wall at the speed's sideways part: the blocked part is lost, not turned sideways.
    EXPECT_NEAR(Feet(body).x, c.velocity.x * (150 * tw.FrameSeconds()), 0.05f + c.velocity.x * 0.02f);
    EXPECT_TRUE(body->IsGrounded());
  }
}

TEST_F(CharacterBodyTest, StaysInsideACornerAndABox) {
  TestWorld tw;
  Floor(tw, 0);
  AddBox(Make(tw, "North", {0, 1, 3}), {6, 2, 0.4f}, false);
  AddBox(Make(tw, "South", {0, 1, -3}), {6, 2, 0.4f}, false);
  AddBox(Make(tw, "East", {3, 1, 0}), {0.4f, 2, 6}, false);
  AddBox(Make(tw, "West", {-3, 1, 0}), {0.4f, 2, 6}, false);
  CharacterBody* body = Body(tw, {0, 0.05f, 0});
  // The body is not put back between pushes, so these lead it into the four corners in turn: +x+z,
  // -x+z, -x-z, +x-z. Each lasts 2 seconds, long enough to cross the room and go on pressing into
  // both walls.
  const Vec3 pushes[] = {{5, 0, 7}, {-7, 0, 3}, {-2, 0, -9}, {9, 0, -1}};
  for (const Vec3& v : pushes) {
    Drive(body, v);
    for (int i = 0; i < 100; ++i) {
      tw.StepFrames(1);
      const Vec3 p = Feet(body);
      // The walls are centred at 3 and 0.4 thick, so their inner faces are at 2.8; less the radius
      // of 0.5, the axis may get to 2.3.
      ASSERT_LT(std::abs(p.x), 2.8f - 0.5f + 1e-3f);
      ASSERT_LT(std::abs(p.z), 2.8f - 0.5f + 1e-3f);
      ASSERT_GT(p.y, 0.0f);
    }
  }
}

TEST_F(CharacterBodyTest, StepsUpAndDownSmallStepsAndFallsFromHighOnes) {
  struct Case {
    const char* name;
    float rise;          // height of the platform ahead (negative: a drop)
    bool crosses;        // gets onto / down to the other level
    bool groundedAlong;  // grounded on every frame of the way
  };
  const Case cases[] = {
      {"small step up", 0.2f, true, true},
      {"step too high", 0.6f, false, true},
      {"small step down", -0.2f, true, true},
      {"high drop", -1.5f, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw;
    // Start floor at y = 0 for x < 2; the other level from x = 2 on.
    const float base = c.rise < 0 ? -c.rise : 0;
    // The lower level is at y = 0 in every case: a rise of -0.2 starts at 0.2 and goes down to 0,
    // a rise of 0.6 starts at 0 and goes up. The two slabs meet at x = 2 without a gap, and the
    // side of the higher one is the step's face.
    Floor(tw, base, "Start", {20, 1, 20}, {-8, 0, 0});
    Floor(tw, base + c.rise, "Other", {20, 1, 20}, {12, 0, 0});
    CharacterBody* body = Body(tw, {0, base + 0.05f, 0});
    tw.Simulate(0.3f);
    ASSERT_TRUE(body->IsGrounded());
    Drive(body, {3, 0, 0});
    // Collected rather than asserted on each frame, because the high drop is expected to leave the
    // ground on the way and be grounded again at the end.
    bool alwaysGrounded = true;
    for (int i = 0; i < 100; ++i) {
      tw.StepFrames(1);
      alwaysGrounded = alwaysGrounded && body->IsGrounded();
    }
    const Vec3 p = Feet(body);
    if (c.crosses) {
      // Past x = 2.5 the whole radius is beyond the edge, so the height checked next is that of
      // the other level and not of a body still resting on the edge.
      EXPECT_GT(p.x, 3.0f);
      EXPECT_NEAR(p.y, base + c.rise + body->SkinWidth(), kStandTolerance);
    } else {
      EXPECT_NEAR(p.x, 2.0f - body->Radius() - body->SkinWidth(), kStandTolerance);
      EXPECT_NEAR(p.y, base + body->SkinWidth(), kStandTolerance);
    }
    EXPECT_EQ(alwaysGrounded, c.groundedAlong);
    EXPECT_TRUE(body->IsGrounded());
  }
}

TEST_F(CharacterBodyTest, WalksUpGentleSlopesAndNotUpSteepOnes) {
  struct Case {
    float degrees;
    bool climbs;
  };
  for (const Case c : {Case{20, true}, Case{60, false}}) {
    SCOPED_TRACE(c.degrees);
    TestWorld tw;
    Floor(tw, 0);
    // A long ramp rising towards +x, its foot at x = 2.
    SceneObject* ramp = Make(tw, "Ramp", {0, 0, 0});
    const float a = glm::radians(c.degrees);
    const float len = 12;
    ramp->GetTransform().SetRotation(glm::angleAxis(a, Vec3(0, 0, 1)));
    // Goes half the ramp's length up the slope from the foot, then half its thickness (0.25) down
    // along the ramp's own normal. Without that second part the middle of the slab, not its top
    // face, would pass through the foot at (2, 0).
    ramp->GetTransform().SetPosition(Vec3(2 + std::cos(a) * len * 0.5f, std::sin(a) * len * 0.5f, 0) +
                                     glm::angleAxis(a, Vec3(0, 0, 1)) * Vec3(0, -0.25f, 0));
    AddBox(ramp, {len, 0.5f, 6}, false);
    CharacterBody* body = Body(tw, {0, 0.05f, 0});
    Drive(body, {2, 0, 0});
    tw.Simulate(3.0f);
    if (c.climbs) {
      // At 2 units a second for 3 seconds the body could get to about x = 6, where a 20 degree
      // ramp is 4 * tan(20) = 1.46 high; the limit of 1 leaves room for some loss on the way.
      EXPECT_GT(Feet(body).y, 1.0f);
      EXPECT_TRUE(body->IsGrounded());
    } else {
      EXPECT_LT(Feet(body).y, 0.35f);
      EXPECT_LT(Feet(body).x, 2.5f);
    }
  }
}

TEST_F(CharacterBodyTest, TriggersNeverBlockButReport) {
  TestWorld tw;
  Floor(tw, 0);
  std::vector<std::string> log;
  SceneObject* gate = Make(tw, "Gate", {3, 1, 0});
  AddBox(gate, {1, 2, 4}, true);
  AddLog(gate, log);
  CharacterBody* body = Body(tw, {0, 0.05f, 0});
  Drive(body, {3, 0, 0});
  tw.Simulate(2.5f);
  EXPECT_NEAR(Feet(body).x, 7.4f, 0.1f);
  // The gate covers x from 2.5 to 3.5, so a body near 7.4 has wholly left it. Exactly one enter
  // and one exit are expected, without repeats while the body is inside.
  EXPECT_EQ(log, (std::vector<std::string>{"Gate+Body", "Gate-Body"}));
}

TEST_F(CharacterBodyTest, ADisabledBodyNeitherMovesNorCollides) {
  TestWorld tw;
  Floor(tw, 0);
  std::vector<std::string> log;
  CharacterBody* parked = Body(tw, {3, 0.05f, 0}, "Parked");
  CharacterBody* body = Body(tw, {0, 0.05f, 0});
  SceneObject* zone = Make(tw, "Zone", {3, 1, 0});
  AddBox(zone, {1, 1, 1}, true);
  AddLog(zone, log);
  tw.Simulate(0.2f);
  ASSERT_EQ(log, (std::vector<std::string>{"Zone+Parked"}));
  log.clear();

  // Only the body goes off; its Walker still runs and keeps calling SimpleMove with the velocity
  // set next, so the parked position also tests those calls.
  parked->SetEnabled(false);
  Drive(parked, {5, 0, 0});
  const Vec3 parkedAt = Feet(parked);
  Drive(body, {3, 0, 0});
  tw.Simulate(2.0f);
  EXPECT_EQ(Feet(parked), parkedAt);
  EXPECT_FALSE(parked->SimpleMove({5, 0, 0}));
  EXPECT_EQ(parked->Velocity(), Vec3(0, 0, 0));
  EXPECT_GT(Feet(body).x, 5.5f);  // straight through where the parked body stands
  // The log was cleared while the parked body stood in the zone, so this also pins down that
  // switching a body off inside a trigger reports no exit for it.
  EXPECT_EQ(log, (std::vector<std::string>{"Zone+Body", "Zone-Body"}));

  // Enabled again, it blocks: a third body walking at it stops short.
  Drive(parked, {0, 0, 0});
  // Its velocity is zeroed before this, or the Walker would march it off at 5 as soon as the body
  // is on again.
  parked->SetEnabled(true);
  CharacterBody* third = Body(tw, {0, 0.05f, 0}, "Third");
  Drive(third, {3, 0, 0});
  tw.Simulate(2.0f);
  // Two bodies of equal radius touch when their axes are two radii apart: 3 - 2 * 0.5 = 2.
  EXPECT_NEAR(Feet(third).x, 3.0f - 2 * third->Radius(), 0.1f);
}

TEST_F(CharacterBodyTest, IgnoresCollidersOfItsOwnHierarchy) {
  TestWorld tw;
  Floor(tw, 0);
  CharacterBody* body = Body(tw, {0, 0.05f, 0});
  // A solid bumper inside and ahead of the body, and a seated passenger body below it.
  SceneObject* bumper = Make(tw, "Bumper", {0.4f, 0.5f, 0}, &body->GetTransform());
  AddBox(bumper, {0.6f, 0.6f, 0.6f}, false);
  SceneObject* seat = Make(tw, "Seat", {0, 1, 0}, &body->GetTransform());
  // Stands with its feet at 1 while the driving body reaches up to 2, so the two shapes overlap
  // from the start; were they not in one hierarchy, they would be in each other's way.
  CharacterBody* passenger = Body(tw, {0, 1, 0}, "Passenger");
  passenger->GetTransform().SetParent(&seat->GetTransform());
  // The passenger must only be carried along by its parent; its own Walker would keep calling
  // SimpleMove, which applies gravity as well.
  passenger->GetComponent<Walker>()->SetEnabled(false);
  Drive(body, {2, 0, 0});
  tw.Simulate(1.0f);
  EXPECT_NEAR(Feet(body).x, 2.0f, 0.05f);
  EXPECT_TRUE(body->IsGrounded());
}

// Same scene, same inputs: the same positions, bit for bit.
std::vector<Vec3> RunCourse() {
  TestWorld tw;
  Floor(tw, 0);
  // The posts zigzag across the way: z runs -0.7, 0, 0.7 and starts over, while x grows by 1.3.
  // Falling, sliding, the step and a second body drifting towards the first all take part in the
  // comparison.
  for (int i = 0; i < 6; ++i)
    AddBox(Make(tw, "Post", {2.0f + i * 1.3f, 1, (i % 3 - 1) * 0.7f}), {0.5f, 2, 0.5f}, false);
  AddBox(Make(tw, "Step", {6, 0.1f, 0}), {2, 0.2f, 4}, false);
  CharacterBody* a = Body(tw, {0, 0.5f, 0}, "A");
  CharacterBody* b = Body(tw, {0, 0.5f, 1.5f}, "B");
  Drive(a, {4, 0, 0.3f});
  Drive(b, {3.5f, 0, -0.8f});
  std::vector<Vec3> track;
  for (int i = 0; i < 150; ++i) {
    tw.StepFrames(1);
    track.push_back(Feet(a));
    track.push_back(Feet(b));
  }
  return track;
}

TEST_F(CharacterBodyTest, SameInputsGiveTheSamePositions) {
  const std::vector<Vec3> first = RunCourse();
  const std::vector<Vec3> second = RunCourse();
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    // Compared with ==, without a tolerance. The printed index counts both bodies: i / 2 is the
    // frame, even is A and odd is B, so 7 means B on frame 3.
    ASSERT_EQ(first[i].x, second[i].x) << i;
    ASSERT_EQ(first[i].y, second[i].y) << i;
    ASSERT_EQ(first[i].z, second[i].z) << i;
  }
}

TEST_F(CharacterBodyTest, MovesPerFrameInScaledTime) {
  TestWorld tw;
  Floor(tw, 0);
  CharacterBody* body = Body(tw, {0, 0.05f, 0});
  tw.Simulate(0.2f);
  Drive(body, {2, 0, 0});
  const float x0 = Feet(body).x;
  Time::SetTimeScale(0.5f);
  tw.Simulate(1.0f);
  // Speed 2 at half time scale for 1 second of simulated frames gives 2 * 0.5 * 1 = 1.
  EXPECT_NEAR(Feet(body).x - x0, 1.0f, 0.01f);
  Time::SetTimeScale(0);
  const Vec3 paused = Feet(body);
  tw.StepFrames(10);
  EXPECT_EQ(Feet(body), paused);
  // The time scale is static and outlives this TestWorld, so it has to be put back for the tests
  // that follow. The checks above are EXPECT ones, which carry on after a failure, so this line is
  // still reached.
  Time::SetTimeScale(1);
}

}  // namespace

namespace {

// A floor of loose 1 x 1 tiles: the seams between them must neither stop nor lift the body.
TEST_F(CharacterBodyTest, CrossesATiledFloorSmoothly) {
  // With a step offset of 0 the body cannot count on stepping over a seam, and with 0.3 the
  // stepping itself must not lift it.
  for (float stepOffset : {0.0f, 0.3f}) {
    for (const Vec3 v : {Vec3(3, 0, 0), Vec3(2.5f, 0, 1.5f)}) {
      SCOPED_TRACE(testing::Message() << "step " << stepOffset << " velocity " << v.x << "," << v.z);
      TestWorld tw;
      // The tiles cover x from -3 to 12 and z from -3 to 8, tops at y = 0; the longest walk ends
      // near x = 6.3, well inside.
      for (int x = -3; x < 12; ++x)
        for (int z = -3; z < 8; ++z) AddBox(Make(tw, "Tile", {x + 0.5f, -0.25f, z + 0.5f}), {1, 0.5f, 1}, false);
      CharacterBody* body = Body(tw, {0.3f, 0.05f, 0.3f});
      body->SetStepOffset(stepOffset);
      tw.Simulate(0.2f);
      ASSERT_TRUE(body->IsGrounded());
      const float y = Feet(body).y;
      Drive(body, v);
      const Vec3 start = Feet(body);
      for (int i = 0; i < 100; ++i) {
        tw.StepFrames(1);
        ASSERT_TRUE(body->IsGrounded()) << "frame " << i;
        ASSERT_NEAR(Feet(body).y, y, 2e-3f) << "frame " << i;
      }
      // 100 frames are 2 seconds; catching on seams would leave the distance short of speed times
      // 2.
      EXPECT_NEAR(glm::length(Feet(body) - start), glm::length(v) * 2.0f, 0.02f);
    }
  }
}

}  // namespace
