#pragma once
// Run-time descriptions of the designer-set fields and designer-wired operations of components,
// data assets and plain records. Each class describes itself once in a static Describe(); the
// designer-file loader, validation, copies of templates and the state dump all read these tables.
#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace platform {

class Referenceable;
class SceneObject;
class ValidationReport;
struct TypeInfo;
struct PlainKind;

enum class ValueKind {
  Plain,     // a number, text, vector, rotation or colour: one row of the table in FieldKinds.h
  Enum,      // named values
  Ref,       // weak reference to a scene object, transform or component: {"ref": "Path"}
  Asset,     // data asset: {"asset": "Name"}
  Resource,  // mesh, clip, font ...: {"resource": "name"} or a plain string
  Template,  // {"template": "name"}
  Record,    // nested plain record with fields of its own
  List,      // std::vector of another value type
  Calls,     // designer-wired operation calls: [{"target": ..., "operation": "Name"}]
};

struct EnumInfo {
  std::vector<std::pair<std::string, int>> values;
};

// How one C++ field type is read, copied and referenced.
struct ValueType {
  ValueKind kind;
  std::string name;  // shown in messages: "int", "Color", "Ref<Transform>", "list of Color"
  void (*copy)(void* dst, const void* src) = nullptr;

  // Plain: its row of the table of plain kinds.
  const PlainKind* plain = nullptr;

  // Ref, Asset, Resource: the referenced engine object, and a type-checked assignment.
  Referenceable* (*getTarget)(const void* field) = nullptr;
  bool (*setTarget)(void* field, Referenceable* target) = nullptr;  // false: wrong type
  // Ref: the object or component of the field's type on a scene object (null if none).
  Referenceable* (*pick)(SceneObject& object) = nullptr;
  std::string targetName;  // Ref/Asset/Resource: the expected type's name

  // Enum
  const EnumInfo* enumInfo = nullptr;
  int (*getInt)(const void* field) = nullptr;
  void (*setInt)(void* field, int value) = nullptr;

  // Record
  const TypeInfo* record = nullptr;

  // List
  const ValueType* element = nullptr;
  std::size_t (*size)(const void* field) = nullptr;
  void (*resize)(void* field, std::size_t n) = nullptr;
  void* (*at)(void* field, std::size_t i) = nullptr;

  // Calls: the operation signature it accepts (see OperationInfo::signature).
  const void* signature = nullptr;
};

struct FieldInfo {
  std::string name;
  const ValueType* type = nullptr;
  // Address of the field in an object: components and assets are passed as Referenceable*,
  // records as a pointer to the record.
  std::function<void*(void*)> address;
  // A text that names a scene of the scene index: the loader refuses a name the index does not list.
  bool namesScene = false;
};

struct OperationInfo {
  std::string name;
  const void* signature = nullptr;  // identity of the argument list
  std::string signatureText;        // "()" or "(InputContext)" for messages
  // Calls the operation on an object with its arguments as an array of pointers.
  std::function<void(Referenceable*, void* const* args)> invoke;
};

enum class TypeCategory { Component, DataAsset, Resource, Record };

struct TypeInfo {
  std::string name;
  TypeCategory category = TypeCategory::Record;
  const TypeInfo* base = nullptr;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;  // base fields first
  std::vector<OperationInfo> operations;
  // Components with a lower order run their create and enable hooks first within one load or copy.
  int executionOrder = 0;
  // Components: the class (or a base below Component) overrides OnFrame / OnPhysicsStep. Those
  // that don't never enter the world's per-frame lists.
  bool hasFrame = true;
  bool hasPhysicsStep = true;
  // Makes a default instance (components and data assets).
  std::function<std::unique_ptr<Referenceable>()> create;
  // True when the object is of this type or derived from it.
  std::function<bool(const Referenceable*)> isInstance;
  // Checks designer-set values the game cannot run with, after a file has set them (null: none).
  // A base type's check runs too: the loader walks the base chain.
  std::function<void(const Referenceable&, ValidationReport&)> validate;

  const FieldInfo* FindField(std::string_view n) const;
  const OperationInfo* FindOperation(std::string_view n) const;
  // True when this type is t or derives from it.
  bool IsA(const TypeInfo& t) const;
};

// Every described type of the build, found by name or C++ type.
class TypeRegistry {
 public:
  static TypeRegistry& Get();
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo* Of() const {
    return Find(std::type_index(typeid(T)));
  }
  // The type of an object by its dynamic C++ type (null if not registered).
  const TypeInfo* TypeOf(const Referenceable& object) const;
  const std::vector<const TypeInfo*>& All() const { return order_; }

  // Engine side: takes a type (used by TypeBuilder's Register).
  TypeInfo& Add(std::unique_ptr<TypeInfo> info);

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::vector<const TypeInfo*> order_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };
  // Found by a file's text without copying it.
  std::unordered_map<std::string, const TypeInfo*, NameHash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, const TypeInfo*> byType_;
  // Types found by name lately (see Find).
  mutable std::array<const TypeInfo*, 64> recent_{};
};

}  // namespace platform
