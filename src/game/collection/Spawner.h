#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class FormationBase;

// Lays copies of a template out on the points of the formation on its own scene object.
class Spawner : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Spawner>& t);

  // Level set-up: one copy per formation point, in the formation's order, at the spawner's world
  // position + the point, with the template's own rotation, at the top of the scene. The spawner's
  // rotation and scale are not applied. Every call adds a full new set.
  void Spawn();

 private:
  // The formation of the own scene object, taken on first use and kept.
  FormationBase* Formation();
  void ValidateFields(platform::ValidationReport& report) const;

  platform::TemplateRef toSpawn;
  platform::Ref<FormationBase> formation;
};

}  // namespace game
