/*
 * Checks tweens from the outside: a test builds a world with a fixed frame length, starts tweens
 * through the static factories, steps whole frames and compares transforms, setter values,
 * callback counts and handle state. Frame lengths and durations are picked so that the sampled
 * moments fall on values that can be worked out by hand. Table-driven tests give each row its own
 * world, so no row inherits tweens from the one before. Later tests turn to lifetime: destroyed
 * targets, recycled records, handles from a world that is gone, and pool growth.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

using namespace platform;
using testing_support::TestWorld;

namespace {

// Counts the calls a tween makes.
struct Calls {
  // The delegates below carry this object's address, so the counters must live at least as long as
  // the tweens that report to them.
  int starts = 0, updates = 0, completes = 0;
  void Start() { ++starts; }
  void Update() { ++updates; }
  void Complete() { ++completes; }
  Delegate<> OnStart() { return Delegate<>::Bind<&Calls::Start>(this); }
  Delegate<> OnUpdate() { return Delegate<>::Bind<&Calls::Update>(this); }
  Delegate<> OnComplete() { return Delegate<>::Bind<&Calls::Complete>(this); }
};

// A component with a float and a colour that tweens drive through setters.
class Gauge : public Component {
 public:
  // Starts outside the 0 to 1 range the tests tween over, so a setter that was never called cannot
  // pass for a tween at its start.
  float fill = -1;
  Color color;
  // Counts SetFill calls only; SetColor leaves it alone.
  int sets = 0;
  void SetFill(float v) {
    fill = v;
    ++sets;
  }
  void SetColor(Color c) { color = c; }
};

void ExpectVec(const Vec3& actual, const Vec3& expected, float tol = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

// Compares the angle between the rotations rather than their components, because a quaternion and
// its negation stand for the same rotation. Euler angles of 270 and -90 degrees therefore match.
void ExpectRotation(const Quat& actual, const Quat& expected, float degrees = 0.05f) {
  EXPECT_LT(math::Angle(actual, expected), degrees);
}

// Quarter-second frames keep the sampled moments exact.
constexpr float kQuarter = 0.25f;

// One row of the table: make starts a one-second tween, read picks the space or property to look
// at, and half and end are the values expected after 0.5 s and 1 s under linear easing.
struct KindCase {
  const char* name;
  std::function<Tween(Transform&)> make;
  std::function<Vec3(Transform&)> read;
  Vec3 half;
  Vec3 end;
};

Vec3 World(Transform& t) { return t.Position(); }
Vec3 Local(Transform& t) { return t.LocalPosition(); }
Vec3 Scale(Transform& t) { return t.LocalScale(); }

TEST(TweenTest, EachKindMovesItsValueFromWhereItStartsToItsTarget) {
  // The object sits at local (1, 2, 3) under a parent at (10, 0, 0): world (11, 2, 3).
  const KindCase cases[] = {
      {"Move",
       [](Transform& t) {
         // The target is in world space. From world (11, 2, 3), halfway is x = (11 + 15) / 2 = 13
         // and z = (3 - 1) / 2 = 1.
         return Tween::Move(t, {15, 2, -1}, 1);
       },
       World,
       {13, 2, 1},
       {15, 2, -1}},
      {"MoveX", [](Transform& t) { return Tween::MoveX(t, 13, 1); }, World, {12, 2, 3}, {13, 2, 3}},
      {"MoveY", [](Transform& t) { return Tween::MoveY(t, 7, 1); }, World, {11, 4.5f, 3}, {11, 7, 3}},
      {"MoveZ", [](Transform& t) { return Tween::MoveZ(t, -1, 1); }, World, {11, 2, 1}, {11, 2, -1}},
      {"LocalMove",
       [](Transform& t) {
         // The same kind of target in local space: the parent's offset of 10 plays no part, and x
         // goes from 1 through 3 to 5.
         return Tween::LocalMove(t, {5, 2, -1}, 1);
       },
       Local,
       {3, 2, 1},
       {5, 2, -1}},
      {"LocalMoveX", [](Transform& t) { return Tween::LocalMoveX(t, 3, 1); }, Local, {2, 2, 3}, {3, 2, 3}},
      {"LocalMoveY", [](Transform& t) { return Tween::LocalMoveY(t, 0, 1); }, Local, {1, 1, 3}, {1, 0, 3}},
      {"LocalMoveZ", [](Transform& t) { return Tween::LocalMoveZ(t, 5, 1); }, Local, {1, 2, 4}, {1, 2, 5}},
      {"Scale",
       [](Transform& t) {
         return Tween::Scale(t, Vec3{3, 1, 0}, 1);
       },
       Scale,
       {2, 1, 0.5f},
       {3, 1, 0}},
      {"Scale uniform",
       [](Transform& t) { return Tween::Scale(t, 0.5f, 1); },
       Scale,
       {0.75f, 0.75f, 0.75f},
       {0.5f, 0.5f, 0.5f}},
      {"Jump",
       [](Transform& t) {
         // A single hop is at its apex halfway, so y there is the straight line's 2 plus the jump
         // power of 2.
         return Tween::Jump(t, {15, 2, 3}, 2, 1, 1);
       },
       World,
       {13, 4, 3},
       {15, 2, 3}},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw(kQuarter);
    SceneObject* parent = tw.Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    Transform& t = tw.Create("Moved", &parent->GetTransform())->GetTransform();
    t.SetLocalPosition({1, 2, 3});
    Calls calls;
    // The half values hold only for linear easing; the default ease would already be three
    // quarters of the way at 0.5 s.
    Tween tween = c.make(t).SetEase(Ease::Linear).OnComplete(calls.OnComplete());
    EXPECT_TRUE(tween.IsActive());
    tw.StepFrames(2);
    ExpectVec(c.read(t), c.half);
    // Frame three is 0.75 s, too early to complete; the next frame reaches exactly 1 s.
    tw.StepFrames(1);
    EXPECT_EQ(calls.completes, 0);
    tw.StepFrames(1);
    ExpectVec(c.read(t), c.end, 1e-6f);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_FALSE(tween.IsActive());
    // Extra frames after the end show that completion is not reported a second time.
    tw.StepFrames(2);
    EXPECT_EQ(calls.completes, 1);
  }
}

TEST(TweenTest, DefaultEaseIsOutQuad) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("A")->GetTransform();
  Tween::Move(t, {4, 0, 0}, 1);
  tw.StepFrames(1);
  // Out-quad is 1 - (1 - t)², so a quarter of the time gives 1 - 0.5625 = 0.4375 of the way, and
  // half the time gives 0.75, which is 3 of 4 units.
  EXPECT_NEAR(t.Position().x, 4 * 0.4375f, 1e-5f);
  tw.StepFrames(1);
  EXPECT_NEAR(t.Position().x, 3.0f, 1e-5f);
}

TEST(TweenTest, StartValueIsTakenWhenTheTweenStartsAfterItsDelay) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("A")->GetTransform();
  Tween::MoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  tw.StepFrames(1);
  EXPECT_EQ(t.Position().x, 0.0f);
  t.SetPosition({6, 1, 0});  // moved by something else before the tween begins
  tw.StepFrames(2);          // the delay ends at 0.5 s; a quarter of the move has passed
  // The start is read as 6 when the delay runs out, not as the 0 at creation: 6 + (10 - 6) × 0.25
  // = 7. The y set from outside survives because MoveX drives x alone.
  EXPECT_NEAR(t.Position().x, 7.0f, 1e-5f);
  EXPECT_EQ(t.Position().y, 1.0f);
}

TEST(TweenTest, FloatAndColourSettersReceiveEveryStepAndEndQuietlyWithTheirObject) {
  TestWorld tw(kQuarter);
  SceneObject* o = tw.Create("Gauge");
  Gauge* g = o->AddComponent<Gauge>();
  Tween::To(Delegate<float>::Bind<&Gauge::SetFill>(g), 0.0f, 0.8f, 1).SetEase(Ease::Linear);
  Tween::To(Delegate<Color>::Bind<&Gauge::SetColor>(g), Color(0, 0, 0, 1), Color(1, 0.5f, 0, 0), 1)
      .SetEase(Ease::Linear);
  tw.StepFrames(2);
  EXPECT_NEAR(g->fill, 0.4f, 1e-6f);
  EXPECT_NEAR(g->color.r, 0.5f, 1e-6f);
  EXPECT_NEAR(g->color.g, 0.25f, 1e-6f);
  EXPECT_NEAR(g->color.a, 0.5f, 1e-6f);
  // Taken with the first gauge's tween half done, so exactly two more calls are due however many
  // frames follow.
  const int sets = g->sets;
  Calls calls;
  SceneObject* o2 = tw.Create("Gauge2");
  Gauge* g2 = o2->AddComponent<Gauge>();
  Tween tween = Tween::To(Delegate<float>::Bind<&Gauge::SetFill>(g2), 0.0f, 1.0f, 1).OnComplete(calls.OnComplete());
  tw.StepFrames(1);
  EXPECT_GT(g2->fill, 0.0f);
  // No target was set by hand; the delegate being bound to a component is what ties this tween to
  // the object's life.
  tw.World().Destroy(o2);
  tw.StepFrames(4);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(calls.completes, 0);
  EXPECT_EQ(g->sets, sets + 2);  // the first gauge's tween went on to its end, then stopped
  // Exact on purpose: the last step must deliver the target itself, not a rounded interpolation of
  // it.
  EXPECT_EQ(g->fill, 0.8f);
}

// One row: after this many frames the object should be at x, and the tween should still be running
// or not.
struct LoopCase {
  int loops;
  LoopType type;
  int frames;  // quarter-second frames
  float x;
  bool active;
};

TEST(TweenTest, LoopsRestartGoBackAndForthOrCarryOn) {
  // One pass from 0 to 1 takes four frames, so frame 5 is a quarter into the second pass: 0.25 for
  // Restart, 0.75 for Yoyo on its way back, 1.25 for Incremental. An even Yoyo count ends at 0 and
  // an odd one at 1. At frame 45 an endless Yoyo has done 11 passes and is a quarter into a
  // backward one. A count of 0 plays once.
  const LoopCase cases[] = {
      {2, LoopType::Restart, 5, 0.25f, true},        {2, LoopType::Restart, 8, 1.0f, false},
      {2, LoopType::Yoyo, 5, 0.75f, true},           {2, LoopType::Yoyo, 8, 0.0f, false},
      {3, LoopType::Yoyo, 9, 0.25f, true},           {3, LoopType::Yoyo, 12, 1.0f, false},
      {2, LoopType::Incremental, 5, 1.25f, true},    {2, LoopType::Incremental, 8, 2.0f, false},
      {-1, LoopType::Restart, 41, 0.25f, true},      {-1, LoopType::Yoyo, 45, 0.75f, true},
      {-1, LoopType::Incremental, 41, 10.25f, true}, {0, LoopType::Restart, 4, 1.0f, false},
  };
  for (const LoopCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "loops " << c.loops << " type " << static_cast<int>(c.type) << " frames "
                                      << c.frames);
    TestWorld tw(kQuarter);
    Transform& t = tw.Create("A")->GetTransform();
    Calls calls;
    Tween tween = Tween::MoveX(t, 1, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete(calls.OnComplete());
    tw.StepFrames(c.frames);
    EXPECT_NEAR(t.Position().x, c.x, 1e-5f);
    EXPECT_EQ(tween.IsActive(), c.active);
    // Completion belongs to the whole run of loops, not to a single pass, so an endless tween does
    // not report one here.
    EXPECT_EQ(calls.completes, c.active ? 0 : 1);
  }
}

TEST(TweenTest, SquashThereAndBackEndsOnTheFrameItsTimeIsUpAtTheStartScale) {
  // 0.02 s frames are not exact in binary: a 0.5 s back-and-forth must still end on frame 25.
  TestWorld tw(0.02f);
  Transform& t = tw.Create("Button")->GetTransform();
  t.SetLocalScale({1.2f, 1.2f, 1.2f});
  Calls calls;
  Tween::Scale(t, 0.8f, 0.25f).SetLoops(2, LoopType::Yoyo).OnComplete(calls.OnComplete());
  tw.StepFrames(12);
  // 0.24 s of the 0.25 s way out have passed, so the scale is almost at 0.8.
  EXPECT_LT(t.LocalScale().x, 0.9f);
  tw.StepFrames(12);
  // Frame 24 is 0.48 s. Time added up in floats must not end the tween here, nor push its end to
  // frame 26.
  EXPECT_EQ(calls.completes, 0);
  tw.StepFrames(1);
  EXPECT_EQ(calls.completes, 1);
  // The way back has to restore the scale taken at the start exactly, or a button pressed
  // repeatedly would drift in size.
  EXPECT_EQ(t.LocalScale(), Vec3(1.2f));
}

// One row: a tween whose duration argument is read as units per second, and the seconds it should
// then take.
struct SpeedCase {
  const char* name;
  std::function<Tween(Transform&, Gauge&)> make;
  float seconds;
};

TEST(TweenTest, SpeedBasedTimingTakesItsDurationFromTheDistanceAtTheStart) {
  // Duration is distance over speed. Move covers the length of (6, 8, 0), which is 10, at 5 per
  // second: 2 s. MoveY goes down, but its distance is still 3. Rotations count degrees, so 360 at
  // 40 takes 9 s. Scale is measured from the starting (1, 1, 1), a distance of 2.
  const SpeedCase cases[] = {
      {"Move",
       [](Transform& t, Gauge&) {
         return Tween::Move(t, {6, 8, 0}, 5);
       },
       2},
      {"MoveY", [](Transform& t, Gauge&) { return Tween::MoveY(t, -3, 1.5f); }, 2},
      {"Rotate",
       [](Transform& t, Gauge&) {
         return Tween::Rotate(t, Vec3{0, 90, 0}, 45);
       },
       2},
      {"RotateBy",
       [](Transform& t, Gauge&) {
         return Tween::RotateBy(t, {0, 360, 0}, 40);
       },
       9},
      {"LocalRotate",
       [](Transform& t, Gauge&) {
         return Tween::LocalRotate(t, Vec3{0, 0, -30}, 10);
       },
       3},
      {"Scale",
       [](Transform& t, Gauge&) {
         return Tween::Scale(t, Vec3{1, 1, 3}, 1);
       },
       2},
      {"Jump",
       [](Transform& t, Gauge&) {
         // Only the straight line counts, length 5 at 2.5 per second; the height of the hop adds
         // nothing.
         return Tween::Jump(t, {4, 0, 3}, 1, 1, 2.5f);
       },
       2},
      {"Float", [](Transform&, Gauge& g) { return Tween::To(Delegate<float>::Bind<&Gauge::SetFill>(&g), 0, 10, 5); },
       2},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw(kQuarter);
    SceneObject* o = tw.Create("A");
    Gauge* g = o->AddComponent<Gauge>();
    Tween tween = c.make(o->GetTransform(), *g).SetSpeedBased();
    tw.StepFrames(1);
    // Asked after the first frame, because the distance is measured when the tween starts, not
    // when it is created.
    EXPECT_NEAR(tween.Duration(), c.seconds, 1e-4f);
    // With the frame already taken, this stops one frame before the end. For 2 s, which is 8
    // frames: 1 + 6 = 7, still active, and the eighth finishes.
    tw.StepFrames(static_cast<int>(c.seconds / kQuarter) - 2);
    EXPECT_TRUE(tween.IsActive());
    tw.StepFrames(1);
    EXPECT_FALSE(tween.IsActive());
  }
}

TEST(TweenTest, SpeedBasedEdgesNoDistanceEndsAtOnceNoSpeedNeverArrives) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Calls done;
  // The object already stands on its target, so the distance and the duration are both zero and
  // the first step completes it.
  Tween::Move(a, {0, 0, 0}, 3).SetSpeedBased().OnComplete(done.OnComplete());
  // A speed of zero must neither count as zero duration nor divide its way into the position: the
  // object stays put and the tween stays active.
  Tween stuck = Tween::Move(b, {1, 0, 0}, 0).SetSpeedBased();
  tw.StepFrames(1);
  EXPECT_EQ(done.completes, 1);
  tw.StepFrames(100);
  EXPECT_TRUE(stuck.IsActive());
  EXPECT_EQ(b.Position(), Vec3(0.0f));
  stuck.Complete();  // completing still lands on the target
  EXPECT_EQ(b.Position(), Vec3(1, 0, 0));
}

TEST(TweenTest, RotateGoesTheShortWayToAWorldRotation) {
  TestWorld tw(kQuarter);
  SceneObject* parent = tw.Create("P");
  // The tilted parent makes local and world rotation differ, so a tween that worked in local space
  // would miss the expected values.
  parent->GetTransform().SetRotation(math::Euler({0, 0, 20}));
  Transform& t = tw.Create("A", &parent->GetTransform())->GetTransform();
  t.SetRotation(math::Identity());
  Tween::Rotate(t, Vec3{0, 270, 0}, 1).SetEase(Ease::Linear);
  tw.StepFrames(2);
  ExpectRotation(t.Rotation(), math::Euler({0, -45, 0}));  // via -90, not via 180
  tw.StepFrames(2);
  ExpectRotation(t.Rotation(), math::Euler({0, 270, 0}));
}

TEST(TweenTest, LocalRotateReachesItsEulerTargetTheShortWay) {
  TestWorld tw(kQuarter);
  SceneObject* parent = tw.Create("P");
  parent->GetTransform().SetRotation(math::Euler({0, 90, 0}));
  Transform& t = tw.Create("A", &parent->GetTransform())->GetTransform();
  t.SetLocalRotation(math::Euler({0, 0, 350}));
  Tween::LocalRotate(t, Vec3{0, 0, 30}, 1).SetEase(Ease::Linear);
  tw.StepFrames(2);
  // From 350 to 30 degrees is 40 the short way, so halfway is 350 + 20 = 370, the same as 10.
  ExpectRotation(t.LocalRotation(), math::Euler({0, 0, 10}));  // through 0, not back through 180
  tw.StepFrames(2);
  ExpectRotation(t.LocalRotation(), math::Euler({0, 0, 30}));
  // World rotation is the parent's times the local one, which shows that the target was taken as
  // local.
  ExpectRotation(t.Rotation(), math::Euler({0, 90, 0}) * math::Euler({0, 0, 30}));
}

TEST(TweenTest, RotateByAddsAboutTheWorldAxesAndAFullTurnReallyTurns) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("A")->GetTransform();
  // The initial tilt makes the order of multiplication matter. With the added turn on the left it
  // goes about the world's y axis; on the right it would go about the object's own tilted axis.
  const Quat start = math::Euler({30, 0, 0});
  t.SetRotation(start);
  Tween::RotateBy(t, {0, 90, 0}, 1).SetEase(Ease::Linear);
  tw.StepFrames(2);
  ExpectRotation(t.Rotation(), math::Euler({0, 45, 0}) * start);
  tw.StepFrames(2);
  ExpectRotation(t.Rotation(), math::Euler({0, 90, 0}) * start);

  // The camera's endless circle: a full turn in 9 s at 40 degrees per second, restarting.
  Transform& cam = tw.Create("Camera")->GetTransform();
  // A full turn ends on the rotation it began with, so interpolating between the two end rotations
  // would not move at all. The samples below catch that, as the angle itself has to be swept.
  Tween circle = Tween::RotateBy(cam, {0, 360, 0}, 40).SetSpeedBased().SetEase(Ease::Linear).SetLoops(-1);
  tw.StepFrames(18);  // 4.5 s: half a turn
  ExpectRotation(cam.Rotation(), math::Euler({0, 180, 0}));
  tw.StepFrames(9);  // 6.75 s: three quarters
  ExpectRotation(cam.Rotation(), math::Euler({0, 270, 0}));
  tw.StepFrames(27);  // 13.5 s: half-way round the second turn
  ExpectRotation(cam.Rotation(), math::Euler({0, 180, 0}));
  EXPECT_TRUE(circle.IsActive());
  // 54 frames are 13.5 s, which is one whole turn of 9 s and half of the next.
  EXPECT_EQ(circle.CompletedLoops(), 1);
}

struct PunchCase {
  const char* name;
  std::function<Tween(Transform&)> make;
  std::function<Vec3(Transform&)> offset;  // distance from the start along the punch
};

TEST(TweenTest, PunchesPeakAtTheirVectorAndReturnExactlyToTheStart) {
  // None of these is the rest value of a new object, so returning to the start cannot be confused
  // with being reset to defaults.
  const Vec3 startPos{1, 2, 3}, startScale{2, 2, 2};
  const Quat startRot = math::Euler({10, 20, 0});
  const PunchCase cases[] = {
      {"PunchPosition",
       [](Transform& t) {
         return Tween::PunchPosition(t, {0, 1, 0}, 1, 4, 1);
       },
       [=](Transform& t) { return t.LocalPosition() - startPos; }},
      {"PunchScale",
       [](Transform& t) {
         return Tween::PunchScale(t, {0, 1, 0}, 1, 4, 1);
       },
       [=](Transform& t) { return t.LocalScale() - startScale; }},
      {"PunchRotation",
       [](Transform& t) {
         return Tween::PunchRotation(t, {0, 1, 0}, 1, 4, 1);
       },
       [=](Transform& t) {
         // Degrees turned about the object's own y axis since the start.
         const Quat rel = glm::inverse(startRot) * t.LocalRotation();
         // The y part of a unit quaternion turning about y is the sine of half the angle, hence
         // twice the arcsine, then radians to degrees. The clamp matters because rounding may push
         // the value just past 1, where asin gives NaN.
         const float deg = 2.0f * std::asin(std::clamp(rel.y, -1.0f, 1.0f)) * 57.2957795f;
         return Vec3(0, deg, 0);
       }},
  };
  for (const PunchCase& c : cases) {
    SCOPED_TRACE(c.name);
    TestWorld tw(1.0f / 16.0f);  // the first peak of 4 oscillations in 1 s is at 1/16 s
    Transform& t = tw.Create("A")->GetTransform();
    t.SetLocalPosition(startPos);
    t.SetLocalScale(startScale);
    t.SetLocalRotation(startRot);
    Tween punch = c.make(t);
    tw.StepFrames(1);
    ExpectVec(c.offset(t), {0, 1, 0}, 1e-3f);
    // Starts at zero, the resting offset, so it goes below only if the punch really swings to the
    // other side.
    float lowest = 0;
    // Begins at 1 because the peak frame has already been stepped; the loop ends on frame 16,
    // exactly 1 s.
    for (int i = 1; i < 16; ++i) {
      tw.StepFrames(1);
      const Vec3 off = c.offset(t);
      EXPECT_NEAR(off.x, 0.0f, 1e-4f);
      EXPECT_LE(std::fabs(off.y), 1.0f + 1e-4f);
      lowest = std::min(lowest, off.y);
    }
    EXPECT_LT(lowest, -0.2f);  // elastic swings back past the start
    EXPECT_FALSE(punch.IsActive());
    // All three parts are compared exactly for each punch, so this also catches one that disturbs
    // a property it does not own.
    EXPECT_EQ(t.LocalPosition(), startPos);
    EXPECT_EQ(t.LocalScale(), startScale);
    EXPECT_EQ(t.LocalRotation(), startRot);
  }
}

TEST(TweenTest, PunchWithoutElasticityNeverSwingsPastTheStart) {
  TestWorld tw(1.0f / 64.0f);
  Transform& t = tw.Create("A")->GetTransform();
  // Six oscillations with elasticity 0. The first peak falls at 1/24 s, between frames 2 and 3, so
  // the highest sample comes close to 2 but need not reach it.
  Tween::PunchScale(t, {1, 1, 1}, 1, 6, 0);
  float lowest = 1;
  float highest = 1;
  for (int i = 0; i < 64; ++i) {
    tw.StepFrames(1);
    lowest = std::min(lowest, t.LocalScale().x);
    highest = std::max(highest, t.LocalScale().x);
  }
  EXPECT_GE(lowest, 1.0f);
  EXPECT_GT(highest, 1.9f);
  EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
}

// The local positions of a shake, one per 1/64 s frame.
std::vector<Vec3> ShakePath(std::uint64_t seed, bool fadeOut) {
  // The seed goes to the world, and the shake draws its random directions from there; two calls
  // with equal arguments should give identical paths.
  TestWorld tw(1.0f / 64.0f, seed);
  Transform& t = tw.Create("A")->GetTransform();
  t.SetLocalPosition({5, 5, 5});
  Tween::ShakePosition(t, 1, {1, 2, 0}, 10, 90, fadeOut);
  std::vector<Vec3> path;
  for (int i = 0; i < 64; ++i) {
    tw.StepFrames(1);
    // Stored relative to the start, so zero means at rest whatever position the object was given.
    path.push_back(t.LocalPosition() - Vec3(5, 5, 5));
  }
  return path;
}

TEST(TweenTest, ShakeJittersWithinItsStrengthFadesAndEndsAtTheStart) {
  const std::vector<Vec3> path = ShakePath(7, true);
  float early = 0, late = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Vec3& p = path[i];
    EXPECT_LE(std::fabs(p.x), 1.0f + 1e-5f);
    EXPECT_LE(std::fabs(p.y), 2.0f + 1e-5f);
    // An axis with zero strength must not move at all, so there is no tolerance.
    EXPECT_EQ(p.z, 0.0f);
    const float len = glm::length(p);
    if (i < 16) early = std::max(early, len);
    // The last quarter without its final frame: entry 63 is the end of the shake, which is at rest
    // by rule and says nothing about fading.
    if (i >= 48 && i < 63) late = std::max(late, len);
  }
  EXPECT_GT(early, 0.5f);
  EXPECT_LT(late, early * 0.6f);
  EXPECT_EQ(path.back(), Vec3(0.0f));
}

TEST(TweenTest, ShakeWithoutRandomnessSwingsBackAndForthAlongOneLine) {
  TestWorld tw(1.0f / 64.0f, 11);
  Transform& t = tw.Create("A")->GetTransform();
  Tween::ShakePosition(t, 1, {1, 1, 1}, 6, 0, false);
  std::vector<Vec3> path;
  for (int i = 0; i < 64; ++i) {
    tw.StepFrames(1);
    path.push_back(t.LocalPosition());
  }
  // Points are visited at multiples of 1/7 s: one frame short of each is near the point.
  const Vec3 axis = glm::normalize(path[8]);
  int flips = 0;
  // The axis points at the first swing, so that swing is on the positive side by definition and is
  // not counted as a flip.
  float last = 1;
  for (const Vec3& p : path) {
    // With a unit axis, the length of the cross product is the point's distance from the line.
    EXPECT_LT(glm::length(glm::cross(p, axis)), 1e-4f);  // always on the line
    const float along = glm::dot(p, axis);
    EXPECT_LE(std::fabs(along), 1.0f + 1e-5f);
    // Samples near the centre are skipped; only a swing well out on the other side counts as a
    // change of side.
    if (std::fabs(along) > 0.5f) {
      if ((along > 0) != (last > 0)) ++flips;
      last = along;
    }
  }
  EXPECT_EQ(flips, 5);  // six points, alternating sides
}

TEST(TweenTest, ShakeIsDrawnFromTheSeededRandomNumbers) {
  // Exact equality over all 64 positions: the same seed must replay the same shake, while another
  // seed must give a different one.
  EXPECT_EQ(ShakePath(3, true), ShakePath(3, true));
  EXPECT_NE(ShakePath(3, true), ShakePath(4, true));
  // Without fading the late jitters are as strong as the early ones.
  const std::vector<Vec3> path = ShakePath(3, false);
  float late = 0;
  for (std::size_t i = 48; i < 63; ++i) late = std::max(late, glm::length(path[i]));
  EXPECT_GT(late, 0.5f);
}

TEST(TweenTest, ShakeRotationAndScaleEndAtTheStart) {
  TestWorld tw(0.05f);
  Transform& t = tw.Create("A")->GetTransform();
  const Quat rot = math::Euler({0, 0, 15});
  t.SetLocalRotation(rot);
  t.SetLocalScale({2, 2, 2});
  // Two shakes share the transform but drive different parts of it, so both must find their own
  // starting value again at the end.
  Tween::ShakeRotation(t, 0.5f, {0, 0, 30});
  Tween::ShakeScale(t, 0.5f, {1, 1, 1}, 5, 180, false);
  tw.StepFrames(5);
  // Five frames are 0.25 s, the middle of the shake, where it must be visibly away from its start.
  EXPECT_GT(math::Angle(t.LocalRotation(), rot), 0.1f);
  tw.StepFrames(5);
  EXPECT_EQ(t.LocalRotation(), rot);
  EXPECT_EQ(t.LocalScale(), Vec3(2.0f));
}

TEST(TweenTest, JumpRisesByItsPowerAtEachApexAndLandsOnTheEnd) {
  TestWorld tw(1.0f / 8.0f);
  Transform& t = tw.Create("Brick")->GetTransform();
  t.SetPosition({0, 1, 0});
  Tween::Jump(t, {8, 3, 0}, 2, 2, 1).SetEase(Ease::Linear);
  tw.StepFrames(2);  // a quarter: the top of the first hop
  // The hops ride on the straight line from y 1 to y 3. A quarter across, that line is at 1.5 and
  // the first apex adds the power of 2; at three quarters it is at 2.5.
  ExpectVec(t.Position(), {2, 1.5f + 2, 0});
  tw.StepFrames(2);  // half: between the hops, on the line
  ExpectVec(t.Position(), {4, 2, 0});
  tw.StepFrames(2);
  ExpectVec(t.Position(), {6, 2.5f + 2, 0});
  tw.StepFrames(2);
  EXPECT_EQ(t.Position(), Vec3(8, 3, 0));
}

TEST(TweenTest, JumpEasingAppliesToTheWholeJump) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("Brick")->GetTransform();
  Tween::Jump(t, {4, 0, 0}, 1, 1, 1).SetEase(Ease::InQuad);
  tw.StepFrames(2);  // eased progress 0.25: a quarter across, three quarters of the way up
  // In-quad turns half the time into 0.5² = 0.25. The height follows 4p(1 - p), so 4 × 0.25 × 0.75
  // = 0.75: the easing drives the arc as well as the distance.
  ExpectVec(t.Position(), {1, 0.75f, 0});
}

TEST(TweenTest, CallbacksStartAfterTheDelayUpdateEachStepCompleteOnce) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("A")->GetTransform();
  Calls calls;
  Tween::MoveX(t, 1, 1)
      .SetDelay(0.5f)
      .OnStart(calls.OnStart())
      .OnUpdate(calls.OnUpdate())
      .OnComplete(calls.OnComplete());
  tw.StepFrames(1);
  EXPECT_EQ(calls.starts, 0);
  tw.StepFrames(1);
  // The second frame uses up the 0.5 s delay exactly, and the tween starts in that same step.
  EXPECT_EQ(calls.starts, 1);
  tw.StepFrames(3);
  EXPECT_EQ(calls.completes, 0);
  tw.StepFrames(1);
  EXPECT_EQ(calls.completes, 1);
  // Updates come on frames 2 to 6. The starting frame counts although no time of the move has
  // passed yet, and the delay frame before it does not.
  EXPECT_EQ(calls.updates, 5);
  tw.StepFrames(3);
  EXPECT_EQ(calls.starts, 1);
  EXPECT_EQ(calls.completes, 1);
}

TEST(TweenTest, KillStopsWhereItIsAndKillCompletingJumpsToTheEnd) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Transform& c = tw.Create("C")->GetTransform();
  Calls ca, cb, cc;
  Tween ta = Tween::MoveX(a, 1, 1).SetEase(Ease::Linear).OnComplete(ca.OnComplete());
  Tween tb = Tween::MoveX(b, 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Yoyo).OnComplete(cb.OnComplete());
  Tween tc = Tween::MoveX(c, 1, 1).SetDelay(5).OnComplete(cc.OnComplete());
  tw.StepFrames(1);
  ta.Kill();
  tb.Kill(true);
  tc.Complete();  // not started yet: it still lands on its end
  EXPECT_FALSE(ta.IsActive());
  // Killed after one linear frame, so it stays at 0.25 and reports no completion.
  EXPECT_EQ(a.Position().x, 0.25f);
  EXPECT_EQ(ca.completes, 0);
  EXPECT_EQ(b.Position().x, 1.0f);  // the third loop ends forward
  EXPECT_EQ(cb.completes, 1);
  EXPECT_EQ(c.Position().x, 1.0f);
  EXPECT_EQ(cc.completes, 1);
  // A full second more, in which the first tween would have finished; the total of 2 shows that
  // the other two did not report again.
  tw.StepFrames(4);
  EXPECT_EQ(a.Position().x, 0.25f);
  EXPECT_EQ(ca.completes + cb.completes + cc.completes, 2);
}

TEST(TweenTest, PausedTweensHoldAndResume) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("A")->GetTransform();
  Tween tween = Tween::MoveX(t, 1, 1).SetEase(Ease::Linear);
  tw.StepFrames(1);
  tween.Pause();
  // As long as the whole tween, so a pause that merely hid the movement would show up as a jump on
  // resuming.
  tw.StepFrames(4);
  EXPECT_EQ(t.Position().x, 0.25f);
  EXPECT_TRUE(tween.IsActive());
  // Active means that the tween still exists; playing means that time is moving it. Pausing ends
  // only the second.
  EXPECT_FALSE(tween.IsPlaying());
  tween.Play();
  EXPECT_TRUE(tween.IsPlaying());
  // One of the four frames was used before the pause, so three are left.
  tw.StepFrames(3);
  EXPECT_EQ(t.Position().x, 1.0f);
  EXPECT_FALSE(tween.IsActive());
}

TEST(TweenTest, UnscaledTweensMoveWhileGameTimeIsStopped) {
  TestWorld tw(kQuarter);
  Transform& scaled = tw.Create("Scaled")->GetTransform();
  Transform& real = tw.Create("Real")->GetTransform();
  Time::SetTimeScale(0);
  Tween::MoveX(scaled, 1, 1);
  Calls calls;
  Tween::MoveX(real, 1, 1).SetUseUnscaledTime().OnComplete(calls.OnComplete());
  tw.StepFrames(4);
  EXPECT_EQ(scaled.Position().x, 0.0f);
  EXPECT_EQ(real.Position().x, 1.0f);
  EXPECT_EQ(calls.completes, 1);
  Time::SetTimeScale(0.5f);
  tw.StepFrames(4);
  // Four frames at half speed are 0.5 s of game time. The stopped frames before must not have
  // counted, or the tween would be further along than 1 - 0.5² = 0.75.
  EXPECT_NEAR(scaled.Position().x, 0.75f, 1e-6f);  // half-way in out-quad
}

TEST(TweenTest, ADestroyedTargetEndsItsTweensQuietly) {
  TestWorld tw(kQuarter);
  SceneObject* doomed = tw.Create("Doomed");
  SceneObject* child = tw.Create("Child", &doomed->GetTransform());
  Transform& other = tw.Create("Other")->GetTransform();
  Calls calls, otherCalls;
  Tween a = Tween::Move(doomed->GetTransform(), {1, 1, 1}, 1).OnComplete(calls.OnComplete());
  Tween b = Tween::PunchScale(child->GetTransform(), {1, 1, 1}, 1).OnComplete(calls.OnComplete());
  // Still in its delay when its target goes, so it has to be ended without ever having started.
  Tween c = Tween::Jump(child->GetTransform(), {3, 0, 0}, 1, 1, 1).SetDelay(2).OnComplete(calls.OnComplete());
  Tween::MoveX(other, 1, 1).OnComplete(otherCalls.OnComplete());
  tw.StepFrames(1);
  // Destroying the parent takes the child along, and with it the tweens that were aimed only at
  // the child.
  tw.World().Destroy(doomed);
  tw.StepFrames(1);
  EXPECT_FALSE(a.IsActive());
  EXPECT_FALSE(b.IsActive());
  EXPECT_FALSE(c.IsActive());
  a.Kill(true);  // a stale handle: nothing happens
  // Brings the total to 3.5 s, past the 3 s at which the delayed jump would have completed.
  tw.StepFrames(12);
  EXPECT_EQ(calls.completes, 0);
  EXPECT_EQ(otherCalls.completes, 1);
  EXPECT_EQ(other.Position().x, 1.0f);
}

TEST(TweenTest, SetTargetTiesAnyTweenToAnObjectsLife) {
  TestWorld tw(kQuarter);
  SceneObject* owner = tw.Create("Owner");
  Calls calls;
  float value = 0;
  // A plain struct rather than a component, so the delegate alone links the tween to no scene
  // object; SetTarget supplies that link.
  struct Sink {
    float* v;
    void Set(float f) { *v = f; }
  } sink{&value};
  Tween t =
      Tween::To(Delegate<float>::Bind<&Sink::Set>(&sink), 0, 1, 1).SetTarget(*owner).OnComplete(calls.OnComplete());
  tw.StepFrames(1);
  const float seen = value;
  tw.World().Destroy(owner);
  tw.StepFrames(4);
  EXPECT_FALSE(t.IsActive());
  // The sink itself is still alive, so an unchanged value proves that the setter was no longer
  // called.
  EXPECT_EQ(value, seen);
  EXPECT_EQ(calls.completes, 0);
}

TEST(TweenTest, KillAllEndsEveryTweenOfOneTargetOnly) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Calls ca, cb, seqDone;
  Tween::MoveX(a, 1, 1).OnComplete(ca.OnComplete());
  Tween::Scale(a, 2.0f, 1).OnComplete(ca.OnComplete());
  Tween::MoveX(b, 1, 1).OnComplete(cb.OnComplete());
  Sequence::Create().Append(Tween::MoveY(a, 5, 1)).Append(Tween::MoveY(b, 5, 1)).OnComplete(seqDone.OnComplete());
  tw.StepFrames(1);
  // The move, the scale and the sequence's running first entry all target this transform, so the
  // count includes tweens owned by a sequence.
  EXPECT_EQ(Tween::KillAll(a), 3);
  EXPECT_EQ(Tween::KillAll(a), 0);
  // Nine frames in total are 2.25 s, enough for both one-second places in the sequence.
  tw.StepFrames(8);
  EXPECT_EQ(ca.completes, 0);
  EXPECT_EQ(cb.completes, 1);
  EXPECT_EQ(seqDone.completes, 1);  // the sequence went on without its killed entry
  EXPECT_EQ(b.Position().y, 5.0f);
  EXPECT_NEAR(a.Position().y, 5 * 0.4375f, 1e-5f);  // where the killed entry left it
  // Completing ones land on their ends and report.
  Tween::MoveX(b, 3, 1).OnComplete(cb.OnComplete());
  // No frame has passed since this tween was created, so completing it has to work before its
  // first step as well.
  EXPECT_EQ(Tween::KillAll(b, true), 1);
  EXPECT_EQ(b.Position().x, 3.0f);
  EXPECT_EQ(cb.completes, 2);
}

// Two legs of a brick's trip: the second starts from the first one's completion.
class Brick : public Component {
 public:
  Vec3 end{2, 0, 0}, place{2, 0, 2};
  int arrived = 0;
  // Starts the first leg only. The second is created inside its completion callback, so no code
  // outside has to watch for the moment of arrival.
  void Go() {
    Tween::Move(GetTransform(), end, 0.5f).SetEase(Ease::Linear).OnComplete(Delegate<>::Bind<&Brick::Leg>(this));
  }
  // Runs while the tween system is stepping, which makes it a new tween created in the middle of
  // an update.
  void Leg() {
    Tween::Move(GetTransform(), place, 0.5f).SetEase(Ease::Linear).OnComplete(Delegate<>::Bind<&Brick::Arrive>(this));
  }
  void Arrive() { ++arrived; }
};

TEST(TweenTest, ATweenStartedFromACompletionBeginsAtTheNextStep) {
  TestWorld tw(kQuarter);
  Brick* brick = tw.Create("Brick")->AddComponent<Brick>();
  brick->Go();
  tw.StepFrames(2);
  // The first leg ends on this frame and the second already exists, but it must not move yet: z is
  // still 0. One frame later it is halfway through its 0.5 s, at z = 1.
  ExpectVec(brick->GetTransform().Position(), {2, 0, 0});
  tw.StepFrames(1);
  ExpectVec(brick->GetTransform().Position(), {2, 0, 1});
  tw.StepFrames(1);
  EXPECT_EQ(brick->arrived, 1);
  ExpectVec(brick->GetTransform().Position(), {2, 0, 2});
}

TEST(TweenTest, ZeroDurationEndsAtTheFirstStep) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("A")->GetTransform();
  Calls calls;
  Tween::Scale(t, 3.0f, 0).OnComplete(calls.OnComplete());
  Tween::PunchScale(t, {1, 1, 1}, 0);  // a punch of no length leaves the scale as it was
  // Even a tween of no length waits for a step; creating it changes nothing by itself.
  EXPECT_EQ(t.LocalScale(), Vec3(1.0f));
  tw.StepFrames(1);
  EXPECT_EQ(calls.completes, 1);
  // The punch must not write an earlier scale of 1 back over the 3 that the other tween has just
  // set.
  EXPECT_EQ(t.LocalScale(), Vec3(3.0f));
}

TEST(TweenTest, HandlesStaySafeAfterTheirTweenIsRecycled) {
  TestWorld tw(kQuarter);
  Transform& t = tw.Create("A")->GetTransform();
  Tween none;
  // A default handle refers to no tween, and the whole chain of calls on it has to pass without
  // effect.
  none.SetEase(Ease::InBack).SetLoops(3).Kill(true);
  EXPECT_FALSE(none.IsActive());

  Tween old = Tween::MoveX(t, 1, 0);
  tw.StepFrames(1);  // done and returned to the pool
  EXPECT_FALSE(old.IsActive());
  for (int round = 0; round < 3; ++round) {
    // The next tween takes the freed record; the old handle must not reach it.
    Calls calls;
    Tween fresh = Tween::MoveX(t, 5.0f + round, 1).SetEase(Ease::Linear).OnComplete(calls.OnComplete());
    old.Kill();
    old.Pause();
    // If one of these reached the new tween, it would loop for ever or lose its callback, and the
    // completion check below would fail.
    old.SetLoops(-1).SetEase(Ease::InExpo).OnComplete(Delegate<>());
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_TRUE(fresh.IsPlaying());
    // Handles compare by the tween they were made for, so sharing a recycled record does not make
    // them equal.
    EXPECT_FALSE(fresh == old);
    tw.StepFrames(4);
    EXPECT_EQ(calls.completes, 1);
    EXPECT_EQ(t.Position().x, 5.0f + round);
    // The tween that just finished supplies the next stale handle, so each round tests against a
    // record freed a moment ago.
    old = fresh;
  }
}

TEST(TweenTest, HandlesFromAnEarlierWorldReachNothing) {
  Tween stale;
  {
    TestWorld first(kQuarter);
    // The handle is declared outside the block so that it outlives the world and the pool it
    // refers to.
    stale = Tween::MoveX(first.Create("A")->GetTransform(), 1, 1);
    EXPECT_TRUE(stale.IsActive());
  }
  TestWorld second(kQuarter);
  Transform& t = second.Create("B")->GetTransform();
  Tween live = Tween::MoveX(t, 1, 1);  // likely the same record index in a new pool
  EXPECT_FALSE(stale.IsActive());
  // Must leave the new world's tween alone, even where both have the same place in their pools.
  stale.Kill();
  EXPECT_TRUE(live.IsActive());
}

TEST(TweenTest, CapacityPreallocatesAndGrowthWarnsOnce) {
  TestWorld tw(kQuarter);
  Tween::SetCapacity(500, 50);
  TweenService& service = tw.World().GetSystem<TweenService>();
  EXPECT_EQ(service.TweenCapacity(), 500);
  EXPECT_EQ(service.SequenceCapacity(), 50);

  // Past the default room (200 tweens, 50 sequences) the pools grow, several times over here.
  TestWorld small(kQuarter);
  std::vector<Transform*> targets;
  for (int i = 0; i < 900; ++i) targets.push_back(&small.Create("T")->GetTransform());
  Calls calls;
  for (int i = 0; i < 900; ++i) Tween::MoveX(*targets[i], 1, 0.5f).OnComplete(calls.OnComplete());
  for (int i = 0; i < 120; ++i) Sequence::Create().AppendInterval(0.25f).OnComplete(calls.OnComplete());
  // One warning for each kind of pool, however many times it had to grow.
  EXPECT_EQ(Log::Count(LogLevel::Warning, "tweens"), 1u);
  EXPECT_EQ(Log::Count(LogLevel::Warning, "sequences"), 1u);
  TweenService& grown = small.World().GetSystem<TweenService>();
  EXPECT_GE(grown.TweenCapacity(), 900);
  EXPECT_GE(grown.SequenceCapacity(), 120);
  small.StepFrames(2);
  // 900 tweens and 120 sequences. Growing the pools while tweens were being added must not lose a
  // record or its callback.
  EXPECT_EQ(calls.completes, 1020);
  for (Transform* t : targets) EXPECT_EQ(t->Position().x, 1.0f);
  // Records are reused: a second wave of the same size finds room without another warning.
  for (int i = 0; i < 900; ++i) Tween::MoveX(*targets[i], 2, 0.5f);
  small.StepFrames(2);
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2u);
  // Finished tweens that nobody killed must all have gone back to the pool.
  EXPECT_EQ(grown.TweensInUse(), 0);
}

TEST(TweenTest, DefaultEaseCanBeChangedAndUnsetFollowsIt) {
  TestWorld tw(kQuarter);
  Transform& a = tw.Create("A")->GetTransform();
  Transform& b = tw.Create("B")->GetTransform();
  Tween::SetDefaultEase(Ease::Linear);
  Tween::MoveX(a, 1, 1);
  // Unset withdraws the tween's own ease instead of keeping the last one. A quarter of the time
  // then gives the linear 0.25, where in-quad would give 0.0625.
  Tween::MoveX(b, 1, 1).SetEase(Ease::InQuad).SetEase(Ease::Unset);
  tw.StepFrames(1);
  EXPECT_EQ(a.Position().x, 0.25f);
  EXPECT_EQ(b.Position().x, 0.25f);
  EXPECT_EQ(Tween::DefaultEase(), Ease::Linear);
}

}  // namespace
