#pragma once
#include <string>
#include <vector>

#include "platform/scene/FrameSystem.h"
#include "platform/scene/Ref.h"

namespace game {
class GameManager;
class Inventory;
}  // namespace game

namespace app {

// What each level completed in a run took: its play time, the money earned and spent in it, the
// upgrades bought and the bricks delivered to its bridge. Watched from outside the game, as a
// service of the world: it starts listening to each level as soon as the level is live.
class LevelStats : public platform::FrameSystem {
 public:
  struct Entry {
    std::string scene;
    double seconds = 0;
    long long moneyEarned = 0;
    long long moneySpent = 0;
    int upgradesBought = 0;
    int bricksDelivered = 0;
  };

  LevelStats() = default;
  LevelStats(const LevelStats&) = delete;
  LevelStats& operator=(const LevelStats&) = delete;
  ~LevelStats() override;

  void OnSceneLoaded() override;
  // The levels completed so far, in order.
  const std::vector<Entry>& Completed() const { return completed_; }

 private:
  void OnMoneyChanged();
  void OnLevelComplete();
  int UpgradeLevels() const;

  platform::Ref<game::GameManager> manager_;
  game::Inventory* inventory_ = nullptr;
  bool finished_ = false;  // the current level was completed (its end show may still run)
  int lastMoney_ = 0;
  int startUpgrades_ = 0;
  Entry current_;
  std::vector<Entry> completed_;
};

}  // namespace app
