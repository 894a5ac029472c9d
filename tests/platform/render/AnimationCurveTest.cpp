/*
 * Checks curve evaluation against hand-worked cubic Hermite values, then the curve's construction,
 * key editing and type description. A three-key sample curve serves the parameterised cases and is
 * also the reference for the unsorted-key and NaN checks. Outside its keys a curve holds the
 * nearest end value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/render/AnimationCurve.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/TypeInfo.h"

namespace platform {
namespace {

// One sample of the curve: the time, the expected value and a label printed when the check fails.
struct CurveCase {
  const char* what;
  float t;
  float expected;
};

// Keys: (0, 0) leaving with slope 2; (2, 1) flat; (3, 0) arriving with slope -1.
AnimationCurve Sample() { return AnimationCurve({Keyframe{0, 0, 0, 2}, Keyframe{2, 1, 0, 0}, Keyframe{3, 0, -1, 0}}); }

class CurveEvaluateTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveEvaluateTest, MatchesHandComputedValues) {
  EXPECT_NEAR(Sample().Evaluate(GetParam().t), GetParam().expected, 1e-5f) << GetParam().what;
}

// Hermite on [0, 2] (dt = 2): v = h00*0 + h10*2*2 + h01*1 + h11*2*0.
//   s = 0.5:  h10 = 0.125, h01 = 0.5        -> 0.5 + 0.5 = 1.0
//   s = 0.25: h10 = 0.140625, h01 = 0.15625 -> 0.5625 + 0.15625 = 0.71875
// On [2, 3] (dt = 1) at s = 0.5: h00*1 + h11*1*(-1) = 0.5 + 0.125 = 0.625.
INSTANTIATE_TEST_SUITE_P(Keys, CurveEvaluateTest,
                         ::testing::Values(CurveCase{"first key", 0, 0}, CurveCase{"middle key", 2, 1},
                                           CurveCase{"last key", 3, 0}, CurveCase{"mid first segment", 1, 1.0f},
                                           CurveCase{"quarter first segment", 0.5f, 0.71875f},
                                           CurveCase{"mid second segment", 2.5f, 0.625f},
                                           CurveCase{"before the range", -5, 0}, CurveCase{"after the range", 10, 0},
                                           CurveCase{"just after the last key", 3.0001f, 0}));

// A curve without keys reads as 0, and one with a single key holds that value at times on both
// sides of it.
TEST(AnimationCurveTest, EdgeShapes) {
  EXPECT_EQ(AnimationCurve().Evaluate(1), 0.0f);
  EXPECT_EQ(AnimationCurve({Keyframe{1, 7, 0, 0}}).Evaluate(-3), 7.0f);
  EXPECT_EQ(AnimationCurve({Keyframe{1, 7, 0, 0}}).Evaluate(3), 7.0f);
  // NaN time reads as before the range rather than spreading NaN.
  EXPECT_EQ(Sample().Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
  // Two keys at one time: a step.
  const AnimationCurve step({Keyframe{0, 0, 0, 0}, Keyframe{1, 0, 0, 0}, Keyframe{1, 5, 0, 0}, Keyframe{2, 5, 0, 0}});
  // Each side of the step lies between keys of equal value with flat tangents, so the results are
  // exact. The value at time 1 itself is left unchecked.
  EXPECT_EQ(step.Evaluate(0.999f), 0.0f);
  EXPECT_EQ(step.Evaluate(1.5f), 5.0f);
}

TEST(AnimationCurveTest, LinearAndEaseInOutConstructors) {
  const AnimationCurve lin = AnimationCurve::Linear(0, 0, 1, 1);
  const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  for (float t : {0.0f, 0.1f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f}) {
    EXPECT_NEAR(lin.Evaluate(t), t, 1e-6f);
    EXPECT_NEAR(ease.Evaluate(t), t * t * (3 - 2 * t), 1e-6f);  // flat tangents: smoothstep
  }
  // The line falls from 10 to 0 over two units, a slope of -5, so one unit in it reads 10 - 5 = 5.
  EXPECT_NEAR(AnimationCurve::Linear(2, 10, 4, 0).Evaluate(3), 5, 1e-6f);
  // With both times at 1 the slope would be 1 / 0, so this case needs its own answer, even for a
  // time before the key.
  EXPECT_EQ(AnimationCurve::Linear(1, 3, 1, 4).Evaluate(0), 4.0f);  // zero length: the end value
  EXPECT_EQ(AnimationCurve::Constant(0, 1, 0.5f).Evaluate(0.3f), 0.5f);
}

TEST(AnimationCurveTest, KeysOutOfOrderEvaluateAsIfSorted) {
  const AnimationCurve sorted = Sample();
  // The keys go in with times 3, 0, 2, so a search that trusted the given order would pick wrong
  // segments.
  const AnimationCurve shuffled({sorted.keys[2], sorted.keys[0], sorted.keys[1]});
  for (float t : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, 2.5f, 3.0f, 4.0f}) {
    EXPECT_NEAR(shuffled.Evaluate(t), sorted.Evaluate(t), 1e-6f) << t;
  }
}

// AddKey returns the index where the key ends up: time 0 goes in front of time 2, and time 1 lands
// between them at index 1. Adding time 1 again overwrites its value with 6, so the length stays 3.
TEST(AnimationCurveTest, AddKeyKeepsTimeOrderAndReplacesEqualTimes) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(2, 1), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 5), 1);
  EXPECT_EQ(c.AddKey(1, 6), 1);
  ASSERT_EQ(c.Length(), 3);
  EXPECT_EQ(c.keys[1].value, 6);
  EXPECT_EQ(c.StartTime(), 0);
  EXPECT_EQ(c.EndTime(), 2);
}

TEST(AnimationCurveTest, DescribedForDesignerFiles) {
  RegisterRenderTypes();
  RegisterRenderTypes();  // a second call changes nothing
  const TypeInfo* curve = TypeRegistry::Get().Find("AnimationCurve");
  ASSERT_NE(curve, nullptr);
  const FieldInfo* keys = curve->FindField("keys");
  ASSERT_NE(keys, nullptr);
  // The kind is asserted first because the next line follows the list's element type to reach the
  // key's own description.
  ASSERT_EQ(keys->type->kind, ValueKind::List);
  const TypeInfo* key = keys->type->element->record;
  ASSERT_NE(key, nullptr);
  for (const char* f : {"time", "value", "inTangent", "outTangent"}) EXPECT_NE(key->FindField(f), nullptr) << f;
}

}  // namespace
}  // namespace platform
