/*
 * Stores shader property overrides in a small array searched from the front, keyed by integer ids
 * that stand for names. The ids come from one table shared by all blocks, so ids obtained once can
 * be reused with any block. Setters go through Put(), which keeps at most one entry per id;
 * getters go through Find(), which also wants the kind to match and otherwise leaves them to
 * return a default.
 */
#include "platform/render/MaterialPropertyBlock.h"

#include <deque>
#include <string>
#include <unordered_map>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Hashes std::string and std::string_view alike, so a look-up by view builds no string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct NameTable {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::deque<std::string> names;  // by id; a deque keeps views into it valid as it grows
};

NameTable& Names() {
  static NameTable table;
  return table;
}

Vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

// Reads by name come through here too, so asking for an unknown name also adds it to the table.
// Entries are never removed.
int MaterialPropertyBlock::PropertyToId(std::string_view name) {
  NameTable& t = Names();
  if (auto it = t.ids.find(name); it != t.ids.end()) return it->second;
  // The next id is the current length of names, which makes an id double as its index there; both
  // containers must grow together.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

std::string_view MaterialPropertyBlock::IdToName(int id) {
  const NameTable& t = Names();
  if (id < 0 || static_cast<std::size_t>(id) >= t.names.size()) return {};
  return t.names[static_cast<std::size_t>(id)];
}

const MaterialPropertyBlock::Property* MaterialPropertyBlock::Find(int id, Kind kind) const {
  for (int i = 0; i < count_; ++i) {
    if (props_[i].id == id && props_[i].kind == kind) return &props_[i];
  }
  return nullptr;
}

void MaterialPropertyBlock::Put(int id, Kind kind, const Vec4& value) {
  for (int i = 0; i < count_; ++i) {
    if (props_[i].id == id) {
      // One name is one shader property: a new kind replaces the old value.
      props_[i].kind = kind;
      props_[i].value = value;
      return;
    }
  }
  // Only a new id can fail here: a full block still accepts changes to the ids it holds.
  if (count_ == kCapacity) {
    std::string message = "material property block is full; \"";
    message.append(IdToName(id)).append("\" was not set");
    Log::Error(message);
    return;
  }
  props_[count_++] = Property{id, kind, value};
}

void MaterialPropertyBlock::SetColor(int id, const Color& value) { Put(id, Kind::Vector, ToVec(value)); }

Color MaterialPropertyBlock::GetColor(int id) const {
  const Property* p = Find(id, Kind::Vector);
  return p ? Color(p->value.x, p->value.y, p->value.z, p->value.w) : Color::White();
}

bool MaterialPropertyBlock::HasColor(int id) const { return Find(id, Kind::Vector) != nullptr; }

void MaterialPropertyBlock::SetFloat(int id, float value) { Put(id, Kind::Float, Vec4(value, 0, 0, 0)); }

float MaterialPropertyBlock::GetFloat(int id) const {
  const Property* p = Find(id, Kind::Float);
  return p ? p->value.x : 0.0f;
}

bool MaterialPropertyBlock::HasFloat(int id) const { return Find(id, Kind::Float) != nullptr; }

void MaterialPropertyBlock::SetVector(int id, const Vec4& value) { Put(id, Kind::Vector, value); }

Vec4 MaterialPropertyBlock::GetVector(int id) const {
  const Property* p = Find(id, Kind::Vector);
  return p ? p->value : Vec4(0, 0, 0, 0);
}

bool MaterialPropertyBlock::operator==(const MaterialPropertyBlock& o) const {
  if (count_ != o.count_) return false;
  for (int i = 0; i < count_; ++i) {
    // Ids are unique within a block, so with equal counts, finding each of this block's entries in
    // the other proves that neither has extras.
    const Property* q = o.Find(props_[i].id, props_[i].kind);
    if (!q || q->value != props_[i].value) return false;
  }
  return true;
}

}  // namespace platform
