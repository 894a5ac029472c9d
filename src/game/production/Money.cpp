#include "game/production/Money.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/core/Inventory.h"
#include "game/effects/IAudio.h"
#include "platform/assets/ValidationReport.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void Money::Describe(platform::TypeBuilder<Money>& t) {
  t.Field("inventory", &Money::inventory)
      .Field("BaseValue", &Money::BaseValue)
      .Field("ValueMultiplayer", &Money::ValueMultiplayer)
      .Validate(&Money::ValidateFields);
}

void Money::ValidateFields(platform::ValidationReport& report) const {
  if (!inventory) report.Error("inventory", "is not set: a collected bundle's money would be lost");
}

int Money::Value() const {
  // A wrapped product would take money away from the player.
  const std::int64_t value = static_cast<std::int64_t>(BaseValue) * ValueMultiplayer;
  return static_cast<int>(
      std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void Money::OnCreate() { sound = GetComponent<IAudio>(); }

void Money::OnTriggerEnter(platform::Collider& other) {
  if (!other.GetObject().CompareTag(PLAYER)) return;
  // Collected on its way: it must not land on the place it just gave up, or slide about once the
  // pile hands it out again.
  travel.Kill();
  Collected.Raise(*this);
  if (inventory) inventory->AddMoney(Value());
  // The sound plays through the shared effects source, so switching the bundle off does not cut it.
  if (IAudio* s = sound.Get()) s->Play();
  GetObject().SetActive(false);
}

}  // namespace game
