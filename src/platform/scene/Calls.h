#pragma once
#include <vector>

#include "platform/scene/Ref.h"
#include "platform/scene/TypeInfo.h"

namespace platform {

// Identity of an argument list, shared by operations and call lists of the same signature.
template <class... A>
const void* SignatureOf() {
  static const char id = 0;
  return &id;
}

// The entries of a call list, whatever its argument types (the loader and copies work on this).
class CallsBase {
 public:
  struct Entry {
    Ref<Referenceable> target;
    const OperationInfo* operation = nullptr;
  };
  // Appends a call.
  void Add(Referenceable* target, const OperationInfo* op) {
    Entry e;
    e.target.AssignObject(target);
    e.operation = op;
    entries_.push_back(e);
  }
  void Clear() { entries_.clear(); }
  std::size_t Count() const { return entries_.size(); }
  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<Entry>& MutableEntries() { return entries_; }

 protected:
  std::vector<Entry> entries_;
};

// A designer-wired list of operation calls (a button's Clicked listeners, an input action's
// handler): each entry names a target object and one of its registered operations.
template <class... Args>
class Calls : public CallsBase {
 public:
  // Calls every entry whose target still exists, in order.
  void Invoke(Args... args) const {
    void* ptrs[sizeof...(Args) + 1] = {const_cast<void*>(static_cast<const void*>(&args))...};
    for (const Entry& e : entries_) {
      if (Referenceable* t = e.target.Target(); t && e.operation) e.operation->invoke(t, ptrs);
    }
  }
};

}  // namespace platform
