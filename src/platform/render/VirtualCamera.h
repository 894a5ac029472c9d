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
//
// Following, it can frame the action rather than the target alone: it leads the target by
// `lookAhead` seconds of its (smoothed) ground velocity, at most `maxLookAhead` units, so the
// player sees where the target is going; it eases after that point with `damping` seconds; it
// backs off along its offset so the view is at least `minHorizontalFieldOfView` degrees wide on a
// narrow (portrait) screen; and its offset grows with `sizeSource`'s scale (a bigger body, a wider
// view). With `keepInView` set it aims between its look-at point and that object and widens its
// field of view (up to `maxFieldOfView`, then backing off) until both are well inside the picture.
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

  Transform* KeepInView() const { return keepInView.Get(); }
  void SetKeepInView(Transform* t) { keepInView = t; }
  // Leading, easing and framing (see the class comment); 0 switches each off.
  void SetLookAhead(float seconds, float maxUnits) {
    lookAhead = seconds;
    maxLookAhead = maxUnits;
  }
  void SetDamping(float seconds) { damping = seconds; }
  void SetMinHorizontalFieldOfView(float degrees) { minHorizontalFieldOfView = degrees; }
  void SetMaxFieldOfView(float degrees) { maxFieldOfView = degrees; }
  void SetSizeSource(Transform* t) { sizeSource = t; }

  // The view this camera asks for now, on a screen of `aspect` (width / height).
  CameraView State(float aspect) const;
  // The same on the display.
  CameraView State() const;
  // Moves the followed point on by `seconds` of game time (the brain calls it once per late step
  // for every live camera, before asking for views). The first call after going live cuts to the
  // target.
  void Advance(float seconds);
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
  float lookAhead = 0;
  float maxLookAhead = 0;
  float damping = 0;
  float minHorizontalFieldOfView = 0;
  Ref<Transform> sizeSource;
  Ref<Transform> keepInView;
  float maxFieldOfView = 75;
  // The followed point and what it is worked out from.
  Vec3 followPoint_{0, 0, 0};
  Vec3 lastTarget_{0, 0, 0};
  Vec3 velocity_{0, 0, 0};
  Vec3 sizeBase_{1, 1, 1};
  bool tracking_ = false;
  std::uint64_t activation_ = 0;
  CameraBrain* brain_ = nullptr;  // the brain joined while live
};

}  // namespace platform
