#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/TemplateRef.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Fills a three-dimensional grid along the world axes with copies of a template.
class PickablesHolderSpawner : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<PickablesHolderSpawner>& t);

  // Level set-up: layers (y) outermost, then x, then z innermost; each copy at the spawner's world
  // position + the cell's offset, unrotated, at the top of the scene. The spawner's rotation and
  // scale are not applied; a count of 0 or less on any axis gives no copies. Every call adds a
  // full new set.
  void Spawn();

 private:
  void ValidateFields(platform::ValidationReport& report) const;

  platform::TemplateRef pickableToSpawn;
  platform::Vec3i pickablesNumber{0, 0, 0};  // copies along x, y (layers) and z
  platform::Vec3 pickableOffset{0, 0, 0};    // spacing along x, y and z, world units
};

}  // namespace game
