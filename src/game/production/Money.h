#pragma once
#include <string_view>

#include "game/production/GoodsTravel.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class IAudio;
class Inventory;

// A money bundle on a money pile, worth BaseValue × ValueMultiplayer. Touching it with a collider
// tagged "Player" collects it, at rest or still on its way: the pile frees its place, the money
// goes to the inventory, its sound (the first IAudio on its object, if any) plays and the bundle
// switches off, back into the pile's pool.
class Money : public platform::Component {
 public:
  // Raised with the bundle when it is collected (its pile frees the place).
  platform::Event<Money&> Collected;

  // The tag that collects bundles.
  static constexpr std::string_view PLAYER = "Player";

  // Money per unit of multiplier.
  int BaseValue = 100;
  // Multiplier, set by the pile at each production.
  int ValueMultiplayer = 1;

  static void Describe(platform::TypeBuilder<Money>& t);

  // BaseValue × ValueMultiplayer, held at the limits of an int instead of wrapping round.
  int Value() const;
  // The bundle's way to its place; the pile starts it, collecting ends it.
  GoodsTravel& Travel() { return travel; }

  // Finds the sound of collecting.
  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  // A bundle without the inventory would vanish with its money.
  void ValidateFields(platform::ValidationReport& report) const;

  Inventory* inventory = nullptr;
  GoodsTravel travel;
  platform::Ref<IAudio> sound;
};

}  // namespace game
