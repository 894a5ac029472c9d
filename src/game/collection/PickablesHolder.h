#pragma once
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Collider;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class Pickables;

// A scene object made of small loose parts. The first touch of the vehicle's collider bursts it:
// its collider goes off, every part hops and homes in on the vehicle, and OnCollected is raised.
class PickablesHolder : public platform::Component {
 public:
  // Tag of the vehicle's collider.
  static constexpr std::string_view LOADER = "Loader";

  // Raised once, when the vehicle touches the holder.
  platform::Event<> OnCollected;
  // The holder's own collider, taken on creation.
  platform::Ref<platform::Collider> Collider;

  static void Describe(platform::TypeBuilder<PickablesHolder>& t);

  // Colours every part.
  void SetPickableColor(const platform::Color& color);
  // Level set-up: gives each direct child that has neither a part nor a collider a part of its own.
  // The new parts join the holder's parts, so they burst with it.
  void Spawn();

  // The parts, in hierarchy order.
  const std::vector<platform::Ref<Pickables>>& Parts() const { return pickables; }
  // True once the vehicle has touched the holder.
  bool IsTouched() const { return touched; }

  void OnCreate() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  std::vector<platform::Ref<Pickables>> pickables;
  int pickablesNumber = 0;
  // A holder bursts once, even when two reports of the vehicle arrive in one physics step or its
  // collider is switched back on.
  bool touched = false;
};

}  // namespace game
