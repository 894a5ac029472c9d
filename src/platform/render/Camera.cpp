/*
 * Turns an object's transform and lens fields into view and projection matrices, and converts
 * between world points and screen pixels in both directions. World to screen goes through
 * ViewMatrix() and ProjectionMatrix(); the way back uses no matrices but rebuilds the ray from the
 * transform and the field of view or orthographic size, so a change to the projection has to be
 * made in both places. Enabling joins the current RenderSystem, disabling leaves it, and Main()
 * asks the current one for its main camera.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/assets/ValidationReport.h"
#include "platform/render/Display.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {
namespace {
constexpr float kDegToRad = 0.01745329251994329577f;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("clearColor", &Camera::clearColor);
  t.Validate(&Camera::ValidateFields);
}

void Camera::ValidateFields(ValidationReport& r) const {
  // At 0 degrees the tangent of the half angle is zero and at 180 it has no bound, so a
  // perspective picture needs a value strictly between them. An orthographic view doesn't read the
  // field.
  if (!orthographic && (fieldOfView <= 0 || fieldOfView >= 180)) {
    r.Error("fieldOfView", "must be between 0 and 180 degrees, is " + ValueText(fieldOfView));
  }
  // A perspective depth range can't start at the eye, where the divide would be by zero; an
  // orthographic one may start at or behind the camera.
  if (!orthographic && nearClip <= 0) r.Error("nearClip", "must be above 0, is " + ValueText(nearClip));
  if (farClip <= nearClip)
    r.Error("farClip", "must be beyond nearClip (" + ValueText(nearClip) + "), is " + ValueText(farClip));
  if (orthographic && orthographicSize <= 0)
    r.Error("orthographicSize", "must be above 0, is " + ValueText(orthographicSize));
}

Camera* Camera::Main() {
  RenderSystem* rs = RenderSystem::Current();
  return rs ? rs->MainCamera() : nullptr;
}

void Camera::OnEnable() {
  // A repeated enable keeps the registry already joined, and OnDisable() leaves that same one even
  // if another RenderSystem is current by then.
  if (system_) return;
  system_ = RenderSystem::Current();
  if (system_) system_->Add(*this);
}

void Camera::OnDisable() {
  if (system_) system_->Remove(*this);
  system_ = nullptr;
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  return math::LookAtView(t.Position(), t.Rotation());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  if (aspect <= 0) aspect = 1;
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect;
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspectiveLH_NO(fieldOfView * kDegToRad, aspect, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, const Vec2& viewport) const {
  const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(aspect) * view;
  // z tells a point behind the camera (where the divide mirrors x and y) from one in front.
  const float w = orthographic ? 1.0f : (std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f);
  const Vec2 ndc(clip.x / w, clip.y / w);
  return {(ndc.x * 0.5f + 0.5f) * viewport.x, (ndc.y * 0.5f + 0.5f) * viewport.y, view.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return WorldToScreenPoint(world, Display::Size()); }

CameraRay Camera::ScreenToWorldRay(const Vec2& screen, const Vec2& viewport) const {
  const Transform& t = GetTransform();
  const Quat rot = t.Rotation();
  const float aspect = viewport.y > 0 ? viewport.x / viewport.y : 1.0f;
  // Pixels map to -1..1 across the viewport: x = 405 on a width of 540 gives 0.75 * 2 - 1 = 0.5.
  // An empty viewport counts as its centre.
  const float nx = viewport.x > 0 ? screen.x / viewport.x * 2.0f - 1.0f : 0.0f;
  const float ny = viewport.y > 0 ? screen.y / viewport.y * 2.0f - 1.0f : 0.0f;
  CameraRay ray;
  if (orthographic) {
    const Vec3 local(nx * orthographicSize * aspect, ny * orthographicSize, nearClip);
    ray.origin = t.Position() + rot * local;
    ray.direction = rot * Vec3(0, 0, 1);
  } else {
    const float tanHalf = std::tan(fieldOfView * kDegToRad * 0.5f);
    const Vec3 local(nx * tanHalf * aspect, ny * tanHalf, 1.0f);
    ray.origin = t.Position();
    ray.direction = glm::normalize(rot * local);
  }
  return ray;
}

CameraRay Camera::ScreenToWorldRay(const Vec2& screen) const { return ScreenToWorldRay(screen, Display::Size()); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen, const Vec2& viewport) const {
  const Transform& t = GetTransform();
  const CameraRay ray = ScreenToWorldRay(Vec2(screen.x, screen.y), viewport);
  const Vec3 forward = t.Rotation() * Vec3(0, 0, 1);
  // The orthographic ray already starts nearClip ahead of the camera, so a depth of 10 with
  // nearClip 0.3 moves only 9.7 further.
  if (orthographic) return ray.origin + forward * (screen.z - nearClip);
  // The ray's direction has a forward component of cos(angle): scale so depth is along forward.
  const float along = glm::dot(ray.direction, forward);
  return ray.origin + ray.direction * (screen.z / (along > 1e-6f ? along : 1e-6f));
}

}  // namespace platform
