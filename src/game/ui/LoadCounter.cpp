#include "game/ui/LoadCounter.h"

#include <algorithm>

#include "game/core/Inventory.h"
#include "platform/assets/ValidationReport.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiText.h"

namespace game {

void LoadCounter::Describe(platform::TypeBuilder<LoadCounter>& t) {
  t.Field("inventory", &LoadCounter::inventory)
      .Field("fullColor", &LoadCounter::fullColor)
      .Validate(&LoadCounter::ValidateFields);
}

void LoadCounter::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "must be set: the counter has no load to show");
  if (!GetComponentInChildren<platform::UiText>(true)) {
    report.Error("", "needs a UiText on its object or below it to show the load in");
  }
}

void LoadCounter::OnCreate() {
  text_ = GetComponentInChildren<platform::UiText>(true);
  if (text_) color_ = text_->GetColor();
}

void LoadCounter::OnFrame() {
  if (!text_ || !inventory) return;
  const int collected = inventory->Collected(), capacity = inventory->Capacity();
  if (collected != shownCollected_ || capacity != shownCapacity_) {
    shownCollected_ = collected;
    shownCapacity_ = capacity;
    // Chunks already flying when the load fills still arrive, so the load can pass the capacity by
    // a few; the player is shown a full load, not "27/20".
    countText.Clear().Append(std::min(collected, capacity)).Append('/').Append(capacity);
    text_->SetText(countText);
    text_->SetColor(collected >= capacity ? fullColor : color_);
  }
}

}  // namespace game
