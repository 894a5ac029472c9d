#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace game {

class Money;

// One place of a money pile: a fixed world position and the bundle that holds it.
struct MoneyPlace {
  // A free place at that world position.
  explicit MoneyPlace(const platform::Vec3& position);

  // World position, fixed when the place is made.
  platform::Vec3 Position;
  // The bundle holding the place (reserved from the moment it is produced); none means free. A
  // destroyed bundle counts as none.
  platform::Ref<Money> Populated;
};

}  // namespace game
