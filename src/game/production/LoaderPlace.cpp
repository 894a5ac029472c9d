/*
 * Builds the empty object a carried brick hangs from, ties a brick to it and lets it go again.
 */
#include "game/production/LoaderPlace.h"

#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/World.h"

namespace game {

LoaderPlace::LoaderPlace(platform::Transform& parent, const platform::Vec3& position, const platform::Vec3& rotation) {
  platform::SceneObject* object = platform::World::Current().CreateObject("LoaderPlace");
  platform::Transform& t = object->GetTransform();
  t.SetParent(&parent, true);
  // Set after the parenting, so that position and rotation count from the parent, not from the
  // world.
  t.SetLocalPosition(position);
  t.SetLocalRotation(platform::math::Euler(rotation));
  t.ReserveChildren(1);  // its brick joins it without allocating
  Place = &t;
}

void LoaderPlace::SetItem(platform::Transform& item) {
  Item = &item;
  if (platform::Transform* place = Place.Get()) item.SetParent(place, true);
}

void LoaderPlace::Release() {
  // Killed before the handles are emptied: an empty handle could no longer stop a running tween.
  SettleMove.Kill();
  SettleTurn.Kill();
  SettleMove = platform::Tween();
  SettleTurn = platform::Tween();
  Item = nullptr;
}

}  // namespace game
