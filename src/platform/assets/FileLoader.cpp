#include "platform/assets/FileLoader.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetResolver.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/assets/ValidationReport.h"
#include "platform/math/Math.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeInfo.h"

namespace platform {
namespace {

using Json = FileLoader::Json;

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// The JSON kind of a value as messages name it.
std::string KindOf(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "int";
    case Json::value_t::number_float:
      return "float";
    case Json::value_t::string:
      return "string";
    case Json::value_t::array:
      return "array";
    case Json::value_t::object:
      return "object";
    default:
      return "value";
  }
}

std::string Got(const Json& j) {
  if (j.is_array()) return ", got array of " + std::to_string(j.size());
  return ", got " + KindOf(j);
}

// The registered type's name of an engine object, else its class name.
std::string TypeNameOf(const Referenceable& o) {
  if (const TypeInfo* t = TypeRegistry::Get().TypeOf(o)) return t->name;
  return ShortTypeName(typeid(o));
}

// An integer that fits int, or an error text.
std::string ReadIntValue(const Json& j, int& out) {
  if (!j.is_number_integer()) return "expected int" + Got(j);
  if (j.is_number_unsigned()) {
    const auto u = j.get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return "value " + std::to_string(u) + " is out of range for int";
    out = static_cast<int>(u);
    return {};
  }
  const auto v = j.get<std::int64_t>();
  if (v < INT_MIN || v > INT_MAX) return "value " + std::to_string(v) + " is out of range for int";
  out = static_cast<int>(v);
  return {};
}

// n numbers in an array (integers only when `integers`), or an error text naming the shape.
std::string ReadNumbers(const Json& j, std::size_t n, bool integers, const std::string& shape, double* out) {
  if (!j.is_array() || j.size() != n) return "expected " + shape + Got(j);
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = j[i];
    if (integers ? !e.is_number_integer() : !e.is_number()) {
      return "expected " + shape + ", got " + KindOf(e) + " at index " + std::to_string(i);
    }
    out[i] = e.get<double>();
  }
  return {};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

const char* kColorShape = "Color [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";

// A colour from an array of 3-4 floats or a hex text; `range` is set when a channel lies outside 0..1.
std::string ReadColor(const Json& j, Color& out, bool& range) {
  range = false;
  if (j.is_string()) {
    const std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return std::string("expected ") + kColorShape + ", got " + Quoted(s);
    float ch[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return std::string("expected ") + kColorShape + ", got " + Quoted(s);
      ch[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return {};
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return std::string("expected ") + kColorShape + Got(j);
  double v[4] = {0, 0, 0, 1};
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) {
      return std::string("expected ") + kColorShape + ", got " + KindOf(j[i]) + " at index " + std::to_string(i);
    }
    v[i] = j[i].get<double>();
    if (v[i] < 0 || v[i] > 1) range = true;
  }
  out = Color(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]), static_cast<float>(v[3]));
  return {};
}

// The single text member of {"<key>": "..."}, or null when j has another shape.
const Json* Tagged(const Json& j, const char* key) {
  if (!j.is_object() || j.size() != 1 || !j.contains(key) || !j[key].is_string()) return nullptr;
  return &j[key];
}

void Join(std::string& path, std::string_view part) {
  if (!path.empty()) path += '/';
  path += part;
}

}  // namespace

FileLoader::FileLoader(std::string display, AssetResolver& resolver)
    : display_(std::move(display)), resolver_(resolver) {}

bool FileLoader::ParseJson(std::string_view text, const std::string& display, Json& out,
                           std::vector<AssetMessage>& messages) {
  try {
    out = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::parse_error& e) {
    // The library counts the offending character as read: step back to it for line and column.
    const std::size_t at = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
    std::size_t line = 1, lineStart = 0;
    for (std::size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        lineStart = i + 1;
      }
    }
    std::string why = e.what();
    if (const std::size_t c = why.find("column "); c != std::string::npos) {
      if (const std::size_t colon = why.find(": ", c); colon != std::string::npos) why = why.substr(colon + 2);
    }
    if (const std::size_t dash = why.find(" - "); why.rfind("syntax error", 0) == 0 && dash != std::string::npos) {
      why = why.substr(dash + 3);
    }
    messages.push_back({true, display + ": syntax error at line " + std::to_string(line) + ", column " +
                                  std::to_string(at - lineStart + 1) + ": " + why});
    return false;
  }
}

bool FileLoader::Parse(std::string_view text) {
  parsed_ = ParseJson(text, display_, doc_, messages_);
  return parsed_;
}

bool FileLoader::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fault("", "cannot be read");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str());
}

void FileLoader::Fault(const std::string& where, const std::string& what, bool error) {
  messages_.push_back({error, display_ + ": " + (where.empty() ? "" : where + ": ") + what});
}

// ---- pass 1 ----

void FileLoader::BuildScene(Scene& scene) {
  mode_ = Mode::Scene;
  if (!parsed_) return;
  if (!doc_.is_object() || !doc_.contains("objects") || !doc_["objects"].is_array()) {
    Fault("", "expected {\"objects\": [...]}");
    return;
  }
  for (const auto& [key, value] : doc_.items()) {
    if (key != "objects") Fault("", "unknown key " + Quoted(key));
  }
  std::size_t i = 0;
  for (const Json& o : doc_["objects"]) BuildObject(scene, o, nullptr, "objects[" + std::to_string(i++) + "]");
}

SceneObject* FileLoader::BuildTemplate(Scene& store) {
  mode_ = Mode::Template;
  if (!parsed_) return nullptr;
  root_ = BuildObject(store, doc_, nullptr, "root");
  return root_;
}

std::unique_ptr<DataAsset> FileLoader::BuildDataAsset(std::string_view name) {
  mode_ = Mode::DataAsset;
  if (!parsed_) return nullptr;
  if (!doc_.is_object() || !doc_.contains("type") || !doc_["type"].is_string()) {
    Fault("", "expected {\"type\": \"AssetType\", \"fields\": {...}}");
    return nullptr;
  }
  for (const auto& [key, value] : doc_.items()) {
    if (key != "type" && key != "fields") Fault("", "unknown key " + Quoted(key));
  }
  const std::string typeName = doc_["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    Fault("", "unknown data asset type " + Quoted(typeName));
    return nullptr;
  }
  if (type->category != TypeCategory::DataAsset || !type->create) {
    Fault("", Quoted(typeName) + " is not a data asset type");
    return nullptr;
  }
  std::unique_ptr<Referenceable> made = type->create();
  auto* asset = dynamic_cast<DataAsset*>(made.get());
  if (!asset) {
    Fault("", Quoted(typeName) + " is not a data asset type");
    return nullptr;
  }
  made.release();
  std::unique_ptr<DataAsset> owned(asset);
  owned->SetAssetName(name);
  const Json* fields = doc_.contains("fields") ? &doc_["fields"] : nullptr;
  pending_.push_back({owned.get(), type, fields, type->name});
  return owned;
}

SceneObject* FileLoader::BuildObject(Scene& scene, const Json& j, SceneObject* parent, const std::string& slot) {
  const std::string parentDisplay = parent ? displayOf_[parent] : std::string();
  const std::string parentKey = parent ? keyOf_[parent] : std::string();
  std::string slotWhere = parentDisplay;
  Join(slotWhere, slot);
  if (!j.is_object()) {
    Fault(slotWhere, "expected an object" + Got(j));
    return nullptr;
  }
  std::string name;
  if (!j.contains("name")) {
    Fault(slotWhere, "missing \"name\"");
  } else if (!j["name"].is_string()) {
    Fault(slotWhere, "\"name\": expected string" + Got(j["name"]));
  } else {
    name = j["name"].get<std::string>();
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
      Fault(slotWhere, "\"name\": " + Quoted(name) + " cannot name an object (empty, \".\", \"..\" or with '/')");
      name.clear();
    }
  }
  const bool named = !name.empty();
  SceneObject* o = scene.CreateObject(named ? name : slot, parent ? &parent->GetTransform() : nullptr);
  std::string display = parentDisplay, key = parentKey;
  Join(display, named ? name : slot);
  if (mode_ == Mode::Template && !parent) {
    key.clear();  // references inside a template are relative to its root
  } else {
    Join(key, named ? name : slot);
  }
  displayOf_[o] = display;
  keyOf_[o] = key;
  if (named) byPath_[key].push_back(o);

  Transform& t = o->GetTransform();
  const Json* components = nullptr;
  const Json* children = nullptr;
  for (const auto& [k, v] : j.items()) {
    const std::string keyName = Quoted(k) + ": ";
    if (k == "name") {
    } else if (k == "tag") {
      if (v.is_string()) {
        o->SetTag(v.get<std::string>());
      } else {
        Fault(display, keyName + "expected string" + Got(v));
      }
    } else if (k == "layer") {
      int layer = 0;
      if (std::string e = ReadIntValue(v, layer); !e.empty()) {
        Fault(display, keyName + e);
      } else if (layer < 0 || layer > 31) {
        Fault(display, keyName + std::to_string(layer) + " is outside 0..31");
      } else {
        o->SetLayer(layer);
      }
    } else if (k == "active") {
      if (v.is_boolean()) {
        o->SetActive(v.get<bool>());
      } else {
        Fault(display, keyName + "expected bool" + Got(v));
      }
    } else if (k == "position" || k == "rotation" || k == "scale") {
      double n[3];
      const std::string shape = k == "rotation" ? "Euler degrees [x, y, z]" : "Vec3 [x, y, z]";
      if (std::string e = ReadNumbers(v, 3, false, shape, n); !e.empty()) {
        Fault(display, keyName + e);
        continue;
      }
      const Vec3 v3(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
      if (k == "position") t.SetLocalPosition(v3);
      if (k == "rotation") t.SetLocalRotation(math::Euler(v3));
      if (k == "scale") t.SetLocalScale(v3);
    } else if (k == "components") {
      if (v.is_array()) {
        components = &v;
      } else {
        Fault(display, keyName + "expected array" + Got(v));
      }
    } else if (k == "children") {
      if (v.is_array()) {
        children = &v;
      } else {
        Fault(display, keyName + "expected array" + Got(v));
      }
    } else {
      Fault(display, "unknown key " + Quoted(k));
    }
  }
  if (components) {
    std::size_t i = 0;
    for (const Json& c : *components) BuildComponent(*o, c, display, i++);
  }
  if (children) {
    std::size_t i = 0;
    for (const Json& c : *children) BuildObject(scene, c, o, "children[" + std::to_string(i++) + "]");
  }
  return o;
}

void FileLoader::BuildComponent(SceneObject& object, const Json& j, const std::string& objectWhere, std::size_t index) {
  const std::string slot = "components[" + std::to_string(index) + "]";
  if (!j.is_object()) {
    Fault(objectWhere, slot + ": expected an object" + Got(j));
    return;
  }
  if (!j.contains("type") || !j["type"].is_string()) {
    Fault(objectWhere, slot + ": missing \"type\"");
    return;
  }
  const std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    Fault(objectWhere, "unknown component type " + Quoted(typeName));
    return;
  }
  if (type->category != TypeCategory::Component) {
    Fault(objectWhere, Quoted(typeName) + " is not a component type");
    return;
  }
  if (!type->create) {
    Fault(objectWhere, "component type " + Quoted(typeName) + " cannot be made (it is abstract)");
    return;
  }
  const std::string where = objectWhere + " \u203a " + type->name;
  bool enabled = true;
  const Json* fields = nullptr;
  for (const auto& [k, v] : j.items()) {
    if (k == "type") {
    } else if (k == "enabled") {
      if (v.is_boolean()) {
        enabled = v.get<bool>();
      } else {
        Fault(where, "\"enabled\": expected bool" + Got(v));
      }
    } else if (k == "fields") {
      if (v.is_object()) {
        fields = &v;
      } else {
        Fault(where, "\"fields\": expected an object" + Got(v));
      }
    } else {
      Fault(where, "unknown key " + Quoted(k));
    }
  }
  std::unique_ptr<Referenceable> made = type->create();
  auto* component = dynamic_cast<Component*>(made.get());
  if (!component) {
    Fault(objectWhere, Quoted(typeName) + " is not a component type");
    return;
  }
  made.release();
  component->SetType_(type);
  component->SetEnabledRaw_(enabled);
  object.AttachComponent(std::unique_ptr<Component>(component));
  pending_.push_back({component, type, fields, where});
}

// ---- pass 2 ----

void FileLoader::Finish() {
  for (const Pending& p : pending_) ReadFields(p);
  for (const Pending& p : pending_) RunChecks(p);
  pending_.clear();
}

void FileLoader::ReadFields(const Pending& p) {
  if (!p.fields) return;
  if (!p.fields->is_object()) {
    Fault(p.where, "\"fields\": expected an object" + Got(*p.fields));
    return;
  }
  for (const auto& [name, value] : p.fields->items()) {
    const FieldInfo* f = p.type->FindField(name);
    if (!f) {
      Fault(p.where, "unknown field " + Quoted(name));
      continue;
    }
    ReadValue(*f->type, f->address(p.target), value, name, p.where);
  }
}

void FileLoader::RunChecks(const Pending& p) {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = p.type; t; t = t->base) {
    if (t->validate) chain.push_back(t);
  }
  ValidationReport report;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) (*it)->validate(*p.target, report);
  for (const ValidationReport::Entry& e : report.Entries()) {
    Fault(p.where, (e.field.empty() ? std::string() : "field " + Quoted(e.field) + ": ") + e.text,
          e.severity == ValidationReport::Severity::Error);
  }
}

void FileLoader::ReadValue(const ValueType& t, void* addr, const Json& j, const std::string& field,
                           const std::string& where) {
  auto fault = [&](const std::string& what, bool error = true) {
    Fault(where, "field " + Quoted(field) + ": " + what, error);
  };
  auto expected = [&](const std::string& shape) { fault("expected " + shape + Got(j)); };
  switch (t.kind) {
    case ValueKind::Bool:
      if (!j.is_boolean()) return expected("bool");
      *static_cast<bool*>(addr) = j.get<bool>();
      return;
    case ValueKind::Int: {
      int v = 0;
      if (std::string e = ReadIntValue(j, v); !e.empty()) return fault(e);
      *static_cast<int*>(addr) = v;
      return;
    }
    case ValueKind::Float:
      if (!j.is_number()) return expected("float");
      *static_cast<float*>(addr) = j.get<float>();
      return;
    case ValueKind::Double:
      if (!j.is_number()) return expected("double");
      *static_cast<double*>(addr) = j.get<double>();
      return;
    case ValueKind::String:
      if (!j.is_string()) return expected("string");
      *static_cast<std::string*>(addr) = j.get<std::string>();
      return;
    case ValueKind::Vec2:
    case ValueKind::Vec3:
    case ValueKind::Vec4:
    case ValueKind::Vec2i:
    case ValueKind::Vec3i:
    case ValueKind::Quat: {
      static const char* shapes[] = {"Vec2 [x, y]",  "Vec3 [x, y, z]",  "Vec4 [x, y, z, w]",
                                     "Vec2i [x, y]", "Vec3i [x, y, z]", "rotation in Euler degrees [x, y, z]"};
      const ValueKind order[] = {ValueKind::Vec2,  ValueKind::Vec3,  ValueKind::Vec4,
                                 ValueKind::Vec2i, ValueKind::Vec3i, ValueKind::Quat};
      const std::size_t sizes[] = {2, 3, 4, 2, 3, 3};
      std::size_t k = 0;
      while (order[k] != t.kind) ++k;
      const bool integers = t.kind == ValueKind::Vec2i || t.kind == ValueKind::Vec3i;
      double n[4];
      if (std::string e = ReadNumbers(j, sizes[k], integers, shapes[k], n); !e.empty()) return fault(e);
      if (integers) {
        for (std::size_t i = 0; i < sizes[k]; ++i) {
          if (n[i] < INT_MIN || n[i] > INT_MAX)
            return fault("value at index " + std::to_string(i) + " is out of range for int");
        }
      }
      auto f = [&](int i) { return static_cast<float>(n[i]); };
      auto in = [&](int i) { return static_cast<int>(n[i]); };
      switch (t.kind) {
        case ValueKind::Vec2:
          *static_cast<Vec2*>(addr) = Vec2(f(0), f(1));
          break;
        case ValueKind::Vec3:
          *static_cast<Vec3*>(addr) = Vec3(f(0), f(1), f(2));
          break;
        case ValueKind::Vec4:
          *static_cast<Vec4*>(addr) = Vec4(f(0), f(1), f(2), f(3));
          break;
        case ValueKind::Vec2i:
          *static_cast<Vec2i*>(addr) = Vec2i(in(0), in(1));
          break;
        case ValueKind::Vec3i:
          *static_cast<Vec3i*>(addr) = Vec3i(in(0), in(1), in(2));
          break;
        default:
          *static_cast<Quat*>(addr) = math::Euler(Vec3(f(0), f(1), f(2)));
          break;
      }
      return;
    }
    case ValueKind::Color: {
      Color c;
      bool range = false;
      if (std::string e = ReadColor(j, c, range); !e.empty()) return fault(e);
      if (range) fault("colour channel outside 0..1", false);
      *static_cast<Color*>(addr) = c;
      return;
    }
    case ValueKind::Enum: {
      std::string names;
      for (const auto& [n, v] : t.enumInfo->values) names += (names.empty() ? "" : ", ") + n;
      if (!j.is_string()) return fault("expected one of " + names + Got(j));
      const std::string s = j.get<std::string>();
      for (const auto& [n, v] : t.enumInfo->values) {
        if (n == s) {
          t.setInt(addr, v);
          return;
        }
      }
      return fault(Quoted(s) + " is not a " + t.name + " (" + names + ")");
    }
    case ValueKind::Ref: {
      if (j.is_null()) {
        t.setTarget(addr, nullptr);
        return;
      }
      const Json* path = Tagged(j, "ref");
      if (!path) return expected("{\"ref\": \"Path/To/Object\"} or null");
      if (mode_ == Mode::DataAsset) return fault("a data asset cannot refer to scene objects");
      const std::string p = path->get<std::string>();
      SceneObject* o = ResolvePath(p, field, where);
      if (!o) return;
      Referenceable* target = t.pick(*o);
      if (!target) return fault(Quoted(p) + " has no " + t.targetName);
      if (!t.setTarget(addr, target)) return fault(Quoted(p) + " has no " + t.targetName);
      return;
    }
    case ValueKind::Asset: {
      if (j.is_null()) {
        t.setTarget(addr, nullptr);
        return;
      }
      const Json* name = Tagged(j, "asset");
      if (!name) return expected("{\"asset\": \"Name\"} or null");
      std::string error;
      DataAsset* asset = resolver_.FindDataAsset(name->get<std::string>(), error);
      if (!asset) return fault(error);
      if (!t.setTarget(addr, asset)) {
        return fault("data asset " + Quoted(name->get<std::string>()) + " is of type " + TypeNameOf(*asset) +
                     ", expected " + t.targetName);
      }
      return;
    }
    case ValueKind::Resource: {
      if (j.is_null()) {
        t.setTarget(addr, nullptr);
        return;
      }
      const Json* name = j.is_string() ? &j : Tagged(j, "resource");
      if (!name) return expected("{\"resource\": \"name\"}, \"name\" or null");
      std::string error;
      Resource* r = ResourceLoaders::Get().Load(t.targetName, name->get<std::string>(), error);
      if (!r) return fault(error);
      if (!t.setTarget(addr, r)) {
        return fault("resource " + Quoted(name->get<std::string>()) + " is of type " + TypeNameOf(*r) + ", expected " +
                     t.targetName);
      }
      return;
    }
    case ValueKind::Template: {
      auto* ref = static_cast<TemplateRef*>(addr);
      if (j.is_null()) {
        *ref = TemplateRef{};
        return;
      }
      const Json* name = Tagged(j, "template");
      if (!name) return expected("{\"template\": \"name\"} or null");
      std::string error;
      SceneObject* proto = resolver_.FindTemplate(name->get<std::string>(), error);
      if (!proto) return fault(error);
      ref->prototype = proto;
      ref->name = name->get<std::string>();
      return;
    }
    case ValueKind::Record: {
      if (!j.is_object()) return expected("an object of " + t.name + " fields");
      for (const auto& [name, value] : j.items()) {
        const FieldInfo* f = t.record->FindField(name);
        if (!f) {
          Fault(where, "unknown field " + Quoted(field + "." + name));
          continue;
        }
        ReadValue(*f->type, f->address(addr), value, field + "." + name, where);
      }
      return;
    }
    case ValueKind::List: {
      if (!j.is_array()) return expected("array of " + t.element->name);
      t.resize(addr, j.size());
      for (std::size_t i = 0; i < j.size(); ++i) {
        ReadValue(*t.element, t.at(addr, i), j[i], field + "[" + std::to_string(i) + "]", where);
      }
      return;
    }
    case ValueKind::Calls:
      return ReadCalls(t, addr, j, field, where);
  }
}

void FileLoader::ReadCalls(const ValueType& t, void* addr, const Json& j, const std::string& field,
                           const std::string& where) {
  auto* calls = static_cast<CallsBase*>(addr);
  calls->Clear();
  if (!j.is_array()) {
    Fault(where, "field " + Quoted(field) + ": expected [{\"target\": ..., \"operation\": \"Name\"}, ...]" + Got(j));
    return;
  }
  for (std::size_t i = 0; i < j.size(); ++i) {
    const std::string at = field + "[" + std::to_string(i) + "]";
    const Json& e = j[i];
    bool shaped = e.is_object() && e.contains("target") && e.contains("operation") && e["operation"].is_string();
    if (shaped) {
      for (const auto& [k, v] : e.items()) {
        if (k != "target" && k != "operation" && k != "component") shaped = false;
      }
    }
    if (!shaped) {
      Fault(where, "field " + Quoted(at) +
                       ": expected {\"target\": {\"ref\": ...} or {\"asset\": ...}, \"operation\": \"Name\"}" + Got(e));
      continue;
    }
    const std::string op = e["operation"].get<std::string>();
    if (Referenceable* target = ReadCallTarget(e["target"], op, t, e, at, where)) {
      const TypeInfo* type = TypeRegistry::Get().TypeOf(*target);
      calls->Add(target, type ? type->FindOperation(op) : nullptr);
    }
  }
}

Referenceable* FileLoader::ReadCallTarget(const Json& target, std::string_view operation, const ValueType& t,
                                          const Json& entry, const std::string& field, const std::string& where) {
  auto fault = [&](const std::string& what) {
    Fault(where, "field " + Quoted(field) + ": " + what);
    return nullptr;
  };
  const std::string op(operation);
  // The operation must exist on the target's type and take what this list passes.
  auto check = [&](const TypeInfo* type, const std::string& on) -> bool {
    const OperationInfo* info = type ? type->FindOperation(op) : nullptr;
    if (!info) {
      fault(on + " has no operation " + Quoted(op));
      return false;
    }
    if (info->signature != t.signature) {
      fault("operation " + Quoted(op) + " of " + type->name + " takes " + info->signatureText +
            ", which does not fit this list");
      return false;
    }
    return true;
  };
  if (const Json* name = Tagged(target, "asset")) {
    if (entry.contains("component")) return fault("\"component\" names a component of a scene object, not of an asset");
    std::string error;
    DataAsset* asset = resolver_.FindDataAsset(name->get<std::string>(), error);
    if (!asset) return fault(error);
    const TypeInfo* type = TypeRegistry::Get().TypeOf(*asset);
    return check(type, "data asset " + Quoted(name->get<std::string>())) ? asset : nullptr;
  }
  const Json* path = Tagged(target, "ref");
  if (!path) return fault("\"target\": expected {\"ref\": \"Path/To/Object\"} or {\"asset\": \"Name\"}" + Got(target));
  if (mode_ == Mode::DataAsset) return fault("a data asset cannot refer to scene objects");
  const std::string p = path->get<std::string>();
  SceneObject* o = ResolvePath(p, field, where);
  if (!o) return nullptr;
  if (entry.contains("component")) {
    // An explicit component: for objects with several components that share an operation's name.
    if (!entry["component"].is_string()) return fault("\"component\": expected string" + Got(entry["component"]));
    const std::string wanted = entry["component"].get<std::string>();
    for (const auto& c : o->Components()) {
      if (c->IsAlive() && c->Type() && c->Type()->name == wanted) {
        return check(c->Type(), wanted + " on " + Quoted(p)) ? c.get() : nullptr;
      }
    }
    return fault(Quoted(p) + " has no " + wanted);
  }
  for (const auto& c : o->Components()) {
    if (c->IsAlive() && c->Type() && c->Type()->FindOperation(op)) {
      return check(c->Type(), c->Type()->name + " on " + Quoted(p)) ? c.get() : nullptr;
    }
  }
  return fault("no operation " + Quoted(op) + " on " + Quoted(p));
}

SceneObject* FileLoader::ResolvePath(const std::string& path, const std::string& field, const std::string& where) {
  if (mode_ == Mode::Template && (path.empty() || path == ".")) return root_;
  auto it = byPath_.find(path);
  if (it == byPath_.end()) {
    Fault(where, "field " + Quoted(field) + ": no object " + Quoted(path));
    return nullptr;
  }
  if (it->second.size() > 1) {
    Fault(where,
          "field " + Quoted(field) + ": " + Quoted(path) + " names " + std::to_string(it->second.size()) +
              " objects; the first is used",
          false);
  }
  return it->second.front();
}

}  // namespace platform
