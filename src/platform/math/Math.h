#pragma once
// The engine's maths vocabulary: GLM vectors and quaternions with the world conventions of the game
// (y up, +z forward, +x right; Euler angles in degrees applied z, then x, then y).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace platform {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Vec2i = glm::ivec2;
using Vec3i = glm::ivec3;

// RGBA colour of four floats.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  friend constexpr bool operator==(const Color&, const Color&) = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace math {

inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Right{1, 0, 0};

// Squared length below which the game treats a vector as zero (0.00001 squared).
inline constexpr float kZeroSqr = 9.99999944e-11f;

// True when the vector counts as the zero vector.
inline bool IsZero(const Vec3& v) { return glm::dot(v, v) < kZeroSqr; }
// True when two vectors count as equal (their difference counts as zero).
inline bool NearlyEqual(const Vec3& a, const Vec3& b) { return IsZero(a - b); }
// True when two colours count as equal (the same test over four channels).
bool NearlyEqual(const Color& a, const Color& b);

// Identity rotation.
inline Quat Identity() { return Quat(1, 0, 0, 0); }
// Rotation from Euler angles in degrees: z first, then x, then y (R = Ry * Rx * Rz).
Quat Euler(const Vec3& degrees);
// Euler angles in degrees (each in 0..360) of a rotation, the inverse of Euler().
Vec3 EulerAngles(const Quat& q);
// Rotation of `degrees` about `axis` (any length).
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose +z points along forward and whose +y lies in the plane of forward and up.
// A zero forward gives the identity; forward parallel to up picks a stable right axis.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up);
// Spherical interpolation with t clamped to 0..1, the short way round.
Quat Slerp(const Quat& a, const Quat& b, float t);
// Spherical interpolation without clamping t.
Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);
// Rotates a vector.
inline Vec3 Rotate(const Quat& q, const Vec3& v) { return q * v; }
// Linear interpolation with t clamped to 0..1.
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
Color Lerp(const Color& a, const Color& b, float t);
// Clamps to 0..1.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Matrix of translation, rotation and scale.
Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);
// Left-handed view matrix: the camera at eye looks along +z of its rotation, +x is screen right.
Mat4 LookAtView(const Vec3& eye, const Quat& rotation);

}  // namespace math
}  // namespace platform
