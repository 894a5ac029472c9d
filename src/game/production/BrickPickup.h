#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"

namespace platform {
class Collider;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class IAudio;
class Loader;
class Production;

// The yard's pickup volume. When the vehicle (tag unloaderTag, carrying a Loader) drives in, it
// moves the yard's bricks into the vehicle's stack, brickPerFrameCollection per frame, newest place
// first, with a sound per brick. It stops when the yard is empty or the vehicle leaves; only a new
// entry starts it again.
class BrickPickup : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<BrickPickup>& t);

  // True while the pickup has a brick to take.
  bool Loading() const { return loading; }

  // Finds the yard and the sound beside it.
  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  // A switched-off pickup stops; it must not stay "loading", or no entry would start it again.
  void OnDisable() override;

 private:
  platform::FrameTask Pickup();
  // Index of the highest yard place that holds a brick, or -1.
  int LastPopulated() const;
  // A pickup without its yard, or taking no brick per step, would never move a brick.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Ref<Production> production;
  platform::Ref<Loader> loader;
  bool loading = false;
  std::string unloaderTag;
  int brickPerFrameCollection = 1;
  platform::Ref<IAudio> sound;
};

}  // namespace game
