#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/render/CameraView.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"

namespace platform {

class CameraBrain;
template <class T>
class TypeBuilder;
class ValidationReport;

// A camera placement that takes over the main camera's view while its object is active and it
// is enabled. Of the live ones the highest priority wins, and on equal priorities the one that
// went live most recently. It sits at its own transform, or at `follow` plus `followOffset`
// (world axes); it looks along its own +z, or at `lookAt` plus `lookAtOffset`. When it takes
// over, the view blends to it over its blendDuration seconds of game time.
class VirtualCamera : public Component {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<VirtualCamera>& t);

  int Priority() const { return priority; }
  void SetPriority(int p) { priority = p; }
  Transform* Follow() const { return follow.Get(); }
  void SetFollow(Transform* t) { follow = t; }
  Vec3 FollowOffset() const { return followOffset; }
  void SetFollowOffset(const Vec3& o) { followOffset = o; }
  Transform* LookAt() const { return lookAt.Get(); }
  void SetLookAt(Transform* t) { lookAt = t; }
  Vec3 LookAtOffset() const { return lookAtOffset; }
  void SetLookAtOffset(const Vec3& o) { lookAtOffset = o; }
  float FieldOfView() const { return fieldOfView; }
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  // Seconds the view takes to blend to this camera when it takes over (0: a cut).
  float BlendDuration() const { return blendDuration; }
  void SetBlendDuration(float s) { blendDuration = s; }

  // The view this camera asks for now.
  CameraView State() const;
  // Order in which live cameras went live (higher: more recent); 0 while not live.
  std::uint64_t ActivationSerial() const { return activation_; }
  // True while it is the camera the view follows (or blends to).
  bool IsLive() const;

  // Goes live: the most recently activated of equal priorities wins.
  void OnEnable() override;
  // Leaves the live cameras.
  void OnDisable() override;

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  int priority = 10;
  Ref<Transform> follow;
  Vec3 followOffset{0, 0, 0};
  Ref<Transform> lookAt;
  Vec3 lookAtOffset{0, 0, 0};
  float fieldOfView = 60;
  float blendDuration = 2;
  std::uint64_t activation_ = 0;
  CameraBrain* brain_ = nullptr;  // the brain joined while live
};

}  // namespace platform
