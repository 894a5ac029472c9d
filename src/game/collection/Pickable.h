#pragma once
#include <cstdint>
#include <string_view>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"

namespace platform {
class Collider;
class MeshRenderer;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class CollectableLayer;
class Inventory;
class Sucker;

// The loose chunk a piece of ground leaves when it breaks. Its own collider is the trigger that
// notices the vehicle's suction volume; once captured it flies to the suction point along the
// sucker's curve, and on arrival its layer counts it and the load grows by one.
class Pickable : public platform::Component {
 public:
  // Tag of the vehicle's suction volume.
  static constexpr std::string_view SUCKER = "Sucker";

  static void Describe(platform::TypeBuilder<Pickable>& t);

  // Level start: notes the layer and where the chunk lies, and hides it (collider a trigger, off).
  void Init(CollectableLayer& layer);
  // Its piece broke: the chunk shows, can be captured and sounds. Only a prepared chunk is
  // released, so a chunk can never be captured, or counted, twice.
  void EnablePickable();

  // True from capture to arrival.
  bool IsFlying() const { return state == State::Flying; }
  // True once the chunk has arrived and been counted.
  bool HasArrived() const { return state == State::Arrived; }

  void OnEnable() override;
  void OnTriggerEnter(platform::Collider& other) override;

 private:
  // Unprepared until its layer's Init: a chunk no layer knows of is never released.
  enum class State : std::uint8_t { Unprepared, Prepared, Released, Flying, Arrived };

  // The flight runs as a frame task from capture to arrival, so a chunk that is not flying costs
  // nothing per frame.
  platform::FrameTask Fly();
  // One frame of flight; true when the flight is over.
  bool FlightStep();
  void Arrive();
  // Without its collider the chunk could never be captured, without the inventory never counted:
  // either way its layer could never be cleared.
  void ValidateFields(platform::ValidationReport& report) const;

  platform::Ref<platform::Collider> collider;
  platform::Ref<platform::MeshRenderer> meshRend;
  platform::Ref<CollectableLayer> layer;
  Inventory* inventory = nullptr;
  platform::Ref<platform::Transform> pickable;
  platform::Vec3 startPosition{0, 0, 0};
  platform::Ref<platform::Transform> target;
  platform::Ref<Sucker> sucker;
  float current = 0;
  State state = State::Unprepared;
};

}  // namespace game
