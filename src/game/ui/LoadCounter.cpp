#include "game/ui/LoadCounter.h"

#include <algorithm>

#include "game/core/Helper.h"
#include "game/core/Inventory.h"
#include "platform/assets/ValidationReport.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace game {

void LoadCounter::Describe(platform::TypeBuilder<LoadCounter>& t) {
  t.Field("inventory", &LoadCounter::inventory)
      .Field("target", &LoadCounter::target)
      .Field("worldOffset", &LoadCounter::worldOffset)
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
  background_ = GetComponent<platform::UiImage>();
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
  const platform::Transform* vehicle = target.Get();
  const platform::Camera* camera = Helper::Camera();
  if (!vehicle || !camera) return;
  const platform::Vec3 at = camera->WorldToScreenPoint(vehicle->Position() + worldOffset);
  // Behind the camera the projection mirrors: nothing sensible to show.
  text_->SetEnabled(at.z > 0);
  if (background_) background_->SetEnabled(at.z > 0);
  GetTransform().SetPosition(platform::Vec3(at.x, at.y, 0));
}

}  // namespace game
