#pragma once
#include "platform/math/Math.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/CameraRay.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {
class Renderer;
class Transform;
class ValidationReport;
template <class T>
class TypeBuilder;
}  // namespace platform

namespace game {

// Makes the scenery that stands between the main camera and the vehicle see-through. Each physics
// step it casts a ray from the camera toward the vehicle against the designer's layers; when the
// view becomes blocked or clear it recolours one renderer (the first blocker's, kept from then on)
// through its property block. Colours change only when the state changes.
class TransparentBlockingView : public platform::Component {
 public:
  // Describes the designer-set fields: loader, layerToEffect, transparentColor, fullColor.
  static void Describe(platform::TypeBuilder<TransparentBlockingView>& t);

  // Starts clear and fixes the ray's length at the camera's distance to the vehicle now.
  void OnFirstFrame() override;
  // Casts the ray and recolours on a change between clear and blocked.
  void OnPhysicsStep() override;

  // True while the view is taken as blocked.
  bool Transparent() const { return transparent; }
  // Length of the ray, in world units.
  float Distance() const { return distance; }
  // The renderer that is recoloured (null until the view was first blocked by one).
  platform::Renderer* TransparentBlock() const { return transparentBlock.Get(); }

 private:
  // The vehicle must be set: without it there is nothing to look at.
  void ValidateFields(platform::ValidationReport& report) const;
  // The camera's distance to the vehicle, once both exist.
  void TakeDistance();

  platform::Ref<platform::Transform> loader;
  platform::CameraRay ray;
  platform::RaycastHit hit;
  float distance = 0;
  // Bit n stands for layer n (-1: every layer).
  int layerToEffect = 0;
  platform::Ref<platform::Renderer> transparentBlock;
  bool transparent = false;
  platform::Color transparentColor;
  platform::Color fullColor;
  bool distanceTaken_ = false;
};

}  // namespace game
