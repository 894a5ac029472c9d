#pragma once
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;

// Marks an object moved by code (a chunk flying to the vehicle, a brick on its way): the colliders
// on it and below it are moving colliders that follow their objects at every physics step. Without
// it a collider is static and keeps the pose it had when it was enabled.
class KinematicBody : public Component {
 public:
  KinematicBody() = default;

  // Describes the type (it has no designer-set fields).
  static void Describe(TypeBuilder<KinematicBody>& t);

  void OnCreate() override;
  void OnDestroy() override;
};

}  // namespace platform
