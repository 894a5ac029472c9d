/*
 * Places a copy of a template at each point that the formation on the same object yields, measured
 * from the spawner's position.
 */
#include "game/collection/Spawner.h"

#include "game/collection/FormationBase.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace game {

void Spawner::Describe(platform::TypeBuilder<Spawner>& t) {
  t.Field("toSpawn", &Spawner::toSpawn).Operation("Spawn", &Spawner::Spawn).Validate(&Spawner::ValidateFields);
}

void Spawner::ValidateFields(platform::ValidationReport& report) const {
  if (!toSpawn) report.Warning("toSpawn", "is not set: Spawn copies nothing");
  if (!GetObject().GetComponent<FormationBase>()) {
    report.Error("",
                 "the spawner has no formation (a BoxFormation or RadialFormation on its object): Spawn has no points");
  }
}

// Looks the formation up on first use and keeps the reference; while that is empty, each call
// looks again.
FormationBase* Spawner::Formation() {
  if (!formation) formation = GetComponent<FormationBase>();
  return formation.Get();
}

void Spawner::Spawn() {
  FormationBase* f = Formation();
  if (!toSpawn || !f) return;
  platform::World& world = platform::World::Current();
  // Copies take the prototype's own rotation; the spawner's turns neither them nor the points.
  const platform::Quat rotation = toSpawn.prototype->GetTransform().Rotation();
  // The loop keeps the returned sequence alive to its end, and each copy is made before the next
  // point is computed.
  for (const platform::Vec3& point : f->EvaluatePoints()) {
    world.Instantiate(toSpawn, GetTransform().Position() + point, rotation);
  }
}

}  // namespace game
