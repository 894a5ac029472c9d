/*
 * Builds a scene, a template or a data asset from a JSON file in two passes. Parse or ReadFile
 * comes first; then a Build method makes the objects and components and queues each typed target
 * with its unread "fields" in pending_. Finish reads those fields once the objects a reference may
 * name exist, and runs the types' checks last. Problems are gathered in messages_, so one run can
 * report many faults. The queue holds raw pointers to the built objects and into the parsed
 * document, so both must stay alive until Finish is done.
 */
#include "platform/assets/FileLoader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>

#include "platform/assets/AssetResolver.h"
#include "platform/assets/FieldLimits.h"
#include "platform/assets/ResourceLoaders.h"
#include "platform/assets/ValidationReport.h"
#include "platform/log/Quoted.h"
#include "platform/math/Math.h"
#include "platform/scene/CachedCast.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/FieldKinds.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/TypeInfo.h"

namespace platform {
namespace {

using Json = FileLoader::Json;
using json::Got;
using json::KindOf;

// The registered type's name of an engine object, else its class name.
std::string TypeNameOf(const Referenceable& o) {
  if (const TypeInfo* t = TypeRegistry::Get().TypeOf(o)) return t->name;
  return ShortTypeName(typeid(o));
}

// An integer that fits int, or an error text.
std::string ReadIntValue(const Json& j, int& out) {
  // The result is empty on success, and out is written only then. Whole numbers beyond int64 are
  // read as uint64 so that the message can quote them; 3000000000 fits int64 and is stopped by the
  // later range test.
  if (!json::IsInteger(j)) return "expected int" + Got(j);
  if (!j.IsInt64()) return "value " + std::to_string(j.GetUint64()) + " is out of range for int";
  const std::int64_t v = j.GetInt64();
  if (v < INT_MIN || v > INT_MAX) return "value " + std::to_string(v) + " is out of range for int";
  out = static_cast<int>(v);
  return {};
}

// A plain kind's notation in messages: "Vec3 [x, y, z]", "rotation in Euler degrees [x, y, z]".
std::string ShapeOf(const PlainKind& k) {
  if (k.notation == Notation::EulerDegrees) return std::string(k.name) + " in Euler degrees [x, y, z]";
  static const char* axes[] = {"x", "y", "z", "w"};
  std::string s = std::string(k.name) + " [";
  // The axis letters are taken by part index, so a kind shown here may have at most four parts.
  for (std::size_t i = 0; i < k.parts; ++i) s += std::string(i ? ", " : "") + axes[i];
  return s + "]";
}

// Numbers of an array, each within what one part of the kind holds; or an error text.
std::string ReadParts(const PlainKind& k, const Json& j, std::size_t n, double* out) {
  // Parts before a bad one are already in out when an error comes back, so callers must not use
  // out unless the result is empty.
  const bool integers = k.notation == Notation::Integers;
  for (std::size_t i = 0; i < n; ++i) {
    const Json& e = j[static_cast<Json::SizeType>(i)];
    if (integers ? !json::IsInteger(e) : !e.IsNumber()) {
      return "expected " + ShapeOf(k) + ", got " + KindOf(e) + " at index " + std::to_string(i);
    }
    out[i] = e.GetDouble();
    // The negated comparison also refuses NaN. Integers reach one further below zero than above:
    // with a limit of 2147483647, the second half lets -2147483648 through.
    if (!(std::fabs(out[i]) <= k.limit) && !(integers && out[i] == -k.limit - 1)) {
      return "value at index " + std::to_string(i) + " is out of range for " + (integers ? "int" : "float");
    }
  }
  return {};
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A colour from an array of 3-4 numbers or a hex text; `range` is set when a channel lies outside 0..1.
std::string ReadColor(const PlainKind& k, const Json& j, double* out, bool& range) {
  range = false;
  const std::string shape = "expected Color [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
  if (j.IsString()) {
    const std::string_view s = json::Text(j);
    // Seven characters are the # and three channels, nine add the alpha. The size is tested first,
    // so s[0] is not read from an empty text.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return shape + ", got " + Quoted(s);
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
      const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return shape + ", got " + Quoted(s);
      // Two hex digits make one channel: #336699 gives 51, 102 and 153, so 0.2, 0.4 and 0.6.
      // Without an alpha pair out[3] keeps what the caller put there, which is 1 in ReadPlain.
      out[c] = (hi * 16 + lo) / 255.0;
    }
    return {};
  }
  if (!j.IsArray() || (j.Size() != 3 && j.Size() != 4)) return shape + Got(j);
  if (std::string e = ReadParts(k, j, j.Size(), out); !e.empty()) {
    // ReadParts describes the shape with x, y, z, w. For a colour that head is replaced by the
    // colour shape and only the tail from ", got" is kept. Range errors pass through unchanged.
    return e.rfind("expected", 0) == 0 ? shape + e.substr(e.find(", got")) : e;
  }
  // Looks at all four channels even for [r, g, b], so the caller must have set out[3] beforehand.
  for (std::size_t i = 0; i < 4; ++i) range = range || out[i] < 0 || out[i] > 1;
  return {};
}

// The single text member of {"<key>": "..."}, or null when j has another shape.
const Json* Tagged(const Json& j, const char* key) {
  // Exactly one member is required: {"ref": "A", "x": 1} counts as another shape, and the callers
  // report it.
  if (!j.IsObject() || j.MemberCount() != 1) return nullptr;
  const Json* v = json::Find(j, key);
  return v && v->IsString() ? v : nullptr;
}

// Of an object's name: FNV-1a, written out (names are short, and the library's hash costs more to call
// than to run). The table of (parent, name) mixes it with the parent.
std::size_t NameHash(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;
  // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

void Join(std::string& path, std::string_view part) {
  if (!path.empty()) path += '/';
  path += part;
}

// The loop over an object's members in file order: (name, value).
template <class F>
void ForEachMember(const Json& object, F&& f) {
  for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) f(json::Text(it->name), it->value);
}

}  // namespace

FileLoader::FileLoader(std::string display, AssetResolver& resolver)
    : display_(std::move(display)), resolver_(resolver) {}

bool FileLoader::Parse(std::string_view text) {
  // A scene object takes a few hundred bytes of its file, a component about a hundred: room up front.
  children_.reserve(text.size() / 256);
  // The estimates only save regrowing: 65536 bytes of text make room for 256 objects and 1024
  // queued targets.
  pending_.reserve(text.size() / 64);
  // The result is kept because the Build methods return early without it. The queue then stays
  // empty and Finish has nothing to do.
  parsed_ = doc_.Parse(text, display_, messages_);
  return parsed_;
}

bool FileLoader::ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Fault("", "cannot be read");
    return false;
  }
  std::string text;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 when the stream cannot seek, and an empty file gives 0. Both go to the other
  // branch, which needs no size.
  if (size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.read(text.data(), size);
    // Cut to what was really read, in case the file got shorter after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
  } else {
    std::stringstream all;  // not a plain file (a pipe): read to its end
    all << in.rdbuf();
    text = all.str();
  }
  return Parse(text);
}

void FileLoader::Fault(const std::string& where, const std::string& what, bool error) {
  messages_.push_back({error, display_ + ": " + (where.empty() ? "" : where + ": ") + what});
  // Warnings are not counted. ReadFields compares errors_ before and after a field to learn
  // whether its value was refused.
  if (error) ++errors_;
}

void FileLoader::Fault(const Where& where, const std::string& what, bool error) { Fault(where.Text(), what, error); }

// Puts the parent's text first, then its own part. An empty own marks a list element, shown by its
// index: field "waves", element 2, member "count" gives waves[2].count. The parents are FieldName
// values on the stacks of the calling readers, so the text must be made while those calls are
// still running.
std::string FileLoader::FieldName::Text() const {
  if (!parent) return std::string(own);
  return parent->Text() + (own.empty() ? "[" + std::to_string(index) + "]" : "." + std::string(own));
}

const std::string& FileLoader::Where::Text() const {
  // Made at the first fault and kept, so further faults with the same Where do not walk up the
  // hierarchy again.
  if (text.empty()) text = WhereOf(pending);
  return text;
}

// ---- pass 1 ----

void FileLoader::BuildScene(Scene& scene) {
  mode_ = Mode::Scene;
  if (!parsed_) return;
  const Json& doc = doc_.Root();
  const Json* objects = doc.IsObject() ? json::Find(doc, "objects") : nullptr;
  if (!objects || !objects->IsArray()) {
    Fault("", "expected {\"objects\": [...]}");
    return;
  }
  // An unknown key is reported but does not stop the build.
  ForEachMember(doc, [&](std::string_view key, const Json&) {
    if (key != "objects") Fault("", "unknown key " + Quoted(key));
  });
  std::size_t i = 0;
  for (const Json& o : objects->GetArray()) BuildObject(scene, o, nullptr, "objects", i++);
}

SceneObject* FileLoader::BuildTemplate(Scene& store) {
  mode_ = Mode::Template;
  if (!parsed_) return nullptr;
  // kNoIndex makes the slot read plain "root" in messages. root_ is where ResolvePath starts for
  // paths inside the template.
  root_ = BuildObject(store, doc_.Root(), nullptr, "root", kNoIndex);
  return root_;
}

// The asset's name comes from the caller, not from the file. The file's values are not in the
// asset yet when this returns; Finish puts them there, so the caller must keep the asset alive
// until then.
std::unique_ptr<DataAsset> FileLoader::BuildDataAsset(std::string_view name) {
  mode_ = Mode::DataAsset;
  if (!parsed_) return nullptr;
  const Json& doc = doc_.Root();
  const Json* typeValue = doc.IsObject() ? json::Find(doc, "type") : nullptr;
  if (!typeValue || !typeValue->IsString()) {
    Fault("", "expected {\"type\": \"AssetType\", \"fields\": {...}}");
    return nullptr;
  }
  ForEachMember(doc, [&](std::string_view key, const Json&) {
    if (key != "type" && key != "fields") Fault("", "unknown key " + Quoted(key));
  });
  const std::string typeName = json::String(*typeValue);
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
  // made stays the owner until the cast has worked, so an object of the wrong type is still
  // deleted on return.
  auto* asset = dynamic_cast<DataAsset*>(made.get());
  if (!asset) {
    Fault("", Quoted(typeName) + " is not a data asset type");
    return nullptr;
  }
  made.release();
  std::unique_ptr<DataAsset> owned(asset);
  owned->SetAssetName(name);
  // An asset belongs to no scene object, so the last member is null and WhereOf shows the type
  // name alone. The "fields" value may be absent or of a wrong kind here; ReadFields handles both.
  pending_.push_back({owned.get(), type, json::Find(doc, "fields"), nullptr});
  return owned;
}

// A null object gives an empty text, as for the parent of a top-level object; Join then adds no
// slash in front of the slot.
std::string FileLoader::DisplayOf(const SceneObject* o) {
  std::string path;
  for (const Transform* t = o ? &o->GetTransform() : nullptr; t; t = t->Parent()) {
    path = path.empty() ? t->GetObject().Name() : t->GetObject().Name() + "/" + path;
  }
  return path;
}

std::string FileLoader::WhereOf(const Pending& p) {
  return p.object ? DisplayOf(p.object) + " \u203a " + p.type->name : p.type->name;
}

// Makes one object and, by recursion, those below it. A bad name or key is reported but the object
// is still made, so faults further down show up in the same run. Only a value that is not a JSON
// object gives nullptr and skips what lies below it.
SceneObject* FileLoader::BuildObject(Scene& scene, const Json& j, SceneObject* parent, std::string_view list,
                                     std::size_t index) {
  // Where messages point: made only for a fault, so a clean file builds no paths.
  auto slot = [&] {
    return index == kNoIndex ? std::string(list) : std::string(list) + "[" + std::to_string(index) + "]";
  };
  auto slotWhere = [&] {
    std::string w = DisplayOf(parent);
    Join(w, slot());
    return w;
  };
  if (!j.IsObject()) {
    Fault(slotWhere(), "expected an object" + Got(j));
    return nullptr;
  }
  std::string_view name;
  if (const Json* n = json::Find(j, "name"); !n) {
    Fault(slotWhere(), "missing \"name\"");
  } else if (!n->IsString()) {
    Fault(slotWhere(), "\"name\": expected string" + Got(*n));
  } else {
    name = json::Text(*n);
    // ResolvePath splits at '/' and takes "." for a template's root, so a path could not reach an
    // object with such a name.
    if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
      Fault(slotWhere(), "\"name\": " + Quoted(name) + " cannot name an object (empty, \".\", \"..\" or with '/')");
      name = {};
    }
  }
  const bool named = !name.empty();
  // A nameless object is called after its slot, such as children[2], so that later messages can
  // still point to it. The temporary string behind the view lives until CreateObject has returned.
  SceneObject* o =
      scene.CreateObject(named ? name : std::string_view(slot()), parent ? &parent->GetTransform() : nullptr);
  // References find objects by their parent and name; inside a template, paths start below its root.
  if (named && !(mode_ == Mode::Template && !parent)) {
    // Siblings are entered in file order, which is what lets the first of two equal names win
    // later. A nameless object stays out, because its made-up name must not become a target.
    children_.push_back({parent, NameHash(o->Name()), o->Name(), o});
  }

  // Both arrays are only noted while the keys are read and built afterwards. So components come
  // before children whatever the order in the file, and tag, layer and placement have been read by
  // then.
  const Json* components = nullptr;
  const Json* children = nullptr;
  auto fault = [&](std::string_view k, const std::string& what) { Fault(DisplayOf(o), Quoted(k) + ": " + what); };
  ForEachMember(j, [&](std::string_view k, const Json& v) {
    // The name was handled above; the empty branch keeps it from being reported as an unknown key.
    if (k == "name") {
    } else if (k == "tag") {
      if (v.IsString()) {
        o->SetTag(json::String(v));
      } else {
        fault(k, "expected string" + Got(v));
      }
    } else if (k == "layer") {
      int layer = 0;
      if (std::string e = ReadIntValue(v, layer); !e.empty()) {
        fault(k, e);
      } else if (layer < 0 || layer > 31) {
        fault(k, std::to_string(layer) + " is outside 0..31");
      } else {
        o->SetLayer(layer);
      }
    } else if (k == "active") {
      if (v.IsBool()) {
        o->SetActive(v.GetBool());
      } else {
        fault(k, "expected bool" + Got(v));
      }
    } else if (k == "position" || k == "rotation" || k == "scale") {
      ReadPlacement(*o, k, v);
    } else if (k == "components") {
      if (v.IsArray()) {
        components = &v;
      } else {
        fault(k, "expected array" + Got(v));
      }
    } else if (k == "children") {
      if (v.IsArray()) {
        children = &v;
      } else {
        fault(k, "expected array" + Got(v));
      }
    } else {
      Fault(DisplayOf(o), "unknown key " + Quoted(k));
    }
  });
  if (components) o->ReserveComponents(components->Size());
  if (children) o->GetTransform().ReserveChildren(children->Size());
  if (components) {
    std::size_t i = 0;
    for (const Json& c : components->GetArray()) BuildComponent(*o, c, i++);
  }
  if (children) {
    std::size_t i = 0;
    // The result can be ignored: a child that could not be made has already been reported.
    for (const Json& c : children->GetArray()) BuildObject(scene, c, o, "children", i++);
  }
  return o;
}

// Placement is read in pass 1 because it refers to no other object. The three numbers are checked
// together before one is applied, so a fault leaves that part of the transform as it was.
void FileLoader::ReadPlacement(SceneObject& o, std::string_view k, const Json& v) {
  double n[3];
  // The kind supplies only the number limit and the wording of messages. The size is fixed at
  // three for all keys, since a rotation is written in Euler degrees too.
  const PlainKind& kind = k == "rotation" ? *PlainKindOf<Quat>() : *PlainKindOf<Vec3>();
  std::string e = v.IsArray() && v.Size() == 3 ? ReadParts(kind, v, 3, n) : "expected " + ShapeOf(kind) + Got(v);
  // n is not initialised when the value had the wrong shape, so the extent may be checked only
  // while e is empty.
  if (e.empty()) e = FieldLimits::CheckExtent(n, 3);
  if (!e.empty()) return Fault(DisplayOf(&o), Quoted(k) + ": " + e);
  const Vec3 v3(static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]));
  Transform& t = o.GetTransform();
  if (k == "position") t.SetLocalPosition(v3);
  if (k == "rotation") t.SetLocalRotation(math::Euler(v3));
  if (k == "scale") t.SetLocalScale(v3);
}

// A value of the wrong shape or an unusable type drops the component. A bad "enabled", a bad
// "fields" or an unknown key is only reported, and the component is still made.
void FileLoader::BuildComponent(SceneObject& object, const Json& j, std::size_t index) {
  auto objectWhere = [&] { return DisplayOf(&object); };
  auto slot = [&] { return "components[" + std::to_string(index) + "]"; };
  if (!j.IsObject()) {
    Fault(objectWhere(), slot() + ": expected an object" + Got(j));
    return;
  }
  const Json* typeValue = json::Find(j, "type");
  if (!typeValue || !typeValue->IsString()) {
    Fault(objectWhere(), slot() + ": missing \"type\"");
    return;
  }
  const std::string_view typeName = json::Text(*typeValue);
  const TypeInfo* type = TypeRegistry::Get().Find(typeName);
  if (!type) {
    Fault(objectWhere(), "unknown component type " + Quoted(typeName));
    return;
  }
  if (type->category != TypeCategory::Component) {
    Fault(objectWhere(), Quoted(typeName) + " is not a component type");
    return;
  }
  if (!type->create) {
    Fault(objectWhere(), "component type " + Quoted(typeName) + " cannot be made (it is abstract)");
    return;
  }
  auto where = [&] { return objectWhere() + " \u203a " + type->name; };
  bool enabled = true;
  const Json* fields = nullptr;
  ForEachMember(j, [&](std::string_view k, const Json& v) {
    if (k == "type") {
    } else if (k == "enabled") {
      if (v.IsBool()) {
        enabled = v.GetBool();
      } else {
        Fault(where(), "\"enabled\": expected bool" + Got(v));
      }
    } else if (k == "fields") {
      if (v.IsObject()) {
        fields = &v;
      } else {
        Fault(where(), "\"fields\": expected an object" + Got(v));
      }
    } else {
      Fault(where(), "unknown key " + Quoted(k));
    }
  });
  std::unique_ptr<Referenceable> made = type->create();
  // made still owns the new object here, so the early return below deletes it.
  auto* component = CachedCast<Component>(made.get());
  if (!component) {
    Fault(objectWhere(), Quoted(typeName) + " is not a component type");
    return;
  }
  // Between this line and AttachComponent nothing owns the component, so no early return may come
  // between them.
  made.release();
  // ReadCallTarget passes over components without a type, so calls could not find this one if it
  // were not set.
  component->SetType_(type);
  component->SetEnabledRaw_(enabled);
  object.AttachComponent(std::unique_ptr<Component>(component));
  // Queued even when fields is null, because RunChecks goes over the same queue and the component
  // must be checked all the same.
  pending_.push_back({component, type, fields, &object});
}

// ---- pass 2 ----

void FileLoader::Finish() {
  // ResolvePath calls this as well; when no object has been added since, it returns at once.
  IndexChildren();
  // The whole queue is read before the first check runs, so a check that follows a reference to
  // another component finds that one's values in place.
  for (Pending& p : pending_) ReadFields(p);
  for (const Pending& p : pending_) RunChecks(p);
  pending_.clear();
}

void FileLoader::ReadFields(Pending& p) {
  if (!p.fields) return;
  const Where where{p};
  // BuildComponent has already turned away a wrong "fields", but BuildDataAsset passes it on
  // unchecked.
  if (!p.fields->IsObject()) {
    Fault(where, "\"fields\": expected an object" + Got(*p.fields));
    return;
  }
  ForEachMember(*p.fields, [&](std::string_view name, const Json& value) {
    // The loop goes over the file's members, not the type's, so a field the file leaves out is not
    // touched.
    const FieldInfo* f = p.type->FindField(name);
    if (!f) {
      Fault(where, "unknown field " + Quoted(name));
      return;
    }
    // A refusal shows in one of two ways: errors_ grows, or Found sets refusedNow_ because it adds
    // a message without counting it. The name is kept for RunChecks.
    const std::size_t errorsBefore = errors_;
    ReadValue(*f->type, f->address(p.target), value, FieldName{name}, where, f);
    if (errors_ > errorsBefore || refusedNow_) p.refused.emplace_back(name);
    // Without this reset, later fields would count as refused as well.
    refusedNow_ = false;
  });
}

void FileLoader::RunChecks(const Pending& p) {
  // Base types' checks first.
  ValidationReport report;
  // The lambda gets itself as a parameter because it cannot call itself by name. It goes down to
  // the base before validating: for C derived from B derived from A, the order is A, B, C.
  auto check = [&](auto& self, const TypeInfo* t) -> void {
    if (!t) return;
    self(self, t->base);
    if (t->validate) t->validate(*p.target, report);
  };
  check(check, p.type);
  const Where where{p};
  for (const ValidationReport::Entry& e : report.Entries()) {
    // A field whose value was refused already has its message: what it fell back to says nothing new.
    const std::string top = e.field.substr(0, e.field.find_first_of(".["));
    // Only top-level names are in refused, so waves[2].count is cut to waves first. One refused
    // element therefore silences the checks' messages on the whole field.
    if (std::find(p.refused.begin(), p.refused.end(), top) != p.refused.end()) continue;
    Fault(where, (e.field.empty() ? std::string() : "field " + Quoted(e.field) + ": ") + e.text,
          e.severity == ValidationReport::Severity::Error);
  }
}

// Sorts a lookup into three outcomes: true for a plain find, true with a warning when the file is
// still loading in a cycle, false when nothing usable came back. In the cycle case the pointer can
// be stored, but the values behind it are not read yet.
bool FileLoader::Found(const void* found, const char* kind, std::string_view name, const AssetResolver::Lookup& lookup,
                       const FieldName& field, const Where& where) {
  if (found && lookup.cycle.empty()) return true;
  const std::string at = display_ + ": " + where.Text() + ": field " + Quoted(field.Text()) + ": ";
  const std::string what = kind + std::string(" ") + Quoted(name);
  if (found) {
    // For a file that refers to itself, the cycle text is the same item on both sides of one
    // arrow.
    const bool self = lookup.cycle == what + " \u2192 " + what;
    messages_.push_back({false, at + what + " is still loading (" +
                                    (self ? "it names itself" : "files that name each other: " + lookup.cycle) +
                                    "), so its values are read and checked after this file's"});
    return true;
  }
  // An ordinary failed lookup is reported at each field that runs into it, while a refused file is
  // reported only once by this loader.
  if (!lookup.refused) {
    Fault(where, "field " + Quoted(field.Text()) + ": " + lookup.error);
    return false;
  }
  // Its faults are reported at its own file; the first field naming it says why this file is refused.
  refusedNow_ = true;
  // Later fields return without a message, but refusedNow_ is already set, so ReadFields still
  // records them as refused.
  if (std::find(refusedDependencies_.begin(), refusedDependencies_.end(), what) != refusedDependencies_.end()) {
    return false;
  }
  refusedDependencies_.push_back(what);
  // Added past Fault, so errors_ does not grow; this is why refusedNow_ is needed.
  messages_.push_back({true, at + lookup.error, true});
  return false;
}

// ---- field values: one reader per kind ----

void FileLoader::ReadValue(const ValueType& t, void* addr, const Json& j, const FieldName& field, const Where& where,
                           const FieldInfo* info) {
  // ReadRecord and ReadList come back to ReadValue for each of their parts, with a FieldName
  // linked to the one given here.
  const ValueRead r{t, addr, j, field, where, info};
  switch (t.kind) {
    case ValueKind::Plain:
      return ReadPlain(r);
    case ValueKind::Enum:
      return ReadEnum(r);
    case ValueKind::Ref:
      return ReadRef(r);
    case ValueKind::Asset:
    case ValueKind::Resource:
    case ValueKind::Template:
      return ReadNamed(r);
    case ValueKind::Record:
      return ReadRecord(r);
    case ValueKind::List:
      return ReadList(r);
    case ValueKind::Calls:
      return ReadCalls(t, addr, j, field, where);
  }
}

void FileLoader::ValueFault(const ValueRead& r, const std::string& what, bool error) {
  Fault(r.where, "field " + Quoted(r.field.Text()) + ": " + what, error);
}

// Reads into n, collects an error text in e and calls k.set only when e is empty, so a refused
// value leaves the field as it was. Text is the exception: it has no numbers and is stored
// directly.
void FileLoader::ReadPlain(const ValueRead& r) {
  const PlainKind& k = *r.t.plain;
  const Json& j = r.j;
  // The fourth part starts at 1 so that a colour without alpha becomes opaque.
  double n[4] = {0, 0, 0, 1};
  std::string e;
  switch (k.notation) {
    case Notation::Bool:
      if (!j.IsBool()) return ValueFault(r, "expected bool" + Got(j));
      n[0] = j.GetBool() ? 1 : 0;
      break;
    case Notation::Int: {
      int v = 0;
      e = ReadIntValue(j, v);
      if (e.empty()) e = FieldLimits::CheckNumber(r.field.own, v, true);
      n[0] = v;
      break;
    }
    case Notation::Number:
      if (!j.IsNumber()) return ValueFault(r, "expected " + std::string(k.name) + Got(j));
      n[0] = j.GetDouble();
      // The kind's own limit comes first; only a number the kind can hold goes on to the field
      // limits.
      e = std::fabs(n[0]) <= k.limit ? FieldLimits::CheckNumber(r.field.own, n[0], false)
                                     : "value " + FieldLimits::Number(n[0]) + " is out of range for " + k.name;
      break;
    case Notation::Text: {
      if (!j.IsString()) return ValueFault(r, "expected string" + Got(j));
      std::string index;
      // Only a field marked namesScene is looked up; other texts are taken as they are.
      if (r.info && r.info->namesScene && !resolver_.HasScene(json::Text(j), index)) {
        return ValueFault(r, "no scene " + Quoted(json::Text(j)) + " in " + index);
      }
      *static_cast<std::string*>(r.addr) = json::String(j);
      return;
    }
    case Notation::Numbers:
    case Notation::Integers:
    case Notation::EulerDegrees:
      e = j.IsArray() && j.Size() == k.parts ? ReadParts(k, j, k.parts, n) : "expected " + ShapeOf(k) + Got(j);
      if (e.empty()) e = FieldLimits::CheckExtent(n, k.parts);
      break;
    case Notation::Colour: {
      bool range = false;
      e = ReadColor(k, j, n, range);
      // This is a warning and e stays empty, so a colour such as [1.5, 0, 0] is still stored.
      if (e.empty() && range) ValueFault(r, "colour channel outside 0..1", false);
      break;
    }
  }
  if (!e.empty()) return ValueFault(r, e);
  k.set(r.addr, n);
}

void FileLoader::ReadEnum(const ValueRead& r) {
  if (r.j.IsString()) {
    for (const auto& [n, v] : r.t.enumInfo->values) {
      if (n == json::Text(r.j)) return r.t.setInt(r.addr, v);
    }
  }
  // Reached only without a match, so the list of names is put together for a message alone.
  std::string names;
  for (const auto& [n, v] : r.t.enumInfo->values) names += (names.empty() ? "" : ", ") + n;
  if (!r.j.IsString()) return ValueFault(r, "expected one of " + names + Got(r.j));
  ValueFault(r, Quoted(json::Text(r.j)) + " is not a " + r.t.name + " (" + names + ")");
}

void FileLoader::ReadRef(const ValueRead& r) {
  if (r.j.IsNull()) {
    r.t.setTarget(r.addr, nullptr);
    return;
  }
  const Json* path = Tagged(r.j, "ref");
  if (!path) return ValueFault(r, "expected {\"ref\": \"Path/To/Object\"} or null" + Got(r.j));
  // In this mode no objects are indexed, so ResolvePath would report a missing object instead of
  // the real reason.
  if (mode_ == Mode::DataAsset) return ValueFault(r, "a data asset cannot refer to scene objects");
  const std::string_view p = json::Text(*path);
  SceneObject* o = ResolvePath(p, r.field, r.where);
  if (!o) return;
  // pick takes from the object what this type of reference wants. Getting nothing, and setTarget
  // turning the target down, lead to the same message.
  Referenceable* target = r.t.pick(*o);
  if (!target || !r.t.setTarget(r.addr, target)) return ValueFault(r, Quoted(p) + " has no " + r.t.targetName);
}

// Data assets, resources and templates: named things that live in files or loaders of their own.
void FileLoader::ReadNamed(const ValueRead& r) {
  const ValueKind kind = r.t.kind;
  if (r.j.IsNull()) {
    if (kind == ValueKind::Template) {
      *static_cast<TemplateRef*>(r.addr) = TemplateRef{};
    } else {
      r.t.setTarget(r.addr, nullptr);
    }
    return;
  }
  const char* tag = kind == ValueKind::Asset ? "asset" : kind == ValueKind::Template ? "template" : "resource";
  // Only a resource may also be written as a bare string; assets and templates need their tag.
  const Json* nameValue = kind == ValueKind::Resource && r.j.IsString() ? &r.j : Tagged(r.j, tag);
  if (!nameValue) {
    const std::string shape = kind == ValueKind::Resource ? "{\"resource\": \"name\"}, \"name\" or null"
                              : kind == ValueKind::Asset  ? "{\"asset\": \"Name\"} or null"
                                                          : "{\"template\": \"name\"} or null";
    return ValueFault(r, "expected " + shape + Got(r.j));
  }
  const std::string_view name = json::Text(*nameValue);
  Referenceable* found = FindNamed(r, name);
  if (!found) return;
  if (kind == ValueKind::Template) {
    auto* ref = static_cast<TemplateRef*>(r.addr);
    // The static_cast relies on FindNamed: for this kind it returns only what FindTemplate gave,
    // and its caches compare type or kind before they answer.
    ref->prototype = static_cast<SceneObject*>(found);
    ref->name = name;
  } else if (!r.t.setTarget(r.addr, found)) {
    ValueFault(r, (kind == ValueKind::Asset ? "data asset " : "resource ") + Quoted(name) + " is of type " +
                      TypeNameOf(*found) + ", expected " + r.t.targetName);
  }
}

// Looks in three places, cheapest first: the slot with the last name found at this field, the
// table of names this loader has found, then the resolver or the resource loaders. Failures are
// not stored, so a missing name is looked up again at the next field that has it.
Referenceable* FileLoader::FindNamed(const ValueRead& r, std::string_view name) {
  const ValueKind kind = r.t.kind;
  const std::string* loader = kind == ValueKind::Resource ? &r.t.targetName : nullptr;
  // A slot per field, and per place in a list ("clips": ["dig", "dig_2", "dig_3"] object after object).
  const void* field = r.info ? static_cast<const void*>(r.info) : &r.t;
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(field) + r.field.index;
  // The index in the key gives list elements keys of their own. The product spreads the key and
  // the shift keeps its top eight bits, so the slot lies in 0..255. Two fields may share a slot;
  // that costs only speed, because type and name are compared before the slot is used.
  LastNamed& last = lastNamed_[(key * 0x9E3779B97F4A7C15ull) >> 56];
  if (last.type == &r.t && last.name == name) return last.found;
  if (auto it = named_.find(name); it != named_.end()) {
    for (const KnownName& k : it->second) {
      // One name may stand for an asset and a template at once, so the kind must agree, and for
      // resources the loader too. Comparing the pointers first often saves comparing the texts.
      if (k.kind == kind && (!loader || k.loader == loader || *k.loader == *loader)) {
        last = {&r.t, name, k.found};
        return k.found;
      }
    }
  }
  const std::string text(name);
  Referenceable* found = nullptr;
  AssetResolver::Lookup lookup;
  if (kind == ValueKind::Template) {
    SceneObject* proto = resolver_.FindTemplate(text, lookup);
    if (!Found(proto, AssetResolver::kTemplate, text, lookup, r.field, r.where)) return nullptr;
    found = proto;
  } else if (kind == ValueKind::Asset) {
    DataAsset* asset = resolver_.FindDataAsset(text, lookup);
    if (!Found(asset, AssetResolver::kDataAsset, text, lookup, r.field, r.where)) return nullptr;
    found = asset;
  } else {
    std::string error;
    // Resources do not go through the resolver. lookup keeps its empty cycle, so a resource that
    // is found is remembered below.
    found = ResourceLoaders::Get().Load(r.t.targetName, text, error);
    if (!found) {
      ValueFault(r, error);
      return nullptr;
    }
  }
  // Only a plain find is remembered: a file still loading is warned about at every field naming it.
  if (lookup.cycle.empty()) {
    named_[text].push_back({kind, loader, found});
    last = {&r.t, name, found};
  }
  return found;
}

void FileLoader::ReadRecord(const ValueRead& r) {
  if (!r.j.IsObject()) return ValueFault(r, "expected an object of " + r.t.name + " fields" + Got(r.j));
  ForEachMember(r.j, [&](std::string_view name, const Json& value) {
    const FieldName field{name, &r.field};
    const FieldInfo* f = r.t.record->FindField(name);
    if (!f) return Fault(r.where, "unknown field " + Quoted(field.Text()));
    ReadValue(*f->type, f->address(r.addr), value, field, r.where, f);
  });
  // A record that names a scene names one: left out, the game would wait for a scene that never comes.
  for (const FieldInfo& f : r.t.record->fields) {
    // Only an absent key is caught here; a bad value under the key was left to its reader above.
    if (f.namesScene && !json::Find(r.j, f.name)) {
      ValueFault(r, "names no scene: set \"" + f.name + "\" to a scene of the scene index");
    }
  }
}

void FileLoader::ReadList(const ValueRead& r) {
  if (!r.j.IsArray()) return ValueFault(r, "expected array of " + r.t.element->name + Got(r.j));
  // The elements are read in place, so the list gets its full size first. A refused element keeps
  // its place, and those after it keep their index.
  r.t.resize(r.addr, r.j.Size());
  for (Json::SizeType i = 0; i < r.j.Size(); ++i) {
    // An element is passed on without a FieldInfo; FindNamed then builds its key from the element
    // type and the index.
    ReadValue(*r.t.element, r.t.at(r.addr, i), r.j[i], FieldName{{}, &r.field, i}, r.where);
  }
}

void FileLoader::ReadCalls(const ValueType& t, void* addr, const Json& j, const FieldName& field, const Where& where) {
  auto* calls = static_cast<CallsBase*>(addr);
  // Cleared before the shape is checked, so a refused value leaves an empty list. A faulty entry
  // is dropped and, unlike in ReadList, leaves no gap.
  calls->Clear();
  if (!j.IsArray()) {
    Fault(where,
          "field " + Quoted(field.Text()) + ": expected [{\"target\": ..., \"operation\": \"Name\"}, ...]" + Got(j));
    return;
  }
  for (Json::SizeType i = 0; i < j.Size(); ++i) {
    const FieldName at{{}, &field, i};
    const Json& e = j[i];
    const Json* target = e.IsObject() ? json::Find(e, "target") : nullptr;
    const Json* operation = e.IsObject() ? json::Find(e, "operation") : nullptr;
    bool shaped = target && operation && operation->IsString();
    if (shaped) {
      ForEachMember(e, [&](std::string_view k, const Json&) {
        // A key beyond these three spoils the whole entry instead of just being reported.
        if (k != "target" && k != "operation" && k != "component") shaped = false;
      });
    }
    if (!shaped) {
      Fault(where, "field " + Quoted(at.Text()) +
                       ": expected {\"target\": {\"ref\": ...} or {\"asset\": ...}, \"operation\": \"Name\"}" + Got(e));
      continue;
    }
    const std::string op = json::String(*operation);
    if (Referenceable* found = ReadCallTarget(*target, op, t, e, at, where)) {
      const TypeInfo* type = TypeRegistry::Get().TypeOf(*found);
      // ReadCallTarget has already made sure that the operation exists and fits this list; it is
      // looked up again to get the description that is stored.
      calls->Add(found, type ? type->FindOperation(op) : nullptr);
    }
  }
}

// Finds the receiver of one call, or reports a fault and returns nullptr. An asset is looked up by
// name. A path leads to an object, and from there to the component the entry names, or else to the
// first living one that has the operation.
Referenceable* FileLoader::ReadCallTarget(const Json& target, std::string_view operation, const ValueType& t,
                                          const Json& entry, const FieldName& field, const Where& where) {
  // Returns nullptr so that the code below can report and give up in one statement.
  auto fault = [&](const std::string& what) {
    Fault(where, "field " + Quoted(field.Text()) + ": " + what);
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
  const Json* component = json::Find(entry, "component");
  if (const Json* name = Tagged(target, "asset")) {
    if (component) return fault("\"component\" names a component of a scene object, not of an asset");
    const std::string assetName = json::String(*name);
    AssetResolver::Lookup lookup;
    DataAsset* asset = resolver_.FindDataAsset(assetName, lookup);
    if (!Found(asset, AssetResolver::kDataAsset, assetName, lookup, field, where)) return nullptr;
    const TypeInfo* type = TypeRegistry::Get().TypeOf(*asset);
    return check(type, "data asset " + Quoted(assetName)) ? asset : nullptr;
  }
  const Json* path = Tagged(target, "ref");
  if (!path) return fault("\"target\": expected {\"ref\": \"Path/To/Object\"} or {\"asset\": \"Name\"}" + Got(target));
  if (mode_ == Mode::DataAsset) return fault("a data asset cannot refer to scene objects");
  const std::string_view p = json::Text(*path);
  SceneObject* o = ResolvePath(p, field, where);
  if (!o) return nullptr;
  if (component) {
    // An explicit component: for objects with several components that share an operation's name.
    if (!component->IsString()) return fault("\"component\": expected string" + Got(*component));
    const std::string wanted = json::String(*component);
    for (const auto& c : o->Components()) {
      // With several living components of the wanted type, the first is taken.
      if (c->IsAlive() && c->Type() && c->Type()->name == wanted) {
        return check(c->Type(), wanted + " on " + Quoted(p)) ? c.get() : nullptr;
      }
    }
    return fault(Quoted(p) + " has no " + wanted);
  }
  for (const auto& c : o->Components()) {
    // The search ends at the first component with an operation of this name. If its signature does
    // not fit, the entry is refused and later components are not tried; "component" is the way to
    // name another.
    if (c->IsAlive() && c->Type() && c->Type()->FindOperation(op)) {
      return check(c->Type(), c->Type()->name + " on " + Quoted(p)) ? c.get() : nullptr;
    }
  }
  return fault("no operation " + Quoted(op) + " on " + Quoted(p));
}

namespace {

// Where the table of (parent, name) looks first.
std::size_t ChildSlot(const void* parent, std::size_t hash) {
  // The parent's address is mixed in so that equal names under different parents tend to start at
  // different slots. The product is formed before the shift, and the caller masks the result to
  // the table size.
  return hash ^ (reinterpret_cast<std::uintptr_t>(parent) * 0x9E3779B97F4A7C15ull >> 7);
}

}  // namespace

void FileLoader::IndexChildren() {
  if (childrenIndexed_ == children_.size()) return;
  if (childTable_.size() < 2 * children_.size()) {  // too full: all again into a table twice the size
    // At most half the slots are ever filled, so a probe is sure to meet an empty one and end. 100
    // named objects need 200 slots, and the loop goes 64, 128, 256.
    std::size_t slots = 64;
    while (slots < 2 * children_.size()) slots *= 2;
    childTable_.assign(slots, ChildEntry{});
    // Counts start afresh as well: they are raised only in the table, not in children_, from which
    // it is filled again.
    childrenIndexed_ = 0;
  }
  // The slot count is a power of two, so masking with size minus one wraps an index around the
  // table.
  const std::size_t mask = childTable_.size() - 1;
  for (; childrenIndexed_ < children_.size(); ++childrenIndexed_) {
    const ChildEntry& e = children_[childrenIndexed_];
    for (std::size_t i = ChildSlot(e.parent, e.hash) & mask;; i = (i + 1) & mask) {
      ChildEntry& slot = childTable_[i];
      if (!slot.object) {
        slot = e;
        break;
      }
      if (slot.parent == e.parent && slot.hash == e.hash && slot.name == e.name) {
        // A sibling of the same name takes no slot of its own and only raises the count, so the
        // first one stays the target.
        ++slot.count;
        break;
      }
    }
  }
}

const FileLoader::ChildEntry* FileLoader::FindChild(const SceneObject* parent, std::size_t hash,
                                                    std::string_view name) const {
  // Without named objects the table is never made, and size minus one would wrap around to a huge
  // mask.
  if (childTable_.empty()) return nullptr;
  const std::size_t mask = childTable_.size() - 1;
  for (std::size_t i = ChildSlot(parent, hash) & mask;; i = (i + 1) & mask) {
    const ChildEntry& slot = childTable_[i];
    // Entries are not removed one by one, so an empty slot on the way proves that the name is not
    // in the table.
    if (!slot.object) return nullptr;
    if (slot.parent == parent && slot.hash == hash && slot.name == name) return &slot;
  }
}

SceneObject* FileLoader::ResolvePath(std::string_view path, const FieldName& field, const Where& where) {
  IndexChildren();
  // The root has no entry in the table, so paths that mean the root itself are answered here.
  if (mode_ == Mode::Template && (path.empty() || path == ".")) return root_;
  // Down from the top (inside a template, from its root), one name at a time.
  SceneObject* at = mode_ == Mode::Template ? root_ : nullptr;
  std::size_t shared = 1;  // objects the path names, when siblings share a name on the way
  // For "Root/Child" begin goes 0, 5, 11, and 11 is past the size of 10. The <= lets an empty name
  // through, as in "Root/" or an empty path; no empty name is indexed, so it is reported as
  // missing.
  for (std::size_t begin = 0; begin <= path.size();) {
    const std::size_t end = std::min(path.find('/', begin), path.size());
    const std::string_view name = path.substr(begin, end - begin);
    const ChildEntry* found = FindChild(at, NameHash(name), name);
    if (!found) {
      Fault(where, "field " + Quoted(field.Text()) + ": no object " + Quoted(path));
      return nullptr;
    }
    at = found->object;  // siblings of one name stay in file order: the first is used
    shared = std::max(shared, found->count);
    begin = end + 1;
  }
  if (shared > 1) {
    Fault(where,
          "field " + Quoted(field.Text()) + ": " + Quoted(path) + " names " + std::to_string(shared) +
              " objects; the first is used",
          false);
  }
  return at;
}

}  // namespace platform
