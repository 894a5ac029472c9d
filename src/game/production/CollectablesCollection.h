#pragma once
#include <string_view>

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
class MoneyProduction;
class Unloader;

// The money station: while the vehicle (tag "Loader", carrying an Unloader) is inside, it drains
// the load one step per frame, one money bundle per step. The amount per step is fixed from the
// load when the draining starts (the load ÷ productionDivider, at least 1) and is also each
// bundle's multiplier. Leaving stops the draining at once; what is left stays in the inventory.
class CollectablesCollection : public platform::Component {
 public:
  // The tag of the vehicle's collider.
  static constexpr std::string_view LOADER = "Loader";

  static void Describe(platform::TypeBuilder<CollectablesCollection>& t);

  // True while draining may go on.
  bool Unloading() const { return unloading; }

  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  platform::FrameTask Drain();
  // A station without its load or its pile could do nothing; a divider below 1 divides by zero.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Ref<Unloader> unloader;
  bool unloading = false;
  Inventory* inventory = nullptr;
  platform::Ref<MoneyProduction> moneyProduction;
  int productionDivider = 100;
};

}  // namespace game
