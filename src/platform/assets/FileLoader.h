#pragma once
// Loader of one designer file. Only the asset database, validation and tools include this header:
// it brings in the JSON library.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/assets/AssetMessage.h"
#include "platform/assets/AssetResolver.h"
#include "platform/assets/JsonReader.h"

namespace platform {

class DataAsset;
class Referenceable;
class Scene;
class SceneObject;
struct FieldInfo;
struct TypeInfo;
struct ValueType;
enum class ValueKind;

// Builds one scene, template or data asset file in two passes: pass 1 (Build...) makes every
// object and component, pass 2 (Finish) reads the fields, so references resolve whatever their
// order in the file; then the types' checks run. Every fault becomes one message and loading goes
// on, so one run reports all faults of the file.
class FileLoader {
 public:
  using Json = JsonValue;

  // display: the file as named in messages ("assets/scenes/level_01.json").
  FileLoader(std::string display, AssetResolver& resolver);

  // Takes the file's text; false (with a message giving line and column) when it is not JSON.
  bool Parse(std::string_view text);
  // Reads and parses a file from disk; false with a message when it cannot.
  bool ReadFile(const std::string& path);

  // Pass 1 of a scene file: every object and component, into scene.
  void BuildScene(Scene& scene);
  // Pass 1 of a template file: its root object and subtree, into store; null if there is none.
  SceneObject* BuildTemplate(Scene& store);
  // Pass 1 of a data asset file: an asset of the file's type named `name`; null if it has none.
  std::unique_ptr<DataAsset> BuildDataAsset(std::string_view name);
  // Pass 2: reads every field of what pass 1 made, then runs the types' checks.
  void Finish();

  // Everything found so far, in file order.
  const std::vector<AssetMessage>& Messages() const { return messages_; }
  // True when an error (not just a warning) was found.
  bool HasErrors() const { return AssetMessage::AnyError(messages_); }

 private:
  enum class Mode { Scene, Template, DataAsset };
  // A component or data asset whose fields pass 2 reads.
  struct Pending {
    Referenceable* target;
    const TypeInfo* type;
    const Json* fields;                     // null: none set
    const SceneObject* object;              // the component's object; null for a data asset
    std::vector<std::string> refused = {};  // fields whose values were refused (their checks stay quiet)
  };
  // Where a pending object's messages point ("Layers/Layer2 › Collectable"), made on first use.
  struct Where {
    const Pending& pending;
    mutable std::string text;
    const std::string& Text() const;
  };
  // How messages name the field being read ("bursts[0].count"): its parts, kept on the stack as the
  // reader goes down, joined only for a message (a clean file reads thousands of fields and says nothing).
  struct FieldName {
    std::string_view own;               // the field's own name; empty for an element of a list
    const FieldName* parent = nullptr;  // the record or list it is part of
    std::size_t index = 0;              // an element's place in its list
    std::string Text() const;
  };
  // One field value being read: its type, where it goes, the file's value and how messages name it.
  struct ValueRead {
    const ValueType& t;
    void* addr;
    const Json& j;
    const FieldName& field;
    const Where& where;
    const FieldInfo* info;  // null for list elements
  };

  // The path messages show for an object ("Layers/Layer2/Piece_7"), and for a pending object.
  static std::string DisplayOf(const SceneObject* o);
  static std::string WhereOf(const Pending& p);
  // An object of the file; where it stands, for messages and as the name of one without a name:
  // list[index] ("children[2]"), or just list for kNoIndex ("root").
  static constexpr std::size_t kNoIndex = ~std::size_t{0};
  SceneObject* BuildObject(Scene& scene, const Json& j, SceneObject* parent, std::string_view list, std::size_t index);
  void ReadPlacement(SceneObject& o, std::string_view key, const Json& v);
  void BuildComponent(SceneObject& object, const Json& j, std::size_t index);
  void ReadFields(Pending& p);
  void ReadValue(const ValueType& t, void* addr, const Json& j, const FieldName& field, const Where& where,
                 const FieldInfo* info = nullptr);
  void ReadPlain(const ValueRead& r);
  void ReadEnum(const ValueRead& r);
  void ReadRef(const ValueRead& r);
  void ReadNamed(const ValueRead& r);
  // The data asset, template or resource a named field gives (its fault said when there is none).
  Referenceable* FindNamed(const ValueRead& r, std::string_view name);
  void ReadRecord(const ValueRead& r);
  void ReadList(const ValueRead& r);
  void ReadCalls(const ValueType& t, void* addr, const Json& j, const FieldName& field, const Where& where);
  Referenceable* ReadCallTarget(const Json& target, std::string_view operation, const ValueType& t, const Json& entry,
                                const FieldName& field, const Where& where);
  SceneObject* ResolvePath(std::string_view path, const FieldName& field, const Where& where);
  void RunChecks(const Pending& p);
  void Fault(const std::string& where, const std::string& what, bool error = true);
  void Fault(const Where& where, const std::string& what, bool error = true);
  void ValueFault(const ValueRead& r, const std::string& what, bool error = true);
  // True when a data asset or template the field names was found (a cycle is warned about).
  // Else the field's fault; for a refused one, one message per file and dependency.
  bool Found(const void* found, const char* kind, std::string_view name, const AssetResolver::Lookup& lookup,
             const FieldName& field, const Where& where);

  std::string display_;
  AssetResolver& resolver_;
  JsonDocument doc_;
  bool parsed_ = false;
  Mode mode_ = Mode::Scene;
  SceneObject* root_ = nullptr;  // template mode: what "" and "." name
  // Named objects of the file by parent and name, as references walk them: listed as pass 1 makes
  // them, put in a table of open addressing before pass 2 (a node per object cost more in cache misses
  // than all the rest of a reference). Siblings sharing a name: the first in file order is used, the
  // others are counted so that a reference through them is warned about.
  struct ChildEntry {
    const SceneObject* parent;
    std::size_t hash;       // of the name
    std::string_view name;  // the object's own name
    SceneObject* object;    // null: an empty slot of the table
    std::size_t count = 1;  // siblings of this name
  };
  void IndexChildren();
  const ChildEntry* FindChild(const SceneObject* parent, std::size_t hash, std::string_view name) const;
  std::vector<ChildEntry> children_;    // in file order
  std::vector<ChildEntry> childTable_;  // a power of two of slots, at most half of them full
  std::size_t childrenIndexed_ = 0;     // entries of children_ already in the table
  // What named fields found, by name: a file names the same few materials, meshes, clips and data
  // assets thousands of times.
  struct KnownName {
    ValueKind kind;
    const std::string* loader;  // a resource's type; null for data assets and templates
    Referenceable* found;
  };
  struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  std::unordered_map<std::string, std::vector<KnownName>, TextHash, std::equal_to<>> named_;
  // Looked at before that table: what each field found last, as a field mostly names the same thing
  // object after object. A slot per field (or list element type and place), shared when two fall on one slot;
  // what a name finds depends only on the value type and the name, so a shared slot is still right.
  struct LastNamed {
    const ValueType* type = nullptr;
    std::string_view name;
    Referenceable* found = nullptr;
  };
  std::array<LastNamed, 256> lastNamed_{};
  std::vector<Pending> pending_;
  std::vector<AssetMessage> messages_;
  std::vector<std::string> refusedDependencies_;  // "data asset \"Inventory\"", as reported
  bool refusedNow_ = false;                       // the field being read names a refused dependency
  std::size_t errors_ = 0;                        // errors among messages_
};

}  // namespace platform
