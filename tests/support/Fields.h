#pragma once
// Designer-set fields by name, as a scene or data file sets them: tests set up components and data
// assets through these so a renamed or retyped field fails the test that uses it.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeInfo.h"

namespace testing_support {

// Sets a described field by its designer name: checks that the name exists and has the value's type.
template <class V>
void SetField(platform::Referenceable& object, std::string_view name, V value) {
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  ASSERT_NE(type, nullptr) << "type not registered";
  const platform::FieldInfo* field = type->FindField(name);
  ASSERT_NE(field, nullptr) << type->name << " has no field " << name;
  ASSERT_EQ(field->type, platform::ValueTypeOf<V>()) << type->name << "." << name << " is a " << field->type->name;
  *static_cast<V*>(field->address(static_cast<void*>(&object))) = std::move(value);
}

// Reads a described field by its designer name (a default value, and a failure, when there is none).
template <class V>
V GetField(const platform::Referenceable& object, std::string_view name) {
  const platform::TypeInfo* type = platform::TypeRegistry::Get().TypeOf(object);
  const platform::FieldInfo* field = type ? type->FindField(name) : nullptr;
  EXPECT_NE(field, nullptr) << name;
  if (!field) return V{};
  return *static_cast<const V*>(field->address(const_cast<void*>(static_cast<const void*>(&object))));
}

}  // namespace testing_support
