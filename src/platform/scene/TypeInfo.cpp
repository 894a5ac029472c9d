#include "platform/scene/TypeInfo.h"

#include <cstring>

#include "platform/log/Log.h"
#include "platform/scene/Referenceable.h"

namespace platform {

namespace {
// Lengths first: most names of a type differ in length, and those need no letters compared.
bool SameName(const std::string& a, std::string_view b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), b.size()) == 0;
}
}  // namespace

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
  for (const FieldInfo& f : fields) {
    if (SameName(f.name, n)) return &f;
  }
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view n) const {
  for (const TypeInfo* t = this; t; t = t->base) {
    for (const OperationInfo& o : t->operations) {
      if (o.name == n) return &o;
    }
  }
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& t) const {
  for (const TypeInfo* at = this; at; at = at->base) {
    if (at == &t) return true;
  }
  return false;
}

TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  // A level's file names the same dozen types thousands of times: a small table keyed by the
  // name's length and end letters answers nearly every look-up with one comparison.
  const std::size_t slot = name.empty() ? 0
                                        : (name.size() * 31 + static_cast<unsigned char>(name.front()) * 7 +
                                           static_cast<unsigned char>(name.back())) %
                                              recent_.size();
  if (const TypeInfo* seen = recent_[slot]; seen && SameName(seen->name, name)) return seen;
  auto it = byName_.find(name);
  if (it == byName_.end()) return nullptr;
  recent_[slot] = it->second;
  return it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::TypeOf(const Referenceable& object) const {
  return Find(std::type_index(typeid(object)));
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  if (const TypeInfo* existing = Find(info->type)) return const_cast<TypeInfo&>(*existing);
  if (Find(info->name)) Log::Error("type registered twice under one name: " + info->name);
  TypeInfo& ref = *info;
  byName_[ref.name] = &ref;
  byType_.emplace(ref.type, &ref);
  order_.push_back(&ref);
  types_.push_back(std::move(info));
  return ref;
}

}  // namespace platform

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace platform {

std::string ShortTypeName(const std::type_info& t) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : t.name();
  std::free(demangled);
  // Drop template arguments' namespaces too: keep the text after the last "::" outside <>.
  const std::size_t lt = full.find('<');
  const std::size_t cut = full.rfind("::", lt == std::string::npos ? std::string::npos : lt);
  return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace platform

namespace platform {

OperationInfo MakeOperation(std::string_view name, const void* signature, const std::type_info* argType) {
  OperationInfo op;
  op.name = std::string(name);
  op.signature = signature;
  op.signatureText.reserve(2);
  op.signatureText += '(';
  if (argType) op.signatureText += ShortTypeName(*argType);
  op.signatureText += ')';
  return op;
}

}  // namespace platform
