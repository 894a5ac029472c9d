#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/tween/Tween.h"

namespace platform {
class Transform;
}  // namespace platform

namespace game {

// One place of the vehicle's carried stack: an empty object under the stack's holder, so it moves
// and turns with the vehicle, and the brick that holds it.
struct LoaderPlace {
  // Makes the place object under `parent` at the local `position`, turned by the Euler angles
  // `rotation` (degrees); the place starts free.
  LoaderPlace(platform::Transform& parent, const platform::Vec3& position, const platform::Vec3& rotation);

  // Takes `item` into the place: it joins the place object where it is in the world, to settle later.
  void SetItem(platform::Transform& item);
  // Lets the item go: the place is free, and the item stops settling where it is now, so that
  // whoever took it moves it alone.
  void Release();
  // True while no live brick holds the place.
  bool IsFree() const { return !Item; }

  // The place object.
  platform::Ref<platform::Transform> Place;
  // The brick holding the place; none (or a destroyed one) means free.
  platform::Ref<platform::Transform> Item;
  // The item's settling into the place (local position and local rotation to zero).
  platform::Tween SettleMove;
  platform::Tween SettleTurn;
};

}  // namespace game
