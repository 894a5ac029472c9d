/*
 * Checks how bool parameters, reached by name or by hash, drive the motions of an Animator. The
 * fixture builds a body with one child and a single "sit" motion; a test sets the bool, steps the
 * world, then reads the motion's weight and the child's local transform. A changed value puts the
 * animator among the active ones of AnimatorSystem, and it leaves them once the weight has reached
 * its end.
 */
#include <gtest/gtest.h>

#include "platform/render/Animator.h"
#include "platform/render/AnimatorSystem.h"
#include "platform/scene/World.h"
#include "support/TestWorld.h"

namespace platform {
namespace {

TEST(AnimatorHashTest, NamesHashStablyAndApart) {
  // One argument is a literal and the other a string joined at run time, so equal hashes must come
  // from the characters and not from the address.
  EXPECT_EQ(Animator::StringToHash("move"), Animator::StringToHash(std::string("mo") + "ve"));
  EXPECT_NE(Animator::StringToHash("move"), Animator::StringToHash("sit"));
  EXPECT_NE(Animator::StringToHash("sit"), Animator::StringToHash("sucking"));
  EXPECT_NE(Animator::StringToHash("move"), Animator::StringToHash("Move"));
  // FNV-1a of "" is its offset basis: the hash does not change between builds.
  EXPECT_EQ(static_cast<std::uint32_t>(Animator::StringToHash("")), 2166136261u);
}

class AnimatorTest : public ::testing::Test {
 protected:
  AnimatorTest() {
    body = world.Create("Worker");
    part = world.Create("Legs", &body->GetTransform());
    // The legs rest at y = 1, so the offset of -0.5 ends at y = 0.5 and a half blend stands at
    // 0.75.
    part->GetTransform().SetLocalPosition({0, 1, 0});
  }
  // An animator on the body whose "sit" lowers, turns and widens the legs.
  Animator* MakeAnimator(float speed) {
    // The body stays off until the motion is added, so the animator first becomes active with its
    // motion already in place.
    body->SetActive(false);
    auto* a = body->AddComponent<Animator>();
    AnimatorMotion m;
    m.parameter = "sit";
    m.target = &part->GetTransform();
    m.position = {0, -0.5f, 0};
    m.rotation = {0, 90, 0};
    m.scale = {2, 1, 1};
    m.speed = speed;
    a->AddMotion(m);
    body->SetActive(true);
    return a;
  }
  testing_support::TestWorld world;  // 0.02 s frames
  SceneObject* body = nullptr;
  SceneObject* part = nullptr;
};

TEST_F(AnimatorTest, ParametersReadBackAndUnknownOnesAreFalse) {
  Animator* a = MakeAnimator(5);
  const int sit = Animator::StringToHash("sit");
  EXPECT_FALSE(a->GetBool(sit));
  a->SetBool(sit, true);
  EXPECT_TRUE(a->GetBool(sit));
  EXPECT_TRUE(a->GetBool("sit"));
  EXPECT_FALSE(a->GetBool("move"));
  a->SetBool("move", true);  // not used by any motion, still kept
  EXPECT_TRUE(a->GetBool("move"));
}

TEST_F(AnimatorTest, AMotionBlendsAtItsSpeedThenSettlesAndSleeps) {
  Animator* a = MakeAnimator(5);  // a full blend takes 0.2 s
  EXPECT_EQ(AnimatorSystem::Current()->ActiveCount(), 0u);
  a->SetBool("sit", true);
  EXPECT_EQ(AnimatorSystem::Current()->ActiveCount(), 1u);
  world.StepFrames(5);  // 0.1 s: half way
  // Five frames of 0.02 s at speed 5 give 5 * 0.02 * 5 = 0.5.
  EXPECT_NEAR(a->MotionWeight(0), 0.5f, 1e-4f);
  EXPECT_NEAR(part->GetTransform().LocalPosition().y, 0.75f, 1e-4f);
  EXPECT_NEAR(part->GetTransform().LocalScale().x, 1.5f, 1e-4f);
  EXPECT_NEAR(math::Angle(part->GetTransform().LocalRotation(), math::Euler({0, 45, 0})), 0, 0.05f);
  // Eleven frames in all would add up to 1.1, so the weight must stop at exactly 1 and the spare
  // frame absorbs rounding.
  world.StepFrames(6);
  EXPECT_EQ(a->MotionWeight(0), 1.0f);
  EXPECT_NEAR(part->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
  EXPECT_FALSE(a->IsBlending());
  EXPECT_EQ(AnimatorSystem::Current()->ActiveCount(), 0u) << "a settled animator costs nothing";
  // The same value again wakes nothing.
  a->SetBool("sit", true);
  EXPECT_EQ(AnimatorSystem::Current()->ActiveCount(), 0u);
  a->SetBool("sit", false);
  world.StepFrames(11);
  EXPECT_EQ(a->MotionWeight(0), 0.0f);
  EXPECT_NEAR(part->GetTransform().LocalPosition().y, 1.0f, 1e-5f);
  EXPECT_NEAR(part->GetTransform().LocalScale().x, 1.0f, 1e-5f);
}

TEST_F(AnimatorTest, ZeroSpeedJumpsAndADisabledAnimatorWaits) {
  Animator* a = MakeAnimator(0);
  a->SetEnabled(false);
  a->SetBool("sit", true);
  world.StepFrames(3);
  // The parameter is stored while the animator is disabled, but the weight does not move until it
  // is enabled again.
  EXPECT_EQ(a->MotionWeight(0), 0.0f);
  a->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_EQ(a->MotionWeight(0), 1.0f);
  EXPECT_NEAR(part->GetTransform().LocalPosition().y, 0.5f, 1e-5f);
}

TEST_F(AnimatorTest, ADestroyedTargetIsSkipped) {
  Animator* a = MakeAnimator(5);
  Destroy(part);
  a->SetBool("sit", true);
  // Twenty frames are 0.4 s, twice the full blend: the weight still runs to its end although there
  // is no target left to move.
  world.StepFrames(20);
  EXPECT_EQ(a->MotionWeight(0), 1.0f);
}

}  // namespace
}  // namespace platform
