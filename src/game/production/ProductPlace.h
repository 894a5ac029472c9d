#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace game {

class Product;

// One place of a brick yard: a fixed world position and the brick that holds it.
struct ProductPlace {
  // A free place at that world position.
  explicit ProductPlace(const platform::Vec3& position);

  // World position, fixed when the place is made.
  platform::Vec3 Position;
  // The brick holding the place (reserved from the moment it is produced); none means free. A
  // destroyed brick counts as none.
  platform::Ref<Product> Populated;
};

}  // namespace game
