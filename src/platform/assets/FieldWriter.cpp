/*
 * Turns the described fields of a component or data asset into ordered JSON. FieldsToJson and
 * FieldToJson look up the object's TypeInfo, take a field's address and hand it to ValueToJson,
 * which switches on the kind of the value and calls itself for the fields of records and the
 * elements of lists. References become paths by walking up the transform parents. The const_casts
 * are there because the field accessors take a mutable pointer; this code only reads through them.
 */
#include "platform/assets/FieldWriter.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/math/Math.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/FieldKinds.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeInfo.h"

namespace platform {
namespace {

using Json = nlohmann::ordered_json;

// A float as the shortest decimal that reads back as the same float: 0.1f is written 0.1.
Json Number(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // Widening the float directly would give 0.10000000149011612 for 0.1f. Going through the short
  // text gives the double nearest to 0.1, which prints as 0.1.
  return std::stod(std::string(buf, r.ptr));
}

// Euler degrees, rounded so that hand-written angles come back as written.
Json Degrees(float v) {
  // Rounds to three decimals, so 89.99999 becomes 90. Rounding can reach a full turn, as 359.9999
  // does, so the wrap to 0 has to come after it.
  double d = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
  if (d >= 360.0) d -= 360.0;
  if (d == 0.0) d = 0.0;  // no "-0"
  return d;
}

// The scene object a reference lands on.
const SceneObject* ObjectOf(const Referenceable* target) {
  // A null target fails all three casts and ends in nullptr, which RefTo writes as JSON null.
  if (auto* o = dynamic_cast<const SceneObject*>(target)) return o;
  if (auto* t = dynamic_cast<const Transform*>(target)) return &t->GetObject();
  if (auto* c = dynamic_cast<const Component*>(target)) return &c->GetObject();
  return nullptr;
}

// Walks from the object to the top and puts each name in front. With a root given the walk stops
// there and leaves its name out: in Root/Arm/Hand, Hand gives "Arm/Hand" and Root gives ".". If
// the root is never met, the path starts at the top of the hierarchy.
std::string PathOf(const SceneObject& o, const SceneObject* root) {
  std::string path;
  for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
    if (root && &t->GetObject() == root) return path.empty() ? "." : path;
    path = path.empty() ? t->GetObject().Name() : t->GetObject().Name() + "/" + path;
  }
  return path;
}

Json RefTo(const Referenceable* target, const SceneObject* root) {
  const SceneObject* o = ObjectOf(target);
  if (!o) return nullptr;
  return Json{{"ref", PathOf(*o, root)}};
}

// A plain value in its kind's notation. Kinds that hold no more than a float write the shortest
// decimal of the float.
Json PlainToJson(const PlainKind& k, const void* addr) {
  if (k.notation == Notation::Text) return *static_cast<const std::string*>(addr);
  double n[4] = {0, 0, 0, 1};
  k.get(addr, n);
  auto part = [&](std::size_t i) -> Json {
    switch (k.notation) {
      case Notation::Bool:
        return n[i] != 0;
      case Notation::Int:
      case Notation::Integers:
        return static_cast<int>(n[i]);
      case Notation::EulerDegrees:
        return Degrees(static_cast<float>(n[i]));
      default:
        // A limit above FLT_MAX means the kind holds more than a float, so the double is written
        // whole and not cut to float precision.
        return k.limit <= FLT_MAX ? Number(static_cast<float>(n[i])) : Json(n[i]);
    }
  };
  if (k.notation == Notation::Bool || k.notation == Notation::Int || k.notation == Notation::Number) return part(0);
  Json out = Json::array();
  for (std::size_t i = 0; i < k.parts; ++i) out.push_back(part(i));
  return out;
}

}  // namespace

Json FieldWriter::ValueToJson(const ValueType& t, const void* addr, const SceneObject* root) {
  switch (t.kind) {
    case ValueKind::Plain:
      return PlainToJson(*t.plain, addr);
    case ValueKind::Enum: {
      const int v = t.getInt(addr);
      // When several names share a value, the first one listed is written.
      for (const auto& [name, value] : t.enumInfo->values) {
        if (value == v) return name;
      }
      return v;  // a value without a name: the number, so nothing is lost
    }
    case ValueKind::Ref:
      return RefTo(t.getTarget(addr), root);
    case ValueKind::Asset: {
      auto* a = dynamic_cast<const DataAsset*>(t.getTarget(addr));
      return a ? Json{{"asset", a->AssetName()}} : Json(nullptr);
    }
    case ValueKind::Resource: {
      auto* r = dynamic_cast<const Resource*>(t.getTarget(addr));
      return r ? Json{{"resource", r->ResourceName()}} : Json(nullptr);
    }
    case ValueKind::Template: {
      const auto& ref = *static_cast<const TemplateRef*>(addr);
      return ref.prototype ? Json{{"template", ref.name}} : Json(nullptr);
    }
    case ValueKind::Record: {
      Json out = Json::object();
      for (const FieldInfo& f : t.record->fields) {
        out[f.name] = ValueToJson(*f.type, f.address(const_cast<void*>(addr)), root);
      }
      return out;
    }
    case ValueKind::List: {
      Json out = Json::array();
      void* list = const_cast<void*>(addr);
      const std::size_t n = t.size(addr);
      for (std::size_t i = 0; i < n; ++i) out.push_back(ValueToJson(*t.element, t.at(list, i), root));
      return out;
    }
    case ValueKind::Calls: {
      Json out = Json::array();
      for (const CallsBase::Entry& e : static_cast<const CallsBase*>(addr)->Entries()) {
        const Referenceable* target = e.target.Target();
        if (!target || !e.operation) continue;  // a destroyed target is no call any more
        Json entry = Json::object();
        if (auto* a = dynamic_cast<const DataAsset*>(target)) {
          entry["target"] = Json{{"asset", a->AssetName()}};
        } else {
          entry["target"] = RefTo(target, root);
          // Name the component only when the first one with the operation is another.
          if (auto* c = dynamic_cast<const Component*>(target)) {
            // FileLoader takes the first living component that has the operation. This loop finds
            // that one and stops. If it is the target, path and operation are enough; if not, the
            // target's type name goes along to steer the reader past it.
            for (const auto& other : c->GetObject().Components()) {
              if (!other->IsAlive() || !other->Type() || !other->Type()->FindOperation(e.operation->name)) continue;
              if (other.get() != c && c->Type()) entry["component"] = c->Type()->name;
              break;
            }
          }
        }
        entry["operation"] = e.operation->name;
        out.push_back(std::move(entry));
      }
      return out;
    }
  }
  return nullptr;
}

Json FieldWriter::FieldsToJson(const Referenceable& object, const SceneObject* root) {
  const TypeInfo* type = TypeRegistry::Get().TypeOf(object);
  if (!type) return nullptr;
  Json out = Json::object();
  void* self = const_cast<Referenceable*>(&object);
  for (const FieldInfo& f : type->fields) out[f.name] = ValueToJson(*f.type, f.address(self), root);
  return out;
}

Json FieldWriter::FieldToJson(const Referenceable& object, std::string_view field, const SceneObject* root) {
  const TypeInfo* type = TypeRegistry::Get().TypeOf(object);
  const FieldInfo* f = type ? type->FindField(field) : nullptr;
  if (!f) return nullptr;
  return ValueToJson(*f->type, f->address(const_cast<Referenceable*>(&object)), root);
}

}  // namespace platform
