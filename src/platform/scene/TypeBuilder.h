#pragma once
// Templates that turn a class's Describe() into its TypeInfo. Include this only in .cpp files.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Calls.h"
#include "platform/scene/Component.h"
#include "platform/scene/DataAsset.h"
#include "platform/scene/FieldKinds.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateRef.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

// The class name without namespaces ("game::Inventory" -> "Inventory").
std::string ShortTypeName(const std::type_info& t);
// An operation's name and signature (argType null: no argument). Out of line: g++ 12 warns falsely
// about the string building when it is inlined into every description.
OperationInfo MakeOperation(std::string_view name, const void* signature, const std::type_info* argType);

template <class T>
class TypeBuilder;

template <class T>
TypeInfo& Register(std::string_view name = {});

template <class T>
const ValueType* ValueTypeOf();

namespace detail {

template <class T>
void CopyValue(void* dst, const void* src) {
  *static_cast<T*>(dst) = *static_cast<const T*>(src);
}

template <class T>
concept Described = requires(TypeBuilder<T>& b) {
  T::Describe(b);
};

// True when the hook named by `hook` (&T::OnFrame) is declared in a class below Component: the
// member pointer's class is where name lookup found the hook.
template <class T, class C>
constexpr bool Overrides(void (C::*hook)()) {
  (void)hook;
  return !std::is_same_v<C, Component>;
}

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {
  using Element = E;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
  using Target = T;
};

template <class T>
struct IsCalls : std::false_type {};
template <class... A>
struct IsCalls<Calls<A...>> : std::true_type {
  static const void* Signature() { return SignatureOf<std::decay_t<A>...>(); }
};

inline ValueType* Primitive(ValueKind kind, const char* name, void (*copy)(void*, const void*)) {
  auto* v = new ValueType;  // one per field type for the whole run
  v->kind = kind;
  v->name = name;
  v->copy = copy;
  return v;
}

template <class T>
ValueType* MakeValueType() {
  if constexpr (IsPlainKind<T>()) {
    ValueType* v = Primitive(ValueKind::Plain, "", &CopyValue<T>);
    v->plain = PlainKindOf<T>();
    v->name = v->plain->name;
    return v;
  } else if constexpr (std::is_same_v<T, TemplateRef>) {
    return Primitive(ValueKind::Template, "template", &CopyValue<T>);
  } else if constexpr (std::is_enum_v<T>) {
    ValueType* v = Primitive(ValueKind::Enum, "", &CopyValue<T>);
    v->enumInfo = &DescribeEnum(static_cast<T*>(nullptr));
    v->name = ShortTypeName(typeid(T));
    v->getInt = [](const void* f) { return static_cast<int>(*static_cast<const T*>(f)); };
    v->setInt = [](void* f, int i) { *static_cast<T*>(f) = static_cast<T>(i); };
    return v;
  } else if constexpr (IsRef<T>::value) {
    using Target = typename IsRef<T>::Target;
    ValueType* v = Primitive(ValueKind::Ref, "", &CopyValue<T>);
    v->targetName = ShortTypeName(typeid(Target));
    v->name = "Ref<" + v->targetName + ">";
    v->getTarget = [](const void* f) { return static_cast<const RefBase*>(static_cast<const T*>(f))->Target(); };
    v->setTarget = [](void* f, Referenceable* t) { return static_cast<T*>(f)->AssignObject(t); };
    v->pick = [](SceneObject& o) -> Referenceable* {
      if constexpr (std::is_same_v<Target, SceneObject>) {
        return &o;
      } else if constexpr (std::is_same_v<Target, Transform>) {
        return &o.GetTransform();
      } else {
        Target* c = o.GetComponent<Target>();
        return c ? CachedCast<Referenceable>(c) : nullptr;
      }
    };
    return v;
  } else if constexpr (std::is_pointer_v<T>) {
    using Target = std::remove_cv_t<std::remove_pointer_t<T>>;
    static_assert(std::is_base_of_v<DataAsset, Target> || std::is_base_of_v<Resource, Target>,
                  "pointer fields name data assets or resources");
    ValueType* v =
        Primitive(std::is_base_of_v<DataAsset, Target> ? ValueKind::Asset : ValueKind::Resource, "", &CopyValue<T>);
    v->targetName = ShortTypeName(typeid(Target));
    v->name = v->targetName;
    v->getTarget = [](const void* f) -> Referenceable* { return *static_cast<Target* const*>(f); };
    v->setTarget = [](void* f, Referenceable* t) {
      auto* typed = CachedCast<Target>(t);
      if (t && !typed) return false;
      *static_cast<Target**>(f) = typed;
      return true;
    };
    return v;
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::Element;
    ValueType* v = Primitive(ValueKind::List, "", &CopyValue<T>);
    v->element = ValueTypeOf<E>();
    v->name = "list of " + v->element->name;
    v->size = [](const void* f) { return static_cast<const T*>(f)->size(); };
    v->resize = [](void* f, std::size_t n) { static_cast<T*>(f)->resize(n); };
    v->at = [](void* f, std::size_t i) -> void* { return &(*static_cast<T*>(f))[i]; };
    return v;
  } else if constexpr (IsCalls<T>::value) {
    ValueType* v = Primitive(ValueKind::Calls, "calls", &CopyValue<T>);
    v->signature = IsCalls<T>::Signature();
    return v;
  } else {
    static_assert(Described<T>, "field type has no description: give it a static Describe()");
    ValueType* v = Primitive(ValueKind::Record, "", &CopyValue<T>);
    v->record = &Register<T>();
    v->name = v->record->name;
    return v;
  }
}

}  // namespace detail

// The value type of a C++ field type, made once.
template <class T>
const ValueType* ValueTypeOf() {
  static const ValueType* v = detail::MakeValueType<T>();
  return v;
}

// Collects a class's fields and operations into its TypeInfo.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A designer-set field: its name in the files and the member it fills.
  template <class M, class Owner>
  TypeBuilder& Field(std::string_view name, M Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    FieldInfo f;
    f.name = name;
    f.type = ValueTypeOf<M>();
    if constexpr (std::is_base_of_v<Referenceable, T>) {
      f.address = [member](void* o) -> void* { return &(static_cast<T*>(static_cast<Referenceable*>(o))->*member); };
    } else {
      f.address = [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); };
    }
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // Marks the field just added (a string) as naming a scene of the scene index.
  TypeBuilder& NamesScene() {
    info_.fields.back().namesScene = true;
    return *this;
  }

  // A designer-wired operation without arguments.
  template <class Owner>
  TypeBuilder& Operation(std::string_view name, void (Owner::*fn)()) {
    OperationInfo op = MakeOperation(name, SignatureOf<>(), nullptr);
    op.invoke = [fn](Referenceable* o, void* const*) { (static_cast<T*>(o)->*fn)(); };
    info_.operations.push_back(std::move(op));
    return *this;
  }
  // A designer-wired operation with one argument.
  template <class Owner, class A>
  TypeBuilder& Operation(std::string_view name, void (Owner::*fn)(A)) {
    using D = std::decay_t<A>;
    OperationInfo op = MakeOperation(name, SignatureOf<D>(), &typeid(D));
    op.invoke = [fn](Referenceable* o, void* const* args) { (static_cast<T*>(o)->*fn)(*static_cast<D*>(args[0])); };
    info_.operations.push_back(std::move(op));
    return *this;
  }

  // The check of designer-set values run after a file sets them: `void ValidateFields(ValidationReport&) const`
  // reports errors (the file is refused) or warnings (the file still loads) by field name.
  template <class Owner>
  TypeBuilder& Validate(void (Owner::*fn)(ValidationReport&) const) {
    static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<Referenceable, T>,
                  "checks belong to components and data assets");
    info_.validate = [fn](const Referenceable& o, ValidationReport& r) { (static_cast<const T&>(o).*fn)(r); };
    return *this;
  }

  // Within one load or copy, lower orders run their create and enable hooks first (default 0).
  TypeBuilder& ExecutionOrder(int order) {
    info_.executionOrder = order;
    return *this;
  }

  // Takes over the described fields of a base class (registered on the way if needed).
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    const TypeInfo& b = Register<B>();
    info_.base = &b;
    info_.fields.insert(info_.fields.begin(), b.fields.begin(), b.fields.end());
    info_.executionOrder = b.executionOrder;
    return *this;
  }

  TypeInfo& Info() { return info_; }

 private:
  TypeInfo& info_;
};

// Registers T under `name` (default: its class name), running T::Describe if it has one.
template <class T>
TypeInfo& Register(std::string_view name) {
  TypeRegistry& reg = TypeRegistry::Get();
  if (const TypeInfo* existing = reg.Of<T>()) return const_cast<TypeInfo&>(*existing);
  auto info = std::make_unique<TypeInfo>();
  info->name = name.empty() ? ShortTypeName(typeid(T)) : std::string(name);
  info->type = std::type_index(typeid(T));
  if constexpr (std::is_base_of_v<Component, T>) {
    info->category = TypeCategory::Component;
    info->hasFrame = detail::Overrides<T>(&T::OnFrame);
    info->hasPhysicsStep = detail::Overrides<T>(&T::OnPhysicsStep);
  } else if constexpr (std::is_base_of_v<DataAsset, T>) {
    info->category = TypeCategory::DataAsset;
  } else if constexpr (std::is_base_of_v<Resource, T>) {
    info->category = TypeCategory::Resource;
  } else {
    info->category = TypeCategory::Record;
  }
  if constexpr (std::is_base_of_v<Referenceable, T>) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      info->create = [] { return std::unique_ptr<Referenceable>(new T()); };
    }
    info->isInstance = [](const Referenceable* o) { return dynamic_cast<const T*>(o) != nullptr; };
  }
  TypeInfo& ref = reg.Add(std::move(info));
  if constexpr (detail::Described<T>) {
    TypeBuilder<T> builder(ref);
    T::Describe(builder);
  }
  return ref;
}

}  // namespace platform
