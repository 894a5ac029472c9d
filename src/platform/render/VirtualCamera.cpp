/*
 * Works out where a virtual camera stands, how it is turned and how wide it sees. Advance carries
 * the smoothed state (followed point, velocity, starting size) forward in time, while State
 * derives a view from it without changing anything, so it can be asked repeatedly and for
 * different aspects. Enabling joins the current brain and disabling leaves it, which also ends
 * tracking.
 */
#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Display.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void VirtualCamera::Describe(TypeBuilder<VirtualCamera>& t) {
  t.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("lookAtOffset", &VirtualCamera::lookAtOffset)
      .Field("fieldOfView", &VirtualCamera::fieldOfView)
      .Field("blendDuration", &VirtualCamera::blendDuration)
      .Field("lookAhead", &VirtualCamera::lookAhead)
      .Field("maxLookAhead", &VirtualCamera::maxLookAhead)
      .Field("damping", &VirtualCamera::damping)
      .Field("minHorizontalFieldOfView", &VirtualCamera::minHorizontalFieldOfView)
      .Field("sizeSource", &VirtualCamera::sizeSource)
      .Field("keepInView", &VirtualCamera::keepInView)
      .Field("maxFieldOfView", &VirtualCamera::maxFieldOfView);
  t.Validate(&VirtualCamera::ValidateFields);
}

void VirtualCamera::ValidateFields(ValidationReport& r) const {
  if (fieldOfView <= 0 || fieldOfView >= 180) {
    r.Error("fieldOfView", "must be between 0 and 180 degrees, is " + ValueText(fieldOfView));
  }
  if (blendDuration < 0) r.Error("blendDuration", "must be at least 0, is " + ValueText(blendDuration));
  if (lookAhead < 0 || maxLookAhead < 0 || damping < 0) {
    r.Error("lookAhead", "lookAhead, maxLookAhead and damping must be at least 0");
  }
  if (minHorizontalFieldOfView < 0 || minHorizontalFieldOfView >= 180) {
    r.Error("minHorizontalFieldOfView", "must be between 0 and 180 degrees, is " + ValueText(minHorizontalFieldOfView));
  }
  // The limit is checked against fieldOfView too, so a fieldOfView of 80 with the default limit of
  // 75 is an error until the limit is raised.
  if (maxFieldOfView < fieldOfView || maxFieldOfView >= 180) {
    r.Error("maxFieldOfView", "must be between fieldOfView and 180 degrees, is " + ValueText(maxFieldOfView));
  }
}

namespace {
constexpr float kDegToRad = 0.01745329251994329577f;
// How much of the picture's half-width and half-height the kept objects may use.
constexpr float kKeepInside = 0.8f;
// Seconds over which the followed target's velocity is smoothed.
constexpr float kVelocitySmoothing = 0.3f;

float Approach(float seconds, float timeConstant) {
  // The share of the remaining way to cover in this step. The exponential makes two half steps
  // cover as much as one whole step towards a fixed goal; 0.3 s with a constant of 0.3 covers
  // about 63%. A constant of 0 jumps straight there.
  return timeConstant > 0 ? 1.0f - std::exp(-seconds / timeConstant) : 1.0f;
}
}  // namespace

void VirtualCamera::Advance(float seconds) {
  const Transform* target = follow.Get();
  if (!target) {
    tracking_ = false;
    return;
  }
  const Vec3 p = target->Position();
  if (!tracking_) {
    tracking_ = true;
    followPoint_ = lastTarget_ = p;
    velocity_ = Vec3(0, 0, 0);
    // The size at the start of tracking becomes the unit: growing from scale 2 to 3 later
    // multiplies the offset by 1.5.
    if (const Transform* size = sizeSource.Get()) sizeBase_ = size->LossyScale();
    return;
  }
  if (seconds > 0) {
    Vec3 v = (p - lastTarget_) / seconds;
    v.y = 0;  // the ground's way: a jump or a slope does not swing the view
    velocity_ += (v - velocity_) * Approach(seconds, kVelocitySmoothing);
  }
  lastTarget_ = p;
  Vec3 lead = velocity_ * lookAhead;
  const float length = glm::length(lead);
  // Shortens the lead but keeps its direction: 10 units/s with a lookAhead of 0.5 leads by 5, and
  // a limit of 3 scales that by 0.6. A limit of 0 removes the lead altogether.
  if (length > maxLookAhead && length > 0) lead *= maxLookAhead / length;
  followPoint_ += (p + lead - followPoint_) * Approach(seconds, damping);
}

CameraView VirtualCamera::State() const { return State(Display::Aspect()); }

CameraView VirtualCamera::State(float aspect) const {
  const Transform& own = GetTransform();
  // Written as a negation so that NaN also falls back to 1.
  if (!(aspect > 0)) aspect = 1;
  CameraView v;
  v.fieldOfView = fieldOfView;
  const Transform* target = follow.Get();
  const Vec3 followed = target ? (tracking_ ? followPoint_ : target->Position()) : Vec3(0, 0, 0);
  if (target) {
    float scale = 1;
    if (const Transform* size = sizeSource.Get()) {
      const Vec3 now = size->LossyScale();
      const float base = std::max({sizeBase_.x, sizeBase_.y, sizeBase_.z});
      if (base > 0) scale = std::max({now.x, now.y, now.z}) / base;
    }
    // On a screen narrower than the wanted width, back off until it is that wide.
    const float tanHalf = std::tan(fieldOfView * 0.5f * kDegToRad);
    if (minHorizontalFieldOfView > 0 && tanHalf > 0) {
      const float wanted = std::tan(minHorizontalFieldOfView * 0.5f * kDegToRad);
      // Width grows in proportion to distance: 60 degrees wanted both ways at aspect 0.5 gives a
      // factor of 2, doubling the offset. A screen that is wide enough gives 1.
      scale *= std::max(1.0f, wanted / (tanHalf * aspect));
    }
    v.position = followed + followOffset * scale;
  } else {
    v.position = own.Position();
  }
  // Where it looks: the followed point itself when it looks at what it follows, so the lead shows.
  const Transform* look = lookAt.Get();
  bool aiming = look != nullptr;
  Vec3 aim = look ? (look == target ? followed : look->Position()) + lookAtOffset : Vec3(0, 0, 0);
  const Transform* keep = keepInView.Get();
  if (keep && aiming) aim = (aim + keep->Position()) * 0.5f;
  const Vec3 dir = aim - v.position;
  v.rotation = (!aiming || math::IsZero(dir)) ? own.Rotation() : math::LookRotation(dir, math::Up);
  if (keep && aiming) {
    // Both ends inside the picture: widen the view, then back off along it.
    const Vec3 ends[2] = {look == target ? followed : look->Position(), keep->Position()};
    const Quat toView = glm::inverse(v.rotation);
    float need = 0;  // the tangent of the half-height the two need
    for (const Vec3& e : ends) {
      const Vec3 local = toView * (e - v.position);
      // Points behind the camera or almost at it would give a negative or huge ratio, so they do
      // not widen the view; the back-off loop below still counts them.
      if (local.z <= 0.1f) continue;
      need = std::max({need, std::fabs(local.y) / local.z, std::fabs(local.x) / (local.z * aspect)});
    }
    need /= kKeepInside;
    const float maxTan = std::tan(maxFieldOfView * 0.5f * kDegToRad);
    // The view never gets narrower than fieldOfView for this, and the upper limit is applied last,
    // so it wins.
    const float tan = std::min(std::max(need, std::tan(fieldOfView * 0.5f * kDegToRad)), maxTan);
    v.fieldOfView = 2.0f * std::atan(tan) / kDegToRad;
    float back = 0;
    for (const Vec3& e : ends) {
      const Vec3 local = toView * (e - v.position);
      // Solves for the retreat that brings the point to the edge of the allowed area: height 4,
      // depth 6 and tangent 0.5 give 4 / 0.4 - 6 = 4. Starting from 0, it never moves the camera
      // forward.
      back = std::max({back, std::fabs(local.y) / (tan * kKeepInside) - local.z,
                       std::fabs(local.x) / (tan * aspect * kKeepInside) - local.z});
    }
    v.position -= (v.rotation * Vec3(0, 0, 1)) * back;
  }
  return v;
}

bool VirtualCamera::IsLive() const { return brain_ && brain_->LiveCamera() == this; }

void VirtualCamera::OnEnable() {
  if (brain_) return;
  brain_ = CameraBrain::Current();
  if (brain_) activation_ = brain_->Add(*this);
}

void VirtualCamera::OnDisable() {
  // The next Advance then starts afresh at the target instead of easing from a stale point.
  tracking_ = false;
  if (brain_) brain_->Remove(*this);
  brain_ = nullptr;
  activation_ = 0;
}

}  // namespace platform
