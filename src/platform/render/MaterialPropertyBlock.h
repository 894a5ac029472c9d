#pragma once
#include <cstdint>
#include <string_view>

#include "platform/math/Math.h"

namespace platform {

// Per-renderer overrides of shader properties ("_BaseColor", "FillAmount" ...), kept by value in a
// small fixed store so reading, changing and writing a block back never touches the heap. A
// renderer draws its shared material with these values on top; the material itself is untouched.
class MaterialPropertyBlock {
 public:
  // Most properties one block holds; the game sets at most a handful per renderer.
  static constexpr int kCapacity = 8;

  // The id of a property name, the same for the whole run (names are interned on first use).
  static int PropertyToId(std::string_view name);
  // The name interned under an id (empty for an unknown id).
  static std::string_view IdToName(int id);

  // Sets a colour property.
  void SetColor(std::string_view name, const Color& value) { SetColor(PropertyToId(name), value); }
  void SetColor(int id, const Color& value);
  // The colour set under the name, or opaque white if none was set.
  Color GetColor(std::string_view name) const { return GetColor(PropertyToId(name)); }
  Color GetColor(int id) const;
  // True when a colour (or vector) was set under the name.
  bool HasColor(std::string_view name) const { return HasColor(PropertyToId(name)); }
  bool HasColor(int id) const;

  // Sets a float property.
  void SetFloat(std::string_view name, float value) { SetFloat(PropertyToId(name), value); }
  void SetFloat(int id, float value);
  // The float set under the name, or 0 if none was set.
  float GetFloat(std::string_view name) const { return GetFloat(PropertyToId(name)); }
  float GetFloat(int id) const;
  // True when a float was set under the name.
  bool HasFloat(std::string_view name) const { return HasFloat(PropertyToId(name)); }
  bool HasFloat(int id) const;

  // Sets a four-component vector property (shares its slot kind with colours).
  void SetVector(std::string_view name, const Vec4& value) { SetVector(PropertyToId(name), value); }
  void SetVector(int id, const Vec4& value);
  // The vector set under the name, or the zero vector if none was set.
  Vec4 GetVector(std::string_view name) const { return GetVector(PropertyToId(name)); }
  Vec4 GetVector(int id) const;
  // True when a vector (or colour) was set under the name.
  bool HasVector(std::string_view name) const { return HasColor(PropertyToId(name)); }
  bool HasVector(int id) const { return HasColor(id); }

  // Forgets every property.
  void Clear() { count_ = 0; }
  // True when no property is set.
  bool IsEmpty() const { return count_ == 0; }
  // Number of properties set.
  int Count() const { return count_; }

  // Kind of a stored property.
  enum class Kind : std::uint8_t { Float, Vector };
  // One stored property (for the front end's upload loop).
  struct Property {
    int id = -1;
    Kind kind = Kind::Float;
    Vec4 value{0, 0, 0, 0};  // a float lives in x; a colour is (r, g, b, a)
  };
  // The i-th stored property, in the order they were first set.
  const Property& At(int i) const { return props_[i]; }

  // True when both blocks hold the same properties with the same values, in any order.
  bool operator==(const MaterialPropertyBlock& o) const;

 private:
  const Property* Find(int id, Kind kind) const;
  void Put(int id, Kind kind, const Vec4& value);

  Property props_[kCapacity];
  int count_ = 0;
};

}  // namespace platform
