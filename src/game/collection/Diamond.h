#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class ParticleSystem;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class DiamondSettings;
class Inventory;

// A diamond hidden in a piece of ground. When the piece breaks it jumps up and, once the jump
// has ended, vanishes with a sparkle and pays one unit of money.
class Diamond : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Diamond>& t);

  // Starts the jump; the money is paid when it ends. Only the first call counts, so a diamond
  // never pays twice.
  void Collect();

 private:
  // End of the jump: hide, sparkle, pay, sound.
  void Collected();
  // Without the inventory nothing could be paid; without the settings there is no jump.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  DiamondSettings* settings = nullptr;
  platform::Ref<platform::ParticleSystem> collectedParticle;
  bool collecting = false;
};

}  // namespace game
