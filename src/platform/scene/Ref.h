#pragma once
#include <type_traits>

#include "platform/scene/CachedCast.h"
#include "platform/scene/Referenceable.h"

namespace platform {

// Untyped part of a Ref: the target and its liveness record.
class RefBase {
 public:
  RefBase() = default;
  RefBase(const RefBase& o) : target_(o.target_), typed_(o.typed_), life_(o.life_) {
    if (life_) life_->Retain();
  }
  RefBase(RefBase&& o) noexcept : target_(o.target_), typed_(o.typed_), life_(o.life_) {
    o.target_ = nullptr;
    o.typed_ = nullptr;
    o.life_ = nullptr;
  }
  RefBase& operator=(RefBase&& o) noexcept {
    if (this != &o) {
      Drop();
      target_ = o.target_;
      typed_ = o.typed_;
      life_ = o.life_;
      o.target_ = nullptr;
      o.typed_ = nullptr;
      o.life_ = nullptr;
    }
    return *this;
  }
  RefBase& operator=(const RefBase& o) {
    if (this != &o) {
      if (o.life_) o.life_->Retain();
      Drop();
      target_ = o.target_;
      typed_ = o.typed_;
      life_ = o.life_;
    }
    return *this;
  }
  ~RefBase() { Drop(); }

  // The target while it is alive, else null.
  Referenceable* Target() const { return life_ && life_->alive ? target_ : nullptr; }
  // True while the target exists.
  explicit operator bool() const { return life_ && life_->alive; }
  // Forgets the target.
  void Reset() {
    Drop();
    target_ = nullptr;
    typed_ = nullptr;
  }

 protected:
  void Set(Referenceable* target, void* typed) {
    if (target) target->Life()->Retain();
    Drop();
    target_ = target;
    typed_ = typed;
    life_ = target ? target->Life() : nullptr;
  }
  void* Typed() const { return life_ && life_->alive ? typed_ : nullptr; }

 private:
  void Drop() {
    if (life_) life_->Release();
    life_ = nullptr;
  }
  Referenceable* target_ = nullptr;
  void* typed_ = nullptr;  // the target as T* (differs from target_ for interfaces)
  LifeToken* life_ = nullptr;
};

// Weak reference to a scene object, transform, component, data asset, or an interface that a
// component implements. It tests false from the moment its target is destroyed.
template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(const Ref&) = default;
  Ref(Ref&&) noexcept = default;
  Ref& operator=(const Ref&) = default;
  Ref& operator=(Ref&&) noexcept = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Assign(target); }
  Ref(T& target) { Assign(&target); }
  Ref& operator=(T* target) {
    Assign(target);
    return *this;
  }
  Ref& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Assign(other.Get());
  }

  // The target while alive, else null.
  T* Get() const { return static_cast<T*>(Typed()); }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }

  // Points at `target` given as the engine object (used by the designer-file loader).
  bool AssignObject(Referenceable* target) {
    T* typed = CachedCast<T>(target);
    if (target && !typed) return false;
    Set(target, typed);
    return true;
  }

 private:
  void Assign(T* target) {
    if (!target) {
      Reset();
      return;
    }
    Referenceable* base;
    if constexpr (std::is_base_of_v<Referenceable, T>) {
      base = target;
    } else {
      base = CachedCast<Referenceable>(target);  // an interface of a component
    }
    Set(base, target);
  }
};

}  // namespace platform
