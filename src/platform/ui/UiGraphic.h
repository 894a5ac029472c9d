#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UiRect;
template <class T>
class TypeBuilder;

// Base of the drawn interface elements (images, texts): a colour, and whether the element stops
// pointers (a raycast target). It is drawn, and can be hit, while enabled on an active object of
// an enabled canvas. The element's rectangle is the UiRect of its object (added if missing).
class UiGraphic : public Component {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<UiGraphic>& t);

  // Tint of the element.
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  // True when pointers find this element.
  bool RaycastTarget() const { return raycastTarget; }
  void SetRaycastTarget(bool on) { raycastTarget = on; }

  // The element's rectangle (null only before the object first went live without one).
  UiRect* Rect() const;

  // Takes the object's rectangle, adding one when there is none (subclasses overriding this call it).
  void OnCreate() override;

 protected:
  UiGraphic() = default;

  Color color = Color::White();
  bool raycastTarget = true;

 private:
  mutable UiRect* rect_ = nullptr;
};

}  // namespace platform
