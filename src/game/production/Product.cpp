#include "game/production/Product.h"

#include "game/production/Production.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void Product::Describe(platform::TypeBuilder<Product>& t) { t.Field("collectorTag", &Product::collectorTag); }

void Product::Init(Production& owner) {
  production = &owner;
  Collider = GetComponent<platform::Collider>();
}

void Product::Collect() {
  // Still sliding to its place, the brick would land on a place that is free again and may
  // already be promised to the next brick.
  travel.Kill();
  if (Production* p = production.Get()) p->ClearProductPlace(*this);
}

void Product::OnEnable() {
  if (platform::Collider* c = Collider.Get()) c->SetEnabled(true);
}

void Product::OnTriggerEnter(platform::Collider& other) {
  if (!other.GetObject().CompareTag(collectorTag)) return;
  if (platform::Collider* c = Collider.Get()) c->SetEnabled(false);
  Collect();
}

}  // namespace game
