#pragma once
#include <string_view>

#include "platform/math/Math.h"
#include "platform/render/CameraRay.h"
#include "platform/scene/Component.h"

namespace platform {

class RenderSystem;
template <class T>
class TypeBuilder;
class ValidationReport;

// A view into the world from the object's transform: looking along its +z with +x to the screen's
// right. Perspective (vertical field of view) or orthographic (half height), near and far planes,
// and the colour the picture is cleared to. Screen points are pixels from the bottom left.
class Camera : public Component {
 public:
  // The tag of the scene's main camera.
  static constexpr std::string_view kMainCameraTag = "MainCamera";

  // Describes the designer-set fields.
  static void Describe(TypeBuilder<Camera>& t);

  // The first enabled camera on an active object tagged "MainCamera" (in the order the cameras
  // were enabled), or null. Cached; a destroyed or disabled camera is never returned.
  static Camera* Main();

  // Vertical field of view in degrees (perspective).
  float FieldOfView() const { return fieldOfView; }
  void SetFieldOfView(float degrees) { fieldOfView = degrees; }
  float NearClip() const { return nearClip; }
  void SetNearClip(float d) { nearClip = d; }
  float FarClip() const { return farClip; }
  void SetFarClip(float d) { farClip = d; }
  // True for an orthographic view.
  bool Orthographic() const { return orthographic; }
  void SetOrthographic(bool o) { orthographic = o; }
  // Half the view's height in world units (orthographic).
  float OrthographicSize() const { return orthographicSize; }
  void SetOrthographicSize(float s) { orthographicSize = s; }
  // Colour the picture is cleared to before drawing.
  Color ClearColor() const { return clearColor; }
  void SetClearColor(const Color& c) { clearColor = c; }

  // World-to-view matrix (left-handed, +z forward).
  Mat4 ViewMatrix() const;
  // View-to-clip matrix for a width/height ratio (depth -1..1 as GL wants it).
  Mat4 ProjectionMatrix(float aspect) const;

  // A world point on a viewport of `viewport` pixels: x, y in pixels from the bottom left, z the
  // distance in front of the camera along its forward axis (negative: behind it).
  Vec3 WorldToScreenPoint(const Vec3& world, const Vec2& viewport) const;
  // The same on the display's size.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The ray from the camera through a screen point (pixels from the bottom left). Perspective
  // rays start at the camera; orthographic ones on the near plane, all parallel.
  CameraRay ScreenToWorldRay(const Vec2& screen, const Vec2& viewport) const;
  CameraRay ScreenToWorldRay(const Vec2& screen) const;
  // The world point at screen (x, y) and distance z in front of the camera.
  Vec3 ScreenToWorldPoint(const Vec3& screen, const Vec2& viewport) const;

  // Joins the live cameras (subclasses overriding these call them).
  void OnEnable() override;
  // Leaves them.
  void OnDisable() override;

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 1000;
  bool orthographic = false;
  float orthographicSize = 5;
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  RenderSystem* system_ = nullptr;  // the registry joined (worlds may nest in tools and tests)
};

}  // namespace platform
