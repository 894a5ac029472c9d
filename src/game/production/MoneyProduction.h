#pragma once
#include <vector>

#include "game/production/MoneyPlace.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/TemplateRef.h"

namespace platform {
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Money;

// A money pile beside the money station. Each ProduceMoney(multiplayer) puts one bundle worth
// BaseValue × multiplayer on the pile, laid out on the same place grid as the brick yard: the
// lowest free place is reserved, a bundle is taken from the pool (a switched-off one, else a new
// copy of the template) and slides from the start of the production line to its end and on to the
// place, with the tween system's default easing. A collected bundle frees its place through its
// Collected event and switches itself off, back into the pool. Bundles are never destroyed and
// places never removed. The pile makes prewarmCount bundles, switched off, on its first frame, so
// that a sale reuses them instead of copying the template while the game is played.
class MoneyProduction : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<MoneyProduction>& t);

  // Fills the pool up to prewarmCount switched-off bundles.
  void OnFirstFrame() override;

  // Puts one bundle worth BaseValue × multiplayer on the pile.
  void ProduceMoney(int multiplayer);

  // Every bundle this pile has made, in the order made.
  const std::vector<platform::Ref<Money>>& MoneyPool() const { return moneyPool; }
  // The places made so far, in index order.
  const std::vector<MoneyPlace>& MoneyPlaces() const { return moneyPlaces; }

 private:
  // The first switched-off bundle of the pool, else a new copy of the template, subscribed to once
  // (null only when the template cannot be copied).
  Money* GetMoney();
  // A new copy of the template in the pool, subscribed to once (null when it cannot be copied).
  Money* NewMoney();
  // Place number `index`, at its grid position from where the pile stands now.
  MoneyPlace GenerateNewPlace(int index) const;
  // Index of the lowest free place, made when none is free.
  int GetMoneyPlace();
  // A collected bundle gives its place up.
  void ClearMoneyPlace(Money& money);
  // The place grid and the bundles' way need these; a file without them is refused.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::TemplateRef money;
  platform::Vec3 centerOffset{0, 0, 0};
  platform::Vec3 offset{0, 0, 0};
  platform::Vec2i moneyLayout{0, 0};
  platform::Ref<platform::Transform> startProductionPoint;
  platform::Ref<platform::Transform> endOfProductionLine;
  float productionDuration = 1;
  // Bundles made before play needs them; beyond these the pool grows one copy at a time.
  int prewarmCount = 0;
  std::vector<platform::Ref<Money>> moneyPool;
  std::vector<MoneyPlace> moneyPlaces;
};

}  // namespace game
