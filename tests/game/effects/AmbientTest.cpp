/*
 * Scenery components are placed in a small test world, activated and sometimes stepped, and the
 * transform they leave behind is compared with values worked out in the tests. Place hands back a
 * component on an inactive object; a test sets fields by name and then activates it, in that
 * order, because the component starts up with the fields it finds at activation. The bob and the
 * spin are then driven frame by frame by the static Time clock, which some tests halt through the
 * time scale. The two random components act at activation, so their results can be read straight
 * afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/effects/AmbientTypes.h"
#include "game/effects/BuoyancyBob.h"
#include "game/effects/RandomRotation.h"
#include "game/effects/RandomScale.h"
#include "game/effects/SelfRotation.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/time/Time.h"
#include "support/Fields.h"
#include "support/TestWorld.h"

namespace ambient_test {
namespace {

using game::BuoyancyBob;
using game::RandomRotation;
using game::RandomScale;
using game::SelfRotation;
using platform::Quat;
using platform::SceneObject;
using platform::Time;
using platform::Transform;
using platform::Vec2;
using platform::Vec3;
namespace math = platform::math;
using testing_support::TestWorld;

using testing_support::SetField;

// An object placed as a scene would place it, its component added while it is inactive so that
// fields can be set before the component's creation runs (at activation).
template <class C>
C* Place(TestWorld& tw, const Vec3& position, const Quat& rotation, SceneObject** out = nullptr) {
  // Runs for each placed object, 200 times in one of the tests, so registration has to tolerate
  // being repeated.
  game::RegisterAmbientTypes();
  SceneObject* o = tw.Create("Scenery");
  o->SetActive(false);
  o->GetTransform().SetLocalPosition(position);
  // The transform stores a normalised copy, so tests that compare closely read the stored rotation
  // back instead of reusing their own argument.
  o->GetTransform().SetLocalRotation(rotation);
  if (out) *out = o;
  return o->AddComponent<C>();
}

void ExpectRotation(const Quat& actual, const Quat& expected, float degrees = 0.01f) {
  EXPECT_LT(math::Angle(actual, expected), degrees);
}

// Equal up to the rounding of the transform's normalisation of every rotation it is given.
void ExpectSameRotation(const Quat& actual, const Quat& expected) {
  // Compared component by component, so a quaternion of opposite sign fails here even though it
  // describes the same turn.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 2e-7f);
}

TEST(AmbientTest, DesignerFieldsAreDescribedInDeclaredOrder) {
  game::RegisterAmbientTypes();
  const auto names = [](const char* type) {
    std::vector<std::string> out;
    const platform::TypeInfo* info = platform::TypeRegistry::Get().Find(type);
    // ASSERT_NE needs a function returning void, so the lambda records the failure and guards the
    // loop itself. Without this check an unregistered type would look like one with no fields,
    // which is what RandomRotation is expected to have.
    EXPECT_NE(info, nullptr) << type;
    if (info) {
      for (const auto& f : info->fields) out.push_back(f.name);
    }
    return out;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(names("BuoyancyBob"), (Names{"selfTransform", "positionStrength", "rotationStrength", "useUnscaledTime"}));
  EXPECT_EQ(names("SelfRotation"), (Names{"direction", "speed"}));
  EXPECT_EQ(names("RandomRotation"), Names{});
  EXPECT_EQ(names("RandomScale"), (Names{"scaleRange", "randomizeOnAwake"}));
}

TEST(AmbientTest, BuoyancyBobRestsExactlyAtTimeZero) {
  TestWorld tw(0.02f);
  const Vec3 rest{1, 2, 3};
  const Quat restRot = math::Euler({0, 30, 10});
  SceneObject* o;
  Place<BuoyancyBob>(tw, rest, restRot, &o);
  const Quat placed = o->GetTransform().LocalRotation();
  o->SetActive(true);
  Time::SetTimeScale(0);  // game time stays at 0
  tw.StepFrames(5);
  // The sine of time 0 is 0, so the offset added to the rest position is exactly zero and no
  // tolerance is needed. The rotation still passes through normalisation, hence the looser check
  // below.
  EXPECT_EQ(o->GetTransform().LocalPosition(), rest);
  ExpectSameRotation(o->GetTransform().LocalRotation(), placed);
}

TEST(AmbientTest, BuoyancyBobFollowsTheGameClockAtItsOwnPace) {
  TestWorld tw(0.05f, 9);
  const Vec3 rest{1, 2, 3};
  const Quat restRot = math::Euler({0, 30, 0});
  SceneObject* o;
  BuoyancyBob* bob = Place<BuoyancyBob>(tw, rest, restRot, &o);
  SceneObject* o2;
  BuoyancyBob* other = Place<BuoyancyBob>(tw, rest, restRot, &o2);
  o->SetActive(true);
  o2->SetActive(true);
  EXPECT_GE(bob->RandomFrequency(), 0.3f);
  EXPECT_LE(bob->RandomFrequency(), 3.0f);
  EXPECT_NE(bob->RandomFrequency(), other->RandomFrequency());
  // Forty frames of 0.05 s cover about 2 s, so the sine's argument reaches about 0.6 at the lowest
  // frequency and about 6, nearly a full cycle, at the highest.
  for (int frame = 0; frame < 40; ++frame) {
    tw.StepFrames(1);
    // The frequency multiplies the time with no factor of two pi, so it counts radians per second:
    // at 1 s and frequency 2 the sine is 0.909 and the expected height 2.0909.
    const float s = static_cast<float>(std::sin(Time::CurrentTime() * bob->RandomFrequency()));
    const Transform& t = o->GetTransform();
    EXPECT_NEAR(t.LocalPosition().x, 1.0f, 1e-6f);
    EXPECT_NEAR(t.LocalPosition().y, 2.0f + 0.1f * s, 1e-5f);
    EXPECT_NEAR(t.LocalPosition().z, 3.0f, 1e-6f);
    // z then x by 4 s degrees, about the parent's axes after the rest rotation.
    const Quat bobRot = math::AngleAxis(4 * s, {1, 0, 0}) * math::AngleAxis(4 * s, {0, 0, 1});
    ExpectRotation(t.LocalRotation(), bobRot * restRot);
  }
}

// A pair of strengths and which of the two movements must survive it.
struct StrengthCase {
  float position, rotation;
  bool moves, rocks;
};

TEST(AmbientTest, BuoyancyBobWithoutPositionOnlyRocksWithoutRotationOnlyBobs) {
  // 0.1 and 4 are the amplitudes that the untouched component shows in the previous test, so these
  // cases switch off one movement, the other, or both.
  const StrengthCase cases[] = {{0, 4, false, true}, {0.1f, 0, true, false}, {0, 0, false, false}};
  for (const StrengthCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "position " << c.position << " rotation " << c.rotation);
    TestWorld tw(0.1f);
    const Vec3 rest{0, 5, 0};
    const Quat restRot = math::Euler({0, 90, 0});
    SceneObject* o;
    BuoyancyBob* bob = Place<BuoyancyBob>(tw, rest, restRot, &o);
    SetField(*bob, "positionStrength", c.position);
    SetField(*bob, "rotationStrength", c.rotation);
    const Quat placed = o->GetTransform().LocalRotation();
    o->SetActive(true);
    // Gathered over 20 frames because the sine may be close to zero in a single one. Stillness is
    // the stricter claim and is checked in each frame.
    bool moved = false, rocked = false;
    for (int i = 0; i < 20; ++i) {
      tw.StepFrames(1);
      moved |= o->GetTransform().LocalPosition() != rest;
      // The 0.01 degree threshold keeps rounding in the stored rotation from counting as rocking.
      rocked |= math::Angle(o->GetTransform().LocalRotation(), restRot) > 0.01f;
      if (!c.moves) {
        EXPECT_EQ(o->GetTransform().LocalPosition(), rest);
      }
      if (!c.rocks) {
        ExpectSameRotation(o->GetTransform().LocalRotation(), placed);
      }
    }
    EXPECT_EQ(moved, c.moves);
    EXPECT_EQ(rocked, c.rocks);
  }
}

TEST(AmbientTest, BuoyancyBobOnUnscaledTimeKeepsMovingWhileGameTimeIsPaused) {
  for (bool unscaled : {true, false}) {
    SCOPED_TRACE(unscaled ? "unscaled" : "game time");
    TestWorld tw(0.05f);
    SceneObject* o;
    BuoyancyBob* bob = Place<BuoyancyBob>(tw, {0, 0, 0}, math::Identity(), &o);
    SetField(*bob, "useUnscaledTime", unscaled);
    o->SetActive(true);
    tw.StepFrames(3);
    Time::SetTimeScale(0);
    tw.StepFrames(1);
    // Taken after one frame at scale 0, so the reference height already belongs to the paused
    // clock. Four more frames must then leave it bit for bit the same on game time, while unscaled
    // time runs on by 0.2 s.
    const float y = o->GetTransform().LocalPosition().y;
    tw.StepFrames(4);
    if (unscaled) {
      EXPECT_NE(o->GetTransform().LocalPosition().y, y);
      EXPECT_NEAR(o->GetTransform().LocalPosition().y,
                  0.1f * std::sin(static_cast<float>(Time::UnscaledTime()) * bob->RandomFrequency()), 1e-5f);
    } else {
      EXPECT_EQ(o->GetTransform().LocalPosition().y, y);
    }
  }
}

TEST(AmbientTest, BuoyancyBobMovesTheDesignersObjectWhenOneIsSet) {
  TestWorld tw(0.1f);
  SceneObject* o;
  BuoyancyBob* bob = Place<BuoyancyBob>(tw, {0, 0, 0}, math::Identity(), &o);
  SceneObject* boat = tw.Create("Boat");
  // Set before the bob is activated, so its movement is measured from {4, 1, 0} and x stays at 4.
  boat->GetTransform().SetLocalPosition({4, 1, 0});
  SetField(*bob, "selfTransform", platform::Ref<Transform>(&boat->GetTransform()));
  o->SetActive(true);
  tw.StepFrames(5);
  EXPECT_EQ(o->GetTransform().LocalPosition(), Vec3(0.0f));
  EXPECT_NE(boat->GetTransform().LocalPosition(), Vec3(4, 1, 0));
  EXPECT_NEAR(boat->GetTransform().LocalPosition().x, 4.0f, 1e-6f);
  tw.World().Destroy(boat);  // its object gone, the bob does nothing
  tw.StepFrames(3);
  // Losing the chosen target must not make the bob fall back to moving its own object.
  EXPECT_EQ(o->GetTransform().LocalPosition(), Vec3(0.0f));
}

TEST(AmbientTest, SelfRotationSpinsAboutItsOwnAxes) {
  TestWorld tw(0.25f);
  const Quat start = math::Euler({90, 0, 0});  // tipped over: its own y axis lies along the world z
  SceneObject* o;
  SelfRotation* spin = Place<SelfRotation>(tw, {0, 0, 0}, start, &o);
  SetField(*spin, "direction", Vec3(0, 10, 0));
  o->SetActive(true);
  tw.StepFrames(4);  // one second at 10 x 3 degrees per second
  // Multiplying on the right turns about the object's own axes; speed is left at its default of 3,
  // which gives the 30 degrees.
  ExpectRotation(o->GetTransform().LocalRotation(), start * math::Euler({0, 30, 0}));
  // The opposite order would turn about the parent's axes. The tilted start makes the two results
  // differ, so this line shows that the check above can tell them apart.
  EXPECT_GT(math::Angle(o->GetTransform().LocalRotation(), math::Euler({0, 30, 0}) * start), 1.0f);
  Time::SetTimeScale(0);
  const Quat held = o->GetTransform().LocalRotation();
  tw.StepFrames(4);
  EXPECT_EQ(o->GetTransform().LocalRotation(), held);
}

TEST(AmbientTest, SelfRotationWithTheDefaultDirectionDoesNotTurn) {
  TestWorld tw(0.1f);
  const Quat start = math::Euler({10, 20, 30});
  SceneObject* o;
  Place<SelfRotation>(tw, {0, 0, 0}, start, &o);
  const Quat placed = o->GetTransform().LocalRotation();
  o->SetActive(true);
  tw.StepFrames(20);
  // Exact equality, so not even rounding may creep in over the 20 frames.
  EXPECT_EQ(o->GetTransform().LocalRotation(), placed);
}

TEST(AmbientTest, RandomRotationTurnsAboutTheOwnUpAxisOnTopOfTheScenesRotation) {
  TestWorld tw(0.1f, 5);
  const Quat start = math::Euler({20, 0, 0});
  int quadrants[4] = {0, 0, 0, 0};
  for (int i = 0; i < 200; ++i) {
    SceneObject* o;
    Place<RandomRotation>(tw, {0, 0, 0}, start, &o);
    o->SetActive(true);
    const Transform& t = o->GetTransform();
    // The own up axis stays where the scene put it; only the heading about it changed.
    const Vec3 up = t.LocalRotation() * Vec3(0, 1, 0);
    const Vec3 sceneUp = start * Vec3(0, 1, 0);
    EXPECT_NEAR(glm::length(up - sceneUp), 0.0f, 1e-5f);
    // The result is start * turn, so multiplying by the inverse of start on the left leaves the
    // turn alone.
    const Quat turn = glm::inverse(start) * t.LocalRotation();
    const float heading = math::EulerAngles(turn).y;
    // A heading of 275 gives 3.05 and lands in quadrant 3; the remainder folds a heading of
    // exactly 360 back to 0. The index relies on the heading not being negative.
    ++quadrants[static_cast<int>(heading / 90.0f) % 4];
  }
  // An even spread puts about 50 of the 200 in each quadrant, so 30 leaves room for chance.
  for (int q : quadrants) EXPECT_GT(q, 30);  // spread over the full turn
}

TEST(AmbientTest, RandomScaleReplacesTheScalesWithinItsRange) {
  TestWorld tw(0.1f, 3);
  for (int i = 0; i < 50; ++i) {
    SceneObject* o;
    Place<RandomScale>(tw, {0, 0, 0}, math::Identity(), &o);
    o->GetTransform().SetLocalScale({2, 3, 4});  // the scene's scale is replaced, not multiplied
    o->SetActive(true);
    const Vec3 s = o->GetTransform().LocalScale();
    // Exact, because one drawn value has to serve all three axes; separate draws would distort the
    // object.
    EXPECT_EQ(s.x, s.y);
    EXPECT_EQ(s.y, s.z);
    EXPECT_GE(s.x, 0.1f);
    EXPECT_LE(s.x, 0.5f);
  }
}

TEST(AmbientTest, RandomScaleWithEqualEndsSetsExactlyThatScale) {
  TestWorld tw(0.1f);
  SceneObject* o;
  RandomScale* rs = Place<RandomScale>(tw, {0, 0, 0}, math::Identity(), &o);
  // With both ends equal the draw has no freedom left, so the result can be compared without a
  // tolerance.
  SetField(*rs, "scaleRange", Vec2(1.7f, 1.7f));
  o->SetActive(true);
  EXPECT_EQ(o->GetTransform().LocalScale(), Vec3(1.7f));
}

TEST(AmbientTest, RandomScaleWithoutRandomizeOnAwakeLeavesTheScenesScale) {
  TestWorld tw(0.1f);
  SceneObject* o;
  RandomScale* rs = Place<RandomScale>(tw, {0, 0, 0}, math::Identity(), &o);
  o->GetTransform().SetLocalScale({2, 3, 4});
  SetField(*rs, "randomizeOnAwake", false);
  o->SetActive(true);
  // Stepping on after activation also catches a scale written later, in a frame update.
  tw.StepFrames(2);
  EXPECT_EQ(o->GetTransform().LocalScale(), Vec3(2, 3, 4));
}

}  // namespace
}  // namespace ambient_test
