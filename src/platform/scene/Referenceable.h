#pragma once
#include <cstdint>

#include "platform/scene/BlockPool.h"

namespace platform {

// Shared liveness record of an engine object. Refs and delegates hold it weakly: it outlives the
// object until the last holder lets go, and says whether the object still exists.
struct LifeToken : Pooled {
  bool alive = true;
  std::uint32_t holders = 1;  // the object itself plus every Ref/Delegate pointing at it

  void Retain() { ++holders; }
  // Drops one holder; frees the token when nobody holds it any more.
  void Release() {
    if (--holders == 0) delete this;
  }
};

// Base of everything a Ref can point at: scene objects, transforms, components and data assets.
// They and their liveness records come from the pools.
class Referenceable : public Pooled {
 public:
  Referenceable() : life_(new LifeToken) {}
  Referenceable(const Referenceable&) = delete;
  Referenceable& operator=(const Referenceable&) = delete;
  virtual ~Referenceable() {
    life_->alive = false;
    life_->Release();
  }

  // False from the moment the object is destroyed (before its memory is freed).
  bool IsAlive() const { return life_->alive; }
  // The liveness record Refs share.
  LifeToken* Life() const { return life_; }

 protected:
  // Marks the object dead: every Ref to it tests false from now on.
  void MarkDead() { life_->alive = false; }

 private:
  LifeToken* life_;
};

}  // namespace platform
