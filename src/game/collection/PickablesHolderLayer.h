#pragma once
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class PickablesHolder;

// A group of pickables holders set up together: coloured and made solid by Init, made touchable by
// EnableLayer, and reported cleaned once every one of them has been touched.
class PickablesHolderLayer : public platform::Component {
 public:
  // Raised when every holder of the group has been touched.
  platform::Event<> CleanedLayer;

  static void Describe(platform::TypeBuilder<PickablesHolderLayer>& t);

  // Colours the holders' parts, makes their colliders solid and starts counting their touches.
  // Calling it again recolours and makes solid again, but counts each touch still once.
  void Init(const platform::Color& color);
  // Makes the holders' colliders trigger volumes, so that the vehicle can touch them.
  void EnableLayer();

  // The holders, in hierarchy order.
  const std::vector<platform::Ref<PickablesHolder>>& Holders() const { return pickablesHolders; }
  // How many holders have been touched since Init.
  int CollectedCount() const { return pickableHolderCollected; }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // Counting handler of the holders' OnCollected.
  void HolderCollected();

  std::vector<platform::Ref<PickablesHolder>> pickablesHolders;
  int pickableHolderCollected = 0;
};

}  // namespace game
