/*
 * Bursts a group of loose parts at the first touch by an object tagged Loader. Creation gathers
 * the parts under the object, the touch sends each of them toward the toucher's transform, and
 * OnCollected then tells the subscribers. Spawn can lengthen the same list later, so the parts it
 * adds there burst and take colour with the rest.
 */
#include "game/collection/PickablesHolder.h"

#include "game/collection/Pickables.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void PickablesHolder::Describe(platform::TypeBuilder<PickablesHolder>& t) {
  t.Operation("Spawn", &PickablesHolder::Spawn).Operation("SetPickableColor", &PickablesHolder::SetPickableColor);
}

void PickablesHolder::OnCreate() {
  Collider = GetComponent<platform::Collider>();
  std::vector<Pickables*> found;
  GetObject().GetComponentsInChildren(found);
  pickables.assign(found.begin(), found.end());
  pickablesNumber = static_cast<int>(pickables.size());
}

void PickablesHolder::OnTriggerEnter(platform::Collider& other) {
  if (touched || !other.GetObject().CompareTag(LOADER)) return;
  touched = true;
  if (platform::Collider* c = Collider.Get()) c->SetEnabled(false);
  platform::Transform& target = other.GetTransform();
  for (const platform::Ref<Pickables>& p : pickables) {
    if (Pickables* part = p.Get()) part->Collect(target);
  }
  // Raised after the loop, so subscribers find the parts already started.
  OnCollected.Raise();
}

void PickablesHolder::SetPickableColor(const platform::Color& color) {
  for (const platform::Ref<Pickables>& p : pickables) {
    if (Pickables* part = p.Get()) part->SetColor(color);
  }
}

void PickablesHolder::Spawn() {
  for (platform::Transform* child : GetTransform().Children()) {
    platform::SceneObject& o = child->GetObject();
    // A child that already has a part is skipped, so a second call gives it no second one.
    if (!o.IsAlive() || o.GetComponent<Pickables>() || o.GetComponent<platform::Collider>()) continue;
    Pickables* part = o.AddComponent<Pickables>();
    // The same rule as on creation: parts under inactive objects are not the holder's.
    if (o.ActiveInHierarchy()) pickables.emplace_back(part);
  }
  pickablesNumber = static_cast<int>(pickables.size());
}

}  // namespace game
