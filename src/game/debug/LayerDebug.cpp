#include "game/debug/LayerDebug.h"

#include "game/core/GameManager.h"
#include "game/production/Bridge.h"
#include "platform/assets/ValidationReport.h"
#include "platform/input/InputContext.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void LayerDebug::Describe(platform::TypeBuilder<LayerDebug>& t) {
  t.Field("bridge", &LayerDebug::bridge).Operation("Clear", &LayerDebug::Clear).Validate(&LayerDebug::ValidateFields);
}

void LayerDebug::ValidateFields(platform::ValidationReport& report) const {
  if (!bridge) report.Warning("bridge", "is not set: skipping the last layer will not complete the level");
}

void LayerDebug::Clear(const platform::InputContext& context) {
  if (!context.Performed()) return;
  GameManager* manager = GameManager::Instance();
  // Every layer cleared (or a level without layers): no current layer to skip, and the bridge has
  // already seen the full share.
  if (!manager || manager->CurrentIndex() >= manager->LayerCount()) return;
  manager->ClearCurrentLayer();
  manager->EnableNextLayer();
  if (Bridge* b = bridge.Get()) b->ProgressUpdate();
}

}  // namespace game
