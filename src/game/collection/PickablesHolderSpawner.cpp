/*
 * Copies a template into the cells of a box-shaped grid whose first cell lies on the spawner's own
 * position.
 */
#include "game/collection/PickablesHolderSpawner.h"

#include "platform/assets/ValidationReport.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/scene/World.h"

namespace game {

void PickablesHolderSpawner::Describe(platform::TypeBuilder<PickablesHolderSpawner>& t) {
  t.Field("pickableToSpawn", &PickablesHolderSpawner::pickableToSpawn)
      .Field("pickablesNumber", &PickablesHolderSpawner::pickablesNumber)
      .Field("pickableOffset", &PickablesHolderSpawner::pickableOffset)
      .Operation("Spawn", &PickablesHolderSpawner::Spawn)
      .Validate(&PickablesHolderSpawner::ValidateFields);
}

void PickablesHolderSpawner::ValidateFields(platform::ValidationReport& report) const {
  // Only a warning, because Spawn returns early without a template.
  if (!pickableToSpawn) report.Warning("pickableToSpawn", "is not set: Spawn copies nothing");
}

void PickablesHolderSpawner::Spawn() {
  if (!pickableToSpawn) return;
  platform::World& world = platform::World::Current();
  const platform::Vec3 origin = GetTransform().Position();
  for (int i = 0; i < pickablesNumber.y; ++i) {
    for (int j = 0; j < pickablesNumber.x; ++j) {
      for (int k = 0; k < pickablesNumber.z; ++k) {
        // Counts of (3, 2, 1) with an offset of (2, 1, 1) give six copies: x at 0, 2 and 4 on the
        // lowest layer, then the same three one unit higher. Multiplying by the index, rather than
        // adding up steps, keeps rounding errors from building up along a row.
        const platform::Vec3 offset(pickableOffset.x * static_cast<float>(j), pickableOffset.y * static_cast<float>(i),
                                    pickableOffset.z * static_cast<float>(k));
        world.Instantiate(pickableToSpawn, origin + offset, platform::math::Identity());
      }
    }
  }
}

}  // namespace game
