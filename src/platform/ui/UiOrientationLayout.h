#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class ValidationReport;
class UiRect;

// Places its element by the shape of its parent's rectangle (on a screen canvas: the screen), with
// one placement for a portrait parent and one for a landscape one: an anchor point on the parent
// (0, 0 its bottom left; 1, 1 its top right), the point of the element's rectangle put there (its
// pivot for this placement, in the same fractions), an offset from it in canvas pixels, and the largest share of the
// parent's width and height the element may cover. An element bigger than its share shrinks, keeping its proportions;
// it never grows. The element is placed again whenever its parent changes size.
class UiOrientationLayout : public Component {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<UiOrientationLayout>& t);

  // Sets the placement for a portrait (or square) parent, and for a landscape one.
  void SetPortrait(const Vec2& anchor, const Vec2& pivot, const Vec2& offset, const Vec2& maxShare);
  void SetLandscape(const Vec2& anchor, const Vec2& pivot, const Vec2& offset, const Vec2& maxShare);

  // Places the element for its parent's current size (a parent wider than tall is landscape).
  void Apply();

  // Takes the element's rectangle.
  void OnCreate() override;
  // Places the element for the parent as it is now.
  void OnEnable() override;

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  Vec2 portraitAnchor{0.5f, 0.5f};
  Vec2 portraitPivot{0.5f, 0.5f};
  Vec2 portraitOffset{0, 0};
  Vec2 portraitMaxShare{1, 1};
  Vec2 landscapeAnchor{0.5f, 0.5f};
  Vec2 landscapePivot{0.5f, 0.5f};
  Vec2 landscapeOffset{0, 0};
  Vec2 landscapeMaxShare{1, 1};
  UiRect* rect_ = nullptr;
};

}  // namespace platform
