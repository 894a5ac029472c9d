#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class MeshRenderer;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;

// The debris heaped on the vehicle: of its mesh renderers, as many show as the load's share of
// the capacity covers, in hierarchy order; a full load (or more) shows them all.
class CapacityVisualizer : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<CapacityVisualizer>& t);

  // Takes the mesh renderers of the own object and its active descendants and hides them; listens
  // to the load while enabled (without showing it yet).
  void OnCreate() override;

 private:
  // Shows the first Collected / Capacity x debrisesLength renderers (truncated), hides the rest.
  void ShowDebris();
  // Without the inventory no debris would ever show.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  std::vector<platform::Ref<platform::MeshRenderer>> debrises;  // in hierarchy order
  int debrisesLength = 0;
};

}  // namespace game
