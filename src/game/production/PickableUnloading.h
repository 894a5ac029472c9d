#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"

namespace platform {
class Collider;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;
class Production;

// A simpler brick station: while the vehicle (tag unloaderTag) is inside, it drains the load one
// step per frame, one brick per step, at a fixed amount per step worked out from the load when the
// draining starts (the load ÷ productionDivider, at least 1). Leaving ends the draining at its next
// step; what is left of the load stays in the inventory.
class PickableUnloading : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<PickableUnloading>& t);

  // True from the vehicle's entry until it leaves or the load runs out.
  bool Unloading() const { return unloading; }

  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  platform::FrameTask Drain();
  // A station without its load or its yard could do nothing; a divider below 1 divides by zero.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  platform::Ref<Production> production;
  int productionDivider = 100;
  std::string unloaderTag;
  bool unloading = false;
};

}  // namespace game
