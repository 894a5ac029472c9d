/*
 * Checks the validation rules and field descriptions that the type registry holds for the physics
 * components. Refused registers the types, applies a setup function to a bare component, runs that
 * type's check and returns the names of the fields reported as errors. The second test reads the
 * registry directly and compares field names in order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestKit.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeInfo.h"

using namespace platform;
using namespace physics_test;

namespace {

// The fields a type's check refuses for a component set up by `set`.
template <class T>
std::vector<std::string> Refused(const std::function<void(T&)>& set) {
  RegisterPhysicsTypes();
  // The component has no scene object here, so the setters passed in must work without an owner.
  T c;
  set(c);
  ValidationReport report;
  const TypeInfo* type = TypeRegistry::Get().Of<T>();
  // An ASSERT cannot be used in a function that returns a value, so the next line guards against
  // null itself.
  EXPECT_NE(type, nullptr);
  if (type && type->validate) type->validate(c, report);
  std::vector<std::string> fields;
  for (const auto& e : report.Entries()) {
    // Lesser severities are dropped, while errors keep the order in which the check reported them.
    if (e.severity == ValidationReport::Severity::Error) fields.push_back(e.field);
  }
  return fields;
}

using Fields = std::vector<std::string>;

TEST(PhysicsValidationTest, RefusesSizesTheGameCannotRunWith) {
  EXPECT_EQ(Refused<BoxCollider>([](BoxCollider&) {}), Fields{});
  EXPECT_EQ(Refused<BoxCollider>([](BoxCollider& b) { b.SetSize({1, -1, 1}); }), Fields{"size"});
  EXPECT_EQ(Refused<SphereCollider>([](SphereCollider& s) { s.SetRadius(-0.1f); }), Fields{"radius"});
  EXPECT_EQ(Refused<CapsuleCollider>([](CapsuleCollider&) {}), Fields{});
  // The expected order is the check's, not the setters': direction is set first but height is
  // reported first.
  EXPECT_EQ(Refused<CapsuleCollider>([](CapsuleCollider& c) {
              c.SetDirection(3);
              c.SetHeight(-1);
            }),
            (Fields{"height", "direction"}));
  EXPECT_EQ(Refused<CharacterBody>([](CharacterBody&) {}), Fields{});
  EXPECT_EQ(Refused<CharacterBody>([](CharacterBody& b) {
              b.SetRadius(0);
              b.SetStepOffset(-0.1f);
              b.SetSlopeLimit(120);
              b.SetSkinWidth(-1);
            }),
            (Fields{"radius", "stepOffset", "slopeLimit", "skinWidth"}));
}

TEST(PhysicsValidationTest, DescribesTheDesignerFieldsByTheirNames) {
  RegisterPhysicsTypes();
  auto names = [](const TypeInfo* t) {
    std::vector<std::string> out;
    for (const FieldInfo& f : t->fields) out.push_back(f.name);
    return out;
  };
  const TypeRegistry& reg = TypeRegistry::Get();
  // The comparison is exact, so adding, renaming or reordering a described field fails here.
  EXPECT_EQ(names(reg.Of<BoxCollider>()), (Fields{"isTrigger", "center", "size"}));
  EXPECT_EQ(names(reg.Of<SphereCollider>()), (Fields{"isTrigger", "center", "radius"}));
  EXPECT_EQ(names(reg.Of<CapsuleCollider>()), (Fields{"isTrigger", "center", "radius", "height", "direction"}));
  EXPECT_EQ(names(reg.Of<CharacterBody>()),
            (Fields{"isTrigger", "center", "radius", "height", "stepOffset", "slopeLimit", "skinWidth"}));
  EXPECT_NE(reg.Find("KinematicBody"), nullptr);
  EXPECT_TRUE(reg.Of<CharacterBody>()->IsA(*reg.Of<Collider>()));
}

}  // namespace
