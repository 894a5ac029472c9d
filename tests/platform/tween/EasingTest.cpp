/*
 * Holds the easing curves to a table of values at 0.25, 0.5 and 0.75. Three tests walk that table:
 * one for the values and the exact ends, one for jumps near the ends, and one for the names. A new
 * curve therefore needs a row in kSamples to be covered by them. The last two tests deal with what
 * the table leaves out, the Unset value and the optional parameters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/Easing.h"

using namespace platform;

namespace {

struct Sample {
  Ease ease;
  float at25, at50, at75;
};

// Penner's equations worked out by hand at a quarter, half and three quarters of the way.
const Sample kSamples[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InSine, 0.07612047f, 0.2928932f, 0.6173166f},
    {Ease::OutSine, 0.3826834f, 0.7071068f, 0.9238795f},
    {Ease::InOutSine, 0.1464466f, 0.5f, 0.8535534f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InQuart, 0.00390625f, 0.0625f, 0.3164062f},
    {Ease::OutQuart, 0.6835938f, 0.9375f, 0.9960938f},
    {Ease::InOutQuart, 0.03125f, 0.5f, 0.96875f},
    {Ease::InQuint, 0.0009765625f, 0.03125f, 0.2373047f},
    {Ease::OutQuint, 0.7626953f, 0.96875f, 0.9990234f},
    {Ease::InOutQuint, 0.015625f, 0.5f, 0.984375f},
    {Ease::InExpo, 0.005524272f, 0.03125f, 0.1767767f},
    {Ease::OutExpo, 0.8232233f, 0.96875f, 0.9944757f},
    {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
    {Ease::InCirc, 0.03175416f, 0.1339746f, 0.3385622f},
    {Ease::OutCirc, 0.6614378f, 0.8660254f, 0.9682458f},
    {Ease::InOutCirc, 0.0669873f, 0.5f, 0.9330127f},
    {Ease::InElastic, -0.005524272f, -0.015625f, 0.08838835f},
    {Ease::OutElastic, 0.9116117f, 1.015625f, 1.005524f},
    {Ease::InOutElastic, 0.01196944f, 0.5f, 0.9880306f},
    {Ease::InBack, -0.06413656f, -0.0876975f, 0.1825903f},
    {Ease::OutBack, 0.8174097f, 1.087697f, 1.064137f},
    {Ease::InOutBack, -0.09968184f, 0.5f, 1.099682f},
    {Ease::InBounce, 0.02734375f, 0.234375f, 0.5273438f},
    {Ease::OutBounce, 0.4726562f, 0.765625f, 0.9726562f},
    {Ease::InOutBounce, 0.1171875f, 0.5f, 0.8828125f},
};

std::string NameOf(Ease e) {
  // The null pointer carries only the type Ease, which tells DescribeEnum which enum is meant.
  for (const auto& [name, value] : DescribeEnum(static_cast<Ease*>(nullptr)).values) {
    if (value == static_cast<int>(e)) return name;
  }
  // An enum value without a name still gives a readable trace instead of stopping the test.
  return "?";
}

TEST(EasingTest, EveryCurveMatchesPennerAtSampledPointsAndEndsExactly) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(NameOf(s.ease));
    // The ends are compared exactly, so that a finished tween lands on its target without a
    // rounding error. The points between get a small tolerance because the table is rounded to
    // about seven digits.
    EXPECT_EQ(Easing::Evaluate(s.ease, 0.0f), 0.0f);
    EXPECT_NEAR(Easing::Evaluate(s.ease, 0.25f), s.at25, 2e-6f);
    EXPECT_NEAR(Easing::Evaluate(s.ease, 0.5f), s.at50, 2e-6f);
    EXPECT_NEAR(Easing::Evaluate(s.ease, 0.75f), s.at75, 2e-6f);
    EXPECT_EQ(Easing::Evaluate(s.ease, 1.0f), 1.0f);
  }
}

TEST(EasingTest, CurvesStayContinuousNearTheirEnds) {
  // The pinned ends must not hide a jump: just inside each end the curve is already close.
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(NameOf(s.ease));
    // The tolerance leaves room for curves that are steep or do not quite reach the end by
    // formula: InExpo starts at 2^-10, about 0.00098, and OutCirc is already at about 0.0014 here.
    EXPECT_NEAR(Easing::Evaluate(s.ease, 1e-6f), 0.0f, 2e-3f);
    EXPECT_NEAR(Easing::Evaluate(s.ease, 1.0f - 1e-6f), 1.0f, 2e-3f);
  }
}

TEST(EasingTest, NamesForDesignerFilesCoverEveryCurveOnce) {
  const EnumInfo& info = DescribeEnum(static_cast<Ease*>(nullptr));
  std::set<std::string> names;
  std::set<int> values;
  for (const auto& [name, value] : info.values) {
    names.insert(name);
    values.insert(value);
  }
  // A set drops duplicates, so equal sizes mean that no name and no value occurs twice.
  EXPECT_EQ(names.size(), info.values.size());
  EXPECT_EQ(values.size(), info.values.size());
  for (const Sample& s : kSamples) EXPECT_TRUE(values.count(static_cast<int>(s.ease))) << NameOf(s.ease);
  EXPECT_EQ(NameOf(Ease::InOutBounce), "InOutBounce");
  EXPECT_EQ(NameOf(Ease::OutQuad), "OutQuad");
  EXPECT_EQ(NameOf(Ease::Linear), "Linear");
  EXPECT_EQ(NameOf(Ease::Unset), "Unset");
}

// Unset is an enum value of its own, so it is tied to OutQuad by exact equality rather than by a
// row of numbers.
TEST(EasingTest, UnsetIsTheDefaultOutQuad) {
  for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
    EXPECT_EQ(Easing::Evaluate(Ease::Unset, t), Easing::Evaluate(Ease::OutQuad, t));
}

// The third argument is the overshoot of the back curves and the amplitude of the elastic ones;
// the fourth is the elastic period. A period of 0 gives the same result as leaving it out.
TEST(EasingTest, OvershootAmplitudeAndPeriodParameters) {
  // No overshoot turns in-back into a plain cubic.
  EXPECT_NEAR(Easing::Evaluate(Ease::InBack, 0.5f, 0.0f, 0.0f), 0.125f, 1e-6f);
  // A negative value keeps the classic overshoot.
  EXPECT_EQ(Easing::Evaluate(Ease::OutBack, 0.3f, -1.0f, 0.0f), Easing::Evaluate(Ease::OutBack, 0.3f));
  // Amplitudes below 1 count as 1, as in the classic equations.
  EXPECT_EQ(Easing::Evaluate(Ease::OutElastic, 0.3f, 0.5f, 0.0f), Easing::Evaluate(Ease::OutElastic, 0.3f));
  // Amplitude 2 and period 0.4 by hand: s = 0.4 / 2pi * asin(1/2) = 1/30; at 0.5: 2 * 2^-5 * sin((0.5 - 1/30) * 5pi)
  // + 1.
  EXPECT_NEAR(Easing::Evaluate(Ease::OutElastic, 0.5f, 2.0f, 0.4f),
              1.0f + 0.0625f * std::sin(7.0f * 3.14159265f / 3.0f), 1e-5f);
}

}  // namespace
