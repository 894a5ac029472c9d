#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class SceneObject;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Shifts a camera along its line to the vehicle as their distance changes: back when the vehicle
// is farther than at the start, towards it when nearer, by the starting distance times the
// change. It sits on the camera's object inside the level's camera rig: on a virtual camera that
// places the view at its own transform, or on the main camera where no virtual camera drives it.
// The distance is measured from the camera's rest point in the rig, not from where the shift put
// it, so a shift never feeds back into the next one.
class GuiCamera : public platform::Component {
 public:
  // Describes the designer-set field: loader.
  static void Describe(platform::TypeBuilder<GuiCamera>& t);

  // Takes the own object's transform.
  void OnCreate() override;
  // Records the starting geometry: the distance to the vehicle and the line to it.
  void OnFirstFrame() override;
  // Shifts the camera by the change of distance since the start.
  void OnFrame() override;

  // The distance on the first frame, the current one, and the line from the camera to the vehicle
  // on the first frame (its length is the starting distance).
  float StartingDistance() const { return startingDistance; }
  float Distance() const { return distance; }
  platform::Vec3 Direction() const { return direction; }

 private:
  // Without a vehicle the camera never moves.
  void ValidateFields(platform::ValidationReport& report) const;
  // The camera's rest point in world space: its first-frame local position in the current rig.
  platform::Vec3 RestPoint() const;

  platform::Ref<platform::SceneObject> loader;
  float startingDistance = 0;
  float distance = 0;
  platform::Vec3 direction{0, 0, 0};
  platform::Ref<platform::Transform> cameraTransform;
  platform::Vec3 restLocal_{0, 0, 0};  // where the rig put the camera (normally its origin)
  bool started_ = false;               // the starting geometry is recorded
};

}  // namespace game
