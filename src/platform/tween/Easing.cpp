/*
 * Turns a tween's normalised time into eased progress by choosing one closed-form curve per
 * easing. The short Evaluate forwards to the long one, which settles both ends first and then
 * switches on the easing. Its third argument is read as an overshoot by the back curves and as an
 * amplitude by the elastic ones; the rest ignore it. Nothing is stored between calls, so the same
 * inputs give the same result in any order.
 */
#include "platform/tween/Easing.h"

#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi * 0.5f;
constexpr float kTwoPi = kPi * 2.0f;

float BounceOut(float t) {
  if (t < 1.0f / 2.75f) return 7.5625f * t * t;
  if (t < 2.0f / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

// Amplitude a and phase shift s of the elastic curves for period p (Penner: a below the change
// snaps to the change and s is a quarter period).
void ElasticShape(float amplitude, float p, float& a, float& s) {
  // An amplitude below 1 would put 1/a outside the domain of asin. Both branches choose s so that
  // a * sin(-s * 2π / p) is -1, which lets the elastic curves meet their end values.
  if (amplitude < 1.0f) {
    a = 1.0f;
    s = p / 4.0f;
  } else {
    a = amplitude;
    s = p / kTwoPi * std::asin(1.0f / a);
  }
}

}  // namespace

// The -1 and 0 select the built-in overshoot, amplitude and period.
float Easing::Evaluate(Ease ease, float t) { return Evaluate(ease, t, -1.0f, 0.0f); }

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  // Every curve starts at exactly 0 and ends at exactly 1, whatever the rounding of its formula, so
  // a finished tween sits exactly on its target.
  if (t <= 0.0f) return 0.0f;
  // Past this point t lies strictly between 0 and 1, which keeps the square roots of the circular
  // curves real.
  if (t >= 1.0f) return 1.0f;
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0f - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad:
      return t * t;
    // Unset is fixed to out-quad here, so a caller with a different default must substitute it
    // before calling.
    case Ease::Unset:
    case Ease::OutQuad:
      return -t * (t - 2.0f);
    case Ease::InOutQuad:
      // Doubling t gives each half its own unit range: 0.75 becomes 1.5, then 0.5, and yields
      // 0.875.
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t;
      t -= 1.0f;
      return -0.5f * (t * (t - 2.0f) - 1.0f);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1.0f;
      return t * t * t + 1.0f;
    case Ease::InOutCubic:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t + 2.0f);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.0f;
      return -(t * t * t * t - 1.0f);
    case Ease::InOutQuart:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t;
      // An even power loses the sign of the shifted t, hence the negated form, unlike the cubic
      // and quintic cases.
      t -= 2.0f;
      return -0.5f * (t * t * t * t - 2.0f);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1.0f;
      return t * t * t * t * t + 1.0f;
    case Ease::InOutQuint:
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * t * t * t * t * t;
      t -= 2.0f;
      return 0.5f * (t * t * t * t * t + 2.0f);
    case Ease::InExpo:
      return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo:
      return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (t - 1.0f));
      return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (t - 1.0f)));
    case Ease::InCirc:
      return -(std::sqrt(1.0f - t * t) - 1.0f);
    case Ease::OutCirc:
      t -= 1.0f;
      return std::sqrt(1.0f - t * t);
    case Ease::InOutCirc:
      t *= 2.0f;
      if (t < 1.0f) return -0.5f * (std::sqrt(1.0f - t * t) - 1.0f);
      t -= 2.0f;
      return 0.5f * (std::sqrt(1.0f - t * t) + 1.0f);
    case Ease::InElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float p = period > 0.0f ? period : kElasticPeriod;
      float a, s;
      ElasticShape(overshootOrAmplitude, p, a, s);
      // Shifted time runs from -1 to 0, so the oscillation grows towards the end.
      t -= 1.0f;
      return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float p = period > 0.0f ? period : kElasticPeriod;
      float a, s;
      ElasticShape(overshootOrAmplitude, p, a, s);
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) + 1.0f;
    }
    case Ease::InOutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      // Only the default period is stretched, to 0.45; a period passed in is used unchanged.
      const float p = period > 0.0f ? period : kElasticPeriod * 1.5f;
      float a, s;
      ElasticShape(overshootOrAmplitude, p, a, s);
      // The halves meet at time 0, where both formulas give 0.5.
      t = t * 2.0f - 1.0f;
      if (t < 0.0f) return -0.5f * (a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * kTwoPi / p));
      return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * kTwoPi / p) * 0.5f + 1.0f;
    }
    case Ease::InBack: {
      // Zero is a real overshoot and reduces the curve to t cubed; only negatives select the
      // default.
      const float s = overshootOrAmplitude < 0.0f ? kBackOvershoot : overshootOrAmplitude;
      return t * t * ((s + 1.0f) * t - s);
    }
    case Ease::OutBack: {
      const float s = overshootOrAmplitude < 0.0f ? kBackOvershoot : overshootOrAmplitude;
      t -= 1.0f;
      return t * t * ((s + 1.0f) * t + s) + 1.0f;
    }
    case Ease::InOutBack: {
      // The 1.525 factor scales a caller's overshoot too; the default becomes about 2.595.
      const float s = (overshootOrAmplitude < 0.0f ? kBackOvershoot : overshootOrAmplitude) * 1.525f;
      t *= 2.0f;
      if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
      t -= 2.0f;
      return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
    }
    case Ease::InBounce:
      // Flipping both time and value turns the out curve into the in curve.
      return 1.0f - BounceOut(1.0f - t);
    case Ease::OutBounce:
      return BounceOut(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return (1.0f - BounceOut(1.0f - t * 2.0f)) * 0.5f;
      return BounceOut(t * 2.0f - 1.0f) * 0.5f + 0.5f;
  }
  // A value outside the named easings falls back to linear.
  return t;
}

}  // namespace platform
