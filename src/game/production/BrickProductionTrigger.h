#pragma once
#include <algorithm>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"

namespace platform {
class Animator;
class Collider;
class ParticleSystem;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class IAudio;
class Inventory;
class Production;
class Unloader;

// The brick station. While the vehicle (tag unloaderTag, carrying an Unloader) is inside its
// volume, it drains the load one step per frame: each step makes one brick on the yard and takes
// dirtNeededForBrick units (the last brick takes what is left), with the station's sucking
// particles, animation and sound and the vehicle's pouring particles running meanwhile. Leaving
// stops everything at once; what is left of the load stays in the inventory.
class BrickProductionTrigger : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<BrickProductionTrigger>& t);

  // Units of load one brick takes.
  int DirtNeededForBrick() const { return std::max(1, dirtNeededForBrick); }

  // Computes the animator parameter's id and finds the station's sound.
  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;

 private:
  platform::FrameTask ProduceBricks();
  // Station and vehicle effects off.
  void StopEffects();
  // A station without its load or its yard could do nothing; a brick of no load would never end.
  void ValidateFields(platform::ValidationReport& report) const;

  std::string unloaderTag;
  Inventory* inventory = nullptr;
  platform::Ref<Production> production;
  platform::Ref<Unloader> unloader;
  int dirtNeededForBrick = 10;
  platform::Ref<platform::ParticleSystem> suckingParticles;
  platform::Ref<platform::Animator> suckingAnimation;
  int suckingHash = 0;
  platform::Ref<IAudio> sound;
};

}  // namespace game
