#include "game/collection/CapacityLiquidVizual.h"

#include "game/collection/LiquidController.h"
#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"

namespace game {
namespace {

// The share of the capacity the load takes, not clamped. A capacity below 1 cannot come from a
// valid inventory; it counts any load as exactly full instead of dividing by it.
float LoadShare(const Inventory& inventory) {
  const int capacity = inventory.Capacity();
  if (capacity <= 0) return inventory.Collected() > 0 ? 1.0f : 0.0f;
  return static_cast<float>(inventory.Collected()) / static_cast<float>(capacity);
}

}  // namespace

void CapacityLiquidVizual::Describe(platform::TypeBuilder<CapacityLiquidVizual>& t) {
  t.Field("inventory", &CapacityLiquidVizual::inventory).Validate(&CapacityLiquidVizual::ValidateFields);
}

void CapacityLiquidVizual::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: the tank would never fill");
}

void CapacityLiquidVizual::OnCreate() {
  liquid = GetComponent<LiquidController>();
  if (inventory) ListenWhileEnabled<&CapacityLiquidVizual::ChangeLiquid>(inventory->CollectedChanged);
}

void CapacityLiquidVizual::OnFirstFrame() {
  ChangeLiquid();
  if (LiquidController* l = liquid.Get()) l->SetLiquidFill(0);
}

void CapacityLiquidVizual::ChangeLiquid() {
  LiquidController* l = liquid.Get();
  if (!l || !inventory) return;
  // Without a game manager the liquid keeps the colour it has.
  if (const GameManager* manager = GameManager::Instance()) l->SetColor(manager->CurrentLayerColor());
  l->SetLiquidFill(LoadShare(*inventory));
}

}  // namespace game
