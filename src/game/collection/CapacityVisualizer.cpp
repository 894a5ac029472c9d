#include "game/collection/CapacityVisualizer.h"

#include <algorithm>

#include "game/core/Inventory.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void CapacityVisualizer::Describe(platform::TypeBuilder<CapacityVisualizer>& t) {
  t.Field("inventory", &CapacityVisualizer::inventory).Validate(&CapacityVisualizer::ValidateFields);
}

void CapacityVisualizer::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: no debris would ever show");
}

void CapacityVisualizer::OnCreate() {
  std::vector<platform::MeshRenderer*> found;
  GetObject().GetComponentsInChildren(found);
  debrises.assign(found.begin(), found.end());
  debrisesLength = static_cast<int>(debrises.size());
  for (platform::MeshRenderer* r : found) r->SetEnabled(false);
  if (inventory) ListenWhileEnabled<&CapacityVisualizer::ShowDebris>(inventory->CollectedChanged);
}

void CapacityVisualizer::ShowDebris() {
  if (debrisesLength == 0 || !inventory) return;
  const float length = static_cast<float>(debrisesLength);
  const int capacity = inventory->Capacity();
  // In floats, as the share times the count. A capacity below 1 cannot come from a valid
  // inventory; it counts any load as full instead of dividing by it.
  float share = capacity > 0 ? static_cast<float>(inventory->Collected()) / static_cast<float>(capacity) * length
                             : (inventory->Collected() > 0 ? length : 0.0f);
  // Bounded before the conversion: a load far above capacity shows all, never a wrapped count.
  share = std::clamp(share, 0.0f, length);
  const int count = static_cast<int>(share);
  for (int i = 0; i < debrisesLength; ++i) {
    if (platform::MeshRenderer* r = debrises[static_cast<std::size_t>(i)].Get()) r->SetEnabled(i < count);
  }
}

}  // namespace game
