#pragma once
#include <string_view>
#include <vector>

#include "game/core/GameScene.h"
#include "game/core/LevelLayer.h"
#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Inventory;
class UpgradeHandler;

// The level's point of reference: restores the saved state when the level starts, opens the
// collectable layers one after another, tells others the current layer's colour and progress,
// carries the level's completion event, and saves the whole state whenever the level is left,
// the application pauses or resumes, or it quits.
class GameManager : public platform::Component {
 public:
  // Save-store key of the current layer index.
  static constexpr std::string_view PROGRESS = "Progress";

  // The registered manager of the running level; null once it is destroyed.
  static GameManager* Instance() { return instance.Get(); }

  // Raised by the bridge once the level is complete. The manager's own reset of the layer index is
  // first; add callbacks on the first frame or later, as the manager replaces the list when created.
  platform::Event<> LevelComplete;
  // The plane the pieces' particles collide with.
  platform::Ref<platform::Transform> CollectableParticleKiller;
  // The scene that follows this level.
  GameScene NextLevel;

  static void Describe(platform::TypeBuilder<GameManager>& t);

  // The current layer's colour; the last layer's once all are cleared. Never reads past the
  // colours given (the last one stands in for missing ones); opaque white without any.
  platform::Color CurrentLayerColor() const;
  // Share of the layers cleared: 0 while the first is open, 1 once all are (0 without layers).
  float PrecentageDone() const;
  // Opens the next layer and shows the one after it; stops at the number of layers.
  void EnableNextLayer();
  // Hides the current layer's pieces (a developer action).
  void ClearCurrentLayer();

  // Index of the layer open for digging (the number of layers once all are cleared).
  int CurrentIndex() const { return currentIndex; }
  // Number of layers of the level.
  int LayerCount() const { return static_cast<int>(collectableLayers.size()); }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  int LoadProgress() const;
  // The colour of layer i: its own, else the last one given, else opaque white.
  platform::Color LayerColor(int i) const;
  LevelLayer* Layer(int i) const;
  // The manager's own first answer to LevelComplete.
  void OnLevelComplete();
  // Writes "Speed", "Capacity", "Power", "money", "Progress", "Scene" as one transaction, so the
  // stored state is never half old, half new. Once the level is complete it stores the next level
  // at its first layer: the finished level is never played again after a pause, quit or crash.
  void Save();
  // A level needs its inventory and upgrades; a missing layer reference would leave a gap.
  void ValidateFields(platform::ValidationReport& report) const;

  static platform::Ref<GameManager> instance;

  std::vector<platform::Ref<LevelLayer>> collectableLayers;  // in digging order
  std::vector<platform::Color> layersColors;                 // colour i belongs to layer i
  int currentIndex = 0;
  bool levelCompleted = false;  // LevelComplete was raised: saves point at NextLevel
  Inventory* inventory = nullptr;
  UpgradeHandler* upgrades = nullptr;
};

}  // namespace game
