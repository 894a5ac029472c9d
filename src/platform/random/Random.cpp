/*
 * Draws every random value from one shared generator, seeded with 0 on first use until InitState
 * reseeds it. Each draw moves the shared state on, so a replay needs the same seed and the same
 * calls in the same order. The noise is separate: it depends on its coordinates alone and uses up
 * no draws.
 */
#include "platform/random/Random.h"

#include <cmath>

#include <stb_perlin.h>

namespace platform {
namespace {

// xoshiro128** seeded through splitmix64: fast, small state, good statistics.
struct Generator {
  std::uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};

  // Gives each state word its own mixed step of the seed, so neighbouring seeds start far apart.
  // Seed 0 works too, whereas a state of four zeros would yield 0 for ever.
  void Seed(std::uint64_t seed) {
    for (auto& w : s) {
      seed += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      w = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
  }
  static std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  std::uint32_t Next() {
    const std::uint32_t result = Rotl(s[1] * 5, 7) * 9;
    const std::uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};

Generator& G() {
  static Generator g = [] {
    Generator x;
    x.Seed(0);
    return x;
  }();
  return g;
}

}  // namespace

void Random::InitState(std::uint64_t seed) { G().Seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Widened before subtracting, since max - min can exceed an int. For Range(0, 10), a draw of
  // 2^31 gives (2^31 * 10) >> 32 = 5.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift keeps the draw unbiased enough for game use and free of modulo cost.
  const std::uint64_t r = (static_cast<std::uint64_t>(G().Next()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(r));
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 steps: both 0 and 1 can come out.
  return static_cast<float>(G().Next() >> 8) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Quat Random::RotationUniform() {
  // Shoemake's method: uniform over SO(3).
  const float u1 = Value(), u2 = Value() * 6.28318531f, u3 = Value() * 6.28318531f;
  // Value() stays within 0..1, so neither root gets a negative number.
  const float a = std::sqrt(1 - u1), b = std::sqrt(u1);
  return glm::normalize(Quat(a * std::cos(u2), a * std::sin(u2), b * std::sin(u3), b * std::cos(u3)));
}

// Retries points from the enclosing cube, about 1.9 tries on average, so the number of draws per
// call varies.
Vec3 Random::InsideUnitSphere() {
  for (;;) {
    const Vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vec3 Random::OnUnitSphere() {
  for (;;) {
    const Vec3 p = InsideUnitSphere();
    const float l = glm::length(p);
    // Close to the centre the direction would be mostly rounding error, or a division by zero, so
    // such points are drawn again.
    if (l > 1e-4f) return p / l;
  }
}

Vec2 Random::InsideUnitCircle() {
  for (;;) {
    const Vec2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

float Noise::Perlin(float x, float y) {
  const float v = stb_perlin_noise3(x, y, 0.0f, 0, 0, 0);  // about -1..1
  return std::fmin(1.0f, std::fmax(0.0f, 0.5f + 0.5f * v));
}

}  // namespace platform
