#pragma once
#include <type_traits>

#include "platform/scene/Referenceable.h"

namespace platform {

// A callback: an object and one of its member functions, or a free function. Two delegates are
// equal when they name the same function on the same object, so Remove takes out exactly what Add
// put in. A delegate bound to an engine object is skipped once that object is destroyed.
template <class... Args>
class Delegate {
 public:
  using Thunk = void (*)(void*, Args...);

  Delegate() = default;
  Delegate(const Delegate& o) : target_(o.target_), thunk_(o.thunk_), life_(o.life_) {
    if (life_) life_->Retain();
  }
  Delegate& operator=(const Delegate& o) {
    if (this != &o) {
      if (o.life_) o.life_->Retain();
      if (life_) life_->Release();
      target_ = o.target_;
      thunk_ = o.thunk_;
      life_ = o.life_;
    }
    return *this;
  }
  ~Delegate() {
    if (life_) life_->Release();
  }

  // Binds member function Method of obj.
  template <auto Method, class T>
  static Delegate Bind(T* obj) {
    Delegate d;
    d.target_ = obj;
    d.thunk_ = [](void* t, Args... args) { (static_cast<T*>(t)->*Method)(args...); };
    if constexpr (std::is_base_of_v<Referenceable, T>) {
      d.life_ = obj->Life();
      d.life_->Retain();
    }
    return d;
  }
  // Binds free function Function.
  template <auto Function>
  static Delegate Bind() {
    Delegate d;
    d.thunk_ = [](void*, Args... args) { Function(args...); };
    return d;
  }
  // Binds a thunk and target directly (engine wiring); life may be null.
  static Delegate Raw(void* target, Thunk thunk, LifeToken* life) {
    Delegate d;
    d.target_ = target;
    d.thunk_ = thunk;
    d.life_ = life;
    if (life) life->Retain();
    return d;
  }

  // True when bound and its object, if any, is alive.
  bool IsLive() const { return thunk_ && (!life_ || life_->alive); }
  // Calls the function when live.
  void Invoke(Args... args) const {
    if (IsLive()) thunk_(target_, args...);
  }
  bool operator==(const Delegate& o) const { return target_ == o.target_ && thunk_ == o.thunk_; }

 private:
  void* target_ = nullptr;
  Thunk thunk_ = nullptr;
  LifeToken* life_ = nullptr;
};

}  // namespace platform
