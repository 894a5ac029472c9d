// The closed-form overlap tests of trigger volumes, against answers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/physics/ShapeOverlap.h"

namespace {

using platform::Overlapping;
using platform::ShapeVolume;
using Kind = ShapeVolume::Kind;

ShapeVolume Box(const btVector3& at, const btVector3& half, float margin = 0, float yawDegrees = 0) {
  ShapeVolume v;
  v.kind = Kind::Box;
  v.pose.setOrigin(at);
  v.pose.setRotation(btQuaternion(btVector3(0, 1, 0), yawDegrees * SIMD_PI / 180));
  v.core = half - btVector3(margin, margin, margin);
  v.margin = margin;
  return v;
}

ShapeVolume Sphere(const btVector3& at, float radius) {
  ShapeVolume v;
  v.kind = Kind::Sphere;
  v.pose.setOrigin(at);
  v.radius = radius;
  return v;
}

// Upright unless tipped about z by `tiltDegrees`.
ShapeVolume Capsule(const btVector3& at, float radius, float halfHeight, float tiltDegrees = 0) {
  ShapeVolume v;
  v.kind = Kind::Capsule;
  v.pose.setOrigin(at);
  v.pose.setRotation(btQuaternion(btVector3(0, 0, 1), tiltDegrees * SIMD_PI / 180));
  v.radius = radius;
  v.halfHeight = halfHeight;
  return v;
}

TEST(ShapeOverlapTest, ClosedFormAnswers) {
  const btVector3 unit(0.5f, 0.5f, 0.5f);
  struct Case {
    std::string name;
    ShapeVolume a, b;
    Overlapping expected;
  };
  const std::vector<Case> cases = {
      {"boxes side by side with a gap", Box({0, 0, 0}, unit), Box({1.01f, 0, 0}, unit), Overlapping::No},
      {"boxes sunk into each other", Box({0, 0, 0}, unit), Box({0.9f, 0.2f, 0}, unit), Overlapping::Yes},
      // A box turned 45 degrees reaches sqrt(2)/2 along x.
      {"turned box whose edge reaches in", Box({0, 0, 0}, unit), Box({1.2f, 0, 0}, unit, 0, 45), Overlapping::Yes},
      {"turned box short of the face", Box({0, 0, 0}, unit), Box({1.25f, 0, 0}, unit, 0, 45), Overlapping::No},
      // Diagonal neighbours: only an edge-pair axis or a face of the turned one separates them.
      {"turned box off the corner", Box({0, 0, 0}, unit), Box({1.3f, 0, 1.3f}, unit, 0, 45), Overlapping::No},
      {"rounded corners that only the margin band reaches", Box({0, 0, 0}, unit, 0.05f),
       Box({0.99f, 0.99f, 0}, unit, 0.05f), Overlapping::Unsure},
      // A piece (a metre across, a fifth high) deep in a suction box, and sunk a centimetre into or
      // lying a centimetre above a block: centres off the other's core, decided by the axes.
      {"piece deep inside a turned box", Box({0, 0, 0}, {2, 1, 2}, 0.004f, 30),
       Box({0.5f, 0.2f, -0.3f}, {0.5f, 0.1f, 0.5f}, 0.004f), Overlapping::Yes},
      {"piece sunk into a block's top", Box({0, 0, 0}, unit, 0.004f), Box({0, 0.59f, 0}, {0.5f, 0.1f, 0.5f}, 0.004f),
       Overlapping::Yes},
      {"piece above a block's top", Box({0, 0, 0}, unit, 0.004f), Box({0, 0.61f, 0}, {0.5f, 0.1f, 0.5f}, 0.004f),
       Overlapping::No},
      {"sphere at a box's face", Box({0, 0, 0}, unit), Sphere({0.8f, 0, 0}, 0.31f), Overlapping::Yes},
      {"sphere off a box's corner", Box({0, 0, 0}, unit), Sphere({0.8f, 0.8f, 0.8f}, 0.5f), Overlapping::No},
      // The corner of the sharp box would reach the sphere; the rounded one does not.
      {"sphere at a rounded corner", Box({0, 0, 0}, unit, 0.1f), Sphere({0.65f, 0.65f, 0}, 0.22f), Overlapping::No},
      {"sphere past the rounding", Box({0, 0, 0}, unit, 0.1f), Sphere({0.6f, 0.6f, 0}, 0.25f), Overlapping::Yes},
      {"spheres apart", Sphere({0, 0, 0}, 0.5f), Sphere({1.01f, 0, 0}, 0.5f), Overlapping::No},
      {"spheres sunk", Sphere({0, 0, 0}, 0.5f), Sphere({0.99f, 0, 0}, 0.5f), Overlapping::Yes},
      {"sphere beside a capsule's side", Capsule({0, 0, 0}, 0.3f, 1), Sphere({0.79f, 0.9f, 0}, 0.5f), Overlapping::Yes},
      {"sphere above a capsule's cap", Capsule({0, 0, 0}, 0.3f, 1), Sphere({0, 1.81f, 0}, 0.5f), Overlapping::No},
      {"capsules crossed", Capsule({0, 0, 0}, 0.2f, 1), Capsule({0.3f, 0, 0}, 0.2f, 1, 90), Overlapping::Yes},
      {"capsules parallel apart", Capsule({0, 0, 0}, 0.2f, 1), Capsule({0.41f, 0.5f, 0}, 0.2f, 1), Overlapping::No},
      {"capsule lying over a box", Box({0, 0, 0}, unit), Capsule({0, 0.69f, 0}, 0.2f, 2, 90), Overlapping::Yes},
      {"capsule lying above a box", Box({0, 0, 0}, unit), Capsule({0, 0.71f, 0}, 0.2f, 2, 90), Overlapping::No},
      {"capsule reaching a box's edge with its cap", Box({0, 0, 0}, unit), Capsule({0.5f, 1.75f, 0.5f}, 0.2f, 1),
       Overlapping::No},
      {"capsule slanted into a box's corner", Box({0, 0, 0}, unit), Capsule({1.1f, 1.1f, 0}, 0.2f, 1, -45),
       Overlapping::Yes},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(platform::VolumesOverlap(c.a, c.b), c.expected);
    EXPECT_EQ(platform::VolumesOverlap(c.b, c.a), c.expected);  // either way round
  }
}

}  // namespace
