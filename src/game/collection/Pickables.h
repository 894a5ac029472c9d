#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/tasks/FrameTask.h"
#include "platform/tween/Tween.h"

namespace platform {
class Renderer;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

class PickablesSettings;

// One small loose part of a pickables holder. When its holder is touched it hops up, then homes in
// on the vehicle faster and faster and vanishes there. It only flies: the load does not change.
class Pickables : public platform::Component {
 public:
  static void Describe(platform::TypeBuilder<Pickables>& t);

  // Starts the hop and then the flight toward `target`. A second call starts over from where the
  // part is.
  void Collect(platform::Transform& target);
  // Colours the part's renderer through its property block.
  void SetColor(const platform::Color& color);

  // Seconds the hop lasts (half of a drawn base duration).
  float TimeToCollect() const { return timeToCollect; }
  // Growth per second of the homing blend factor.
  float CollectionAcceleration() const { return collectionAcceleration; }
  // The homing blend factor now (0 when the flight begins).
  float CollectionSpeed() const { return collectionSpeed; }
  // True once the hop has ended and the homing flight runs (also after the part has vanished).
  bool IsHoming() const { return collect; }

  // The settings used while `settings` is unset: the defaults of the asset. Parts that the
  // holder's set-up adds to bare children have no settings of their own.
  static const PickablesSettings& DefaultSettings();

  void OnCreate() override;
  void OnEnable() override;

 private:
  // Without settings the part flies with the default ones: worth a word, not a refusal.
  void ValidateFields(platform::ValidationReport& report) const;
  const PickablesSettings& Settings() const;
  // Tween completion: the hop is over, the homing begins.
  void HopDone();
  // The homing runs as a frame task from the end of the hop to arrival, so a resting part costs
  // nothing per frame.
  platform::FrameTask Home();
  // One frame of homing; true when it is over.
  bool HomingStep();

  PickablesSettings* settings = nullptr;
  float timeToCollect = 0;
  float collectionAcceleration = 0;
  float collectionSpeed = 0;
  bool collect = false;
  platform::Ref<platform::Transform> target;
  platform::Ref<platform::Renderer> renderer;
  platform::Tween hop;
};

}  // namespace game
