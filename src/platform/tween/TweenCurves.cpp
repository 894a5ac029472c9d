#include "platform/tween/TweenCurves.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kTwoPi = 2.0f * kPi;

// Counter-based randomness: the shake's points come from (seed, point, draw) alone, so a shake
// needs no stored list of points and any moment of it can be evaluated directly.
std::uint32_t Hash(std::uint32_t seed, std::uint32_t point, std::uint32_t draw) {
  std::uint32_t x = seed ^ (point * 0x9E3779B9u) ^ (draw * 0x85EBCA6Bu);
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

float Unit(std::uint32_t h) { return static_cast<float>(h >> 8) / 16777216.0f; }  // [0, 1)

Vec3 OnSphere(float u, float v) {
  const float z = 2.0f * u - 1.0f;
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  const float phi = kTwoPi * v;
  return {r * std::cos(phi), r * std::sin(phi), z};
}

// The shake's main axis: a random direction weighted by the strength, so a shake along one axis
// only (a text character's roll, say) swings along that axis.
Vec3 ShakeAxis(std::uint32_t seed, const Vec3& strength) {
  const Vec3 d = OnSphere(Unit(Hash(seed, 0, 0)), Unit(Hash(seed, 0, 1))) * glm::abs(strength);
  const float len = glm::length(d);
  return len > 1e-6f ? d / len : Vec3(0, 1, 0);
}

// A direction within `degrees` of `axis`, uniform over that cap of the sphere.
Vec3 InCone(const Vec3& axis, float degrees, float u, float v) {
  const float cosMax = std::cos(degrees * (kPi / 180.0f));
  const float cosTheta = 1.0f - u * (1.0f - cosMax);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const Vec3 helper = std::fabs(axis.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  const Vec3 p = glm::normalize(glm::cross(axis, helper));
  const Vec3 q = glm::cross(axis, p);
  const float phi = kTwoPi * v;
  return axis * cosTheta + (p * std::cos(phi) + q * std::sin(phi)) * sinTheta;
}

}  // namespace

float TweenCurves::Punch(float t, int vibrato, float elasticity) {
  if (t <= 0.0f || t >= 1.0f) return 0.0f;
  const float n = static_cast<float>(std::max(1, vibrato));
  float s = std::sin(kTwoPi * n * t);
  if (s < 0.0f) s *= std::clamp(elasticity, 0.0f, 1.0f);
  // Full strength up to the first peak, so the punch reaches exactly its vector, then a linear fade.
  const float peak = 0.25f / n;
  const float envelope = t <= peak ? 1.0f : (1.0f - t) / (1.0f - peak);
  return s * envelope;
}

Vec3 TweenCurves::Shake(float t, std::uint32_t seed, const Vec3& strength, int vibrato, float randomness,
                        bool fadeOut) {
  if (t <= 0.0f || t >= 1.0f) return Vec3(0.0f);
  const int points = std::max(1, vibrato);
  const float spread = std::clamp(randomness, 0.0f, 180.0f);
  const Vec3 axis = ShakeAxis(seed, strength);
  // Point j (1..points) of the path 0, p1, ..., pn, 0; the ends are the rest value.
  auto point = [&](int j) -> Vec3 {
    if (j <= 0 || j > points) return Vec3(0.0f);
    const Vec3 side = (j % 2 == 1) ? axis : -axis;
    const Vec3 dir = InCone(side, spread, Unit(Hash(seed, static_cast<std::uint32_t>(j), 0)),
                            Unit(Hash(seed, static_cast<std::uint32_t>(j), 1)));
    const float fade = fadeOut ? static_cast<float>(points + 1 - j) / static_cast<float>(points) : 1.0f;
    return dir * strength * fade;
  };
  const float s = t * static_cast<float>(points + 1);
  const int i = std::min(static_cast<int>(s), points);
  const float u = s - static_cast<float>(i);
  return point(i) + (point(i + 1) - point(i)) * u;
}

Vec3 TweenCurves::Jump(const Vec3& from, const Vec3& to, float power, int jumps, float t) {
  Vec3 p = from + (to - from) * t;
  const float hops = t * static_cast<float>(std::max(1, jumps));
  const float phase = hops - std::floor(hops);
  p.y += power * 4.0f * phase * (1.0f - phase);
  return p;
}

}  // namespace platform
