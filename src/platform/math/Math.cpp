/*
 * Builds, blends and takes apart rotations, and makes object and view matrices from them. Angles
 * come in and go out in degrees and are turned to radians only around the trigonometry. Euler and
 * EulerAngles must keep the same axis order, or a round trip would give a different rotation.
 */
#include "platform/math/Math.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace platform::math {
namespace {
constexpr float kDegToRad = 0.01745329251994329577f;
constexpr float kRadToDeg = 57.295779513082320876f;
}  // namespace

bool NearlyEqual(const Color& a, const Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < kZeroSqr;
}

Quat AngleAxis(float degrees, const Vec3& axis) {
  const float len = glm::length(axis);
  // A zero axis has no direction and would divide by zero below.
  if (len <= 0) return Identity();
  return glm::angleAxis(degrees * kDegToRad, axis / len);
}

Quat Euler(const Vec3& degrees) {
  const Quat qx = glm::angleAxis(degrees.x * kDegToRad, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(degrees.y * kDegToRad, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(degrees.z * kDegToRad, Vec3(0, 0, 1));
  // The rightmost factor acts on a vector first, so z turns before x, and x before y.
  return qy * qx * qz;
}

Vec3 EulerAngles(const Quat& qIn) {
  // Decompose R = Ry * Rx * Rz. Row 1 / column 2 terms give x; the rest follow.
  const Quat q = glm::normalize(qIn);
  const glm::mat3 m = glm::mat3_cast(q);
  // glm matrices are column-major: m[col][row].
  const float sx = -m[2][1];  // R(1,2) = -sin(x)
  float x, y, z;
  if (std::fabs(sx) < 0.9999999f) {
    x = std::asin(sx);
    y = std::atan2(m[2][0], m[2][2]);  // R(0,2), R(2,2)
    z = std::atan2(m[0][1], m[1][1]);  // R(1,0), R(1,1)
  } else {
    // Gimbal lock: fold z into y.
    x = sx > 0 ? 1.5707963f : -1.5707963f;
    // Only y and z combined can be recovered here: Euler(90, 50, 20) comes back as about (90, 30,
    // 0).
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    // fmod keeps the sign, so -30 becomes 330.
    if (deg < 0) deg += 360.0f;
    return deg;
  };
  return {wrap(x * kRadToDeg), wrap(y * kRadToDeg), wrap(z * kRadToDeg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  if (IsZero(forwardIn)) return Identity();
  const Vec3 f = glm::normalize(forwardIn);
  Vec3 r = glm::cross(upIn, f);
  if (glm::dot(r, r) < 1e-12f) {
    // Forward along up: any axis perpendicular to forward will do; keep it stable.
    r = glm::cross(std::fabs(f.z) < 0.9f ? Vec3(0, 0, 1) : Vec3(1, 0, 0), f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: x, y, z axes
  return glm::normalize(glm::quat_cast(m));
}

Quat SlerpUnclamped(const Quat& a, const Quat& bIn, float t) {
  Quat b = bIn;
  float cosTheta = glm::dot(a, b);
  if (cosTheta < 0) {
    // q and -q are the same rotation; flipping one takes the shorter arc.
    b = -b;
    cosTheta = -cosTheta;
  }
  // Nearly equal rotations make sin(theta) almost zero, so a normalised straight blend replaces
  // the division below.
  if (cosTheta > 0.9995f) {
    return glm::normalize(a + (b - a) * t);
  }
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  return glm::normalize((a * std::sin((1 - t) * theta) + b * std::sin(t * theta)) / s);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  // The dot product is the cosine of half the angle: rotations 90 degrees apart give about 0.707,
  // so 45 degrees, doubled. Rounding can push it just above 1, where acos would return NaN.
  return 2.0f * std::acos(d > 1.0f ? 1.0f : d) * kRadToDeg;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
Color Lerp(const Color& a, const Color& b, float t) {
  t = Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
  Mat4 m = glm::mat4_cast(rotation);
  // Scaling the rotation's columns equals rotation times scale, so scale acts along the object's
  // own axes before it is turned.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = Vec4(position, 1.0f);
  return m;
}

Mat4 LookAtView(const Vec3& eye, const Quat& rotation) {
  const Vec3 f = rotation * Vec3(0, 0, 1);
  const Vec3 u = rotation * Vec3(0, 1, 0);
  return glm::lookAtLH(eye, eye + f, u);
}

}  // namespace platform::math
