#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace platform {

class Transform;
class UiGraphic;
class UiWorldAnchorSystem;
template <class T>
class TypeBuilder;

// Keeps an interface element on a screen canvas where a point of the world appears: `worldOffset`
// (world units) from the target's position, seen through the main camera. It is placed at the late
// step, after the cameras have moved and the canvases fitted the display for this frame, so it
// stands on the point in the picture being drawn. While the point is behind the camera the
// graphics on the element and below it are switched off; those it switched off come back when the
// point is in front again or the anchor is disabled. Without a target or a main camera the element
// stays where it is.
class UiWorldAnchor : public Component {
 public:
  // Describes the designer-set fields: target, worldOffset.
  static void Describe(TypeBuilder<UiWorldAnchor>& t);

  Transform* Target() const { return target.Get(); }
  void SetTarget(Transform* t) { target = t; }
  Vec3 WorldOffset() const { return worldOffset; }
  void SetWorldOffset(const Vec3& o) { worldOffset = o; }
  // False while the point is behind the camera (its graphics are off).
  bool InFront() const { return inFront_; }

  // Puts the element on the point as the main camera shows it now (the late step calls it).
  void Place();

  // Room to remember the graphics it may switch off.
  void OnCreate() override;
  // Joins the late placement.
  void OnEnable() override;
  // Leaves it, and switches back on what it switched off.
  void OnDisable() override;

 private:
  void Hide();
  void Show();

  Ref<Transform> target;
  Vec3 worldOffset{0, 0, 0};
  UiWorldAnchorSystem* system_ = nullptr;  // the placement joined while enabled
  bool inFront_ = true;
  std::vector<UiGraphic*> scratch_;
  std::vector<Ref<UiGraphic>> hidden_;  // the graphics it switched off, weakly: they may go meanwhile
};

}  // namespace platform
