#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;
class LiquidController;

// Fills the vehicle's tank as the load grows, in the colour of the layer being dug. Each change
// of the load recolours the liquid too, so the last chunk of a layer shows the next one's colour.
class CapacityLiquidVizual : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<CapacityLiquidVizual>& t);

  // Takes the liquid controller of the own object; listens to the load while enabled (without
  // showing it yet).
  void OnCreate() override;
  // The layer's colour on an empty tank.
  void OnFirstFrame() override;

 private:
  // The change handler: the current layer's colour, and the fill Collected / Capacity (above 1
  // for a load above capacity).
  void ChangeLiquid();
  // Without the inventory the tank would never fill.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  platform::Ref<LiquidController> liquid;
};

}  // namespace game
