/*
 * Keeps an entry for each completed level with its time, money flow, upgrades and bridge progress.
 * A scene load that brings a new game manager starts a fresh entry and notes the starting values;
 * money changes then add to it, and the completion event turns the starting values into
 * differences and stores the entry. A level left before completion is dropped when the next one
 * starts.
 */
#include "app/lib/LevelStats.h"

#include "game/core/GameManager.h"
#include "game/core/Inventory.h"
#include "game/core/UpgradeHandler.h"
#include "game/production/Bridge.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"

namespace app {

LevelStats::~LevelStats() {
  if (inventory_) inventory_->MoneyChanged.Remove<&LevelStats::OnMoneyChanged>(this);
}

int LevelStats::UpgradeLevels() const {
  auto* upgrades = platform::AssetDatabase::Get().LoadDataAsset<game::UpgradeHandler>("UpgradeHandler");
  if (!upgrades) return 0;
  return upgrades->SpeedUpgradeLevel() + upgrades->CapacityUpgradeLevel() + upgrades->PowerUpgradeLevel();
}

void LevelStats::OnSceneLoaded() {
  game::GameManager* gm = game::GameManager::Instance();
  if (!gm || gm == manager_.Get()) return;
  // A new level has started. Its manager replaces its completion list when it is created, so the
  // listener goes on now, after it.
  manager_ = platform::Ref<game::GameManager>(gm);
  gm->LevelComplete.Add<&LevelStats::OnLevelComplete>(this);
  if (!inventory_) {
    inventory_ = platform::AssetDatabase::Get().LoadDataAsset<game::Inventory>("Inventory");
    if (inventory_) inventory_->MoneyChanged.Add<&LevelStats::OnMoneyChanged>(this);
  }
  finished_ = false;
  current_ = Entry{};
  current_.scene =
      platform::World::CurrentOrNull() ? platform::World::CurrentOrNull()->ActiveSceneName() : std::string();
  // Holds the start time until completion, when it becomes the time taken: 12 at the start and 72
  // at the end give 60.
  current_.seconds = platform::Time::CurrentTime();
  lastMoney_ = inventory_ ? inventory_->Money() : 0;
  startUpgrades_ = UpgradeLevels();
}

void LevelStats::OnMoneyChanged() {
  if (!inventory_ || !manager_ || finished_) return;
  const int money = inventory_->Money();
  // Widened before subtracting so that the difference cannot overflow an int. From 100 to 70 the
  // change is -30, which adds 30 to moneySpent.
  const long long change = static_cast<long long>(money) - lastMoney_;
  if (change > 0) current_.moneyEarned += change;
  if (change < 0) current_.moneySpent -= change;
  lastMoney_ = money;
}

void LevelStats::OnLevelComplete() {
  // A repeated completion event must not store the entry twice. Once finished_ is set, later money
  // changes are ignored too.
  if (finished_) return;
  finished_ = true;
  current_.seconds = platform::Time::CurrentTime() - current_.seconds;
  current_.upgradesBought = UpgradeLevels() - startUpgrades_;
  for (platform::SceneObject* root : platform::World::Current().ActiveScene().Roots()) {
    if (game::Bridge* bridge = root->GetComponentInChildren<game::Bridge>(true)) {
      current_.bricksDelivered = bridge->ProgressIndex();
      break;
    }
  }
  completed_.push_back(current_);
}

}  // namespace app
