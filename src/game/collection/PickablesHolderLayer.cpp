/*
 * Follows a group of holders from set-up to the last touch. Creation gathers them, so Init must
 * come later, as it works through that list. Init leaves the colliders solid; EnableLayer turns
 * them into triggers, and a touch then comes back through the holder's OnCollected to
 * HolderCollected, which compares the count with the list.
 */
#include "game/collection/PickablesHolderLayer.h"

#include "game/collection/PickablesHolder.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void PickablesHolderLayer::Describe(platform::TypeBuilder<PickablesHolderLayer>& t) {
  t.Operation("Init", &PickablesHolderLayer::Init).Operation("EnableLayer", &PickablesHolderLayer::EnableLayer);
}

void PickablesHolderLayer::OnCreate() {
  std::vector<PickablesHolder*> found;
  GetObject().GetComponentsInChildren(found);
  pickablesHolders.assign(found.begin(), found.end());
}

void PickablesHolderLayer::OnDestroy() {
  // The holders' events keep a handler bound to this object, so it is taken out before the object
  // goes.
  for (const platform::Ref<PickablesHolder>& h : pickablesHolders) {
    if (PickablesHolder* holder = h.Get()) holder->OnCollected.Remove<&PickablesHolderLayer::HolderCollected>(this);
  }
}

void PickablesHolderLayer::Init(const platform::Color& color) {
  for (const platform::Ref<PickablesHolder>& h : pickablesHolders) {
    PickablesHolder* holder = h.Get();
    if (!holder) continue;
    if (platform::Collider* c = holder->Collider.Get()) c->SetIsTrigger(false);
    // One subscription per holder however often the level set-up calls Init: a second one would
    // count each touch twice and report the layer cleaned with half of it still standing.
    auto counting = platform::Delegate<>::Bind<&PickablesHolderLayer::HolderCollected>(this);
    if (!holder->OnCollected.Contains(counting)) holder->OnCollected.Add(counting);
    holder->SetPickableColor(color);
  }
}

void PickablesHolderLayer::HolderCollected() {
  ++pickableHolderCollected;
  // With three holders gathered, the first two touches bring the count to 1 and 2, and the third
  // raises the event.
  if (pickableHolderCollected >= static_cast<int>(pickablesHolders.size())) CleanedLayer.Raise();
}

void PickablesHolderLayer::EnableLayer() {
  for (const platform::Ref<PickablesHolder>& h : pickablesHolders) {
    if (PickablesHolder* holder = h.Get()) {
      if (platform::Collider* c = holder->Collider.Get()) c->SetIsTrigger(true);
    }
  }
}

}  // namespace game
