#pragma once
#include <array>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

template <class T>
class TypeBuilder;
class ValidationReport;

// The rectangle of an interface element in canvas pixels. The object's transform places the
// rectangle's pivot (in the parent's space, so on a screen canvas world positions are screen
// pixels); `size` and `pivot` give its extent around that point. Anchors say how the element
// follows its parent when the parent's size changes (a taller phone than the 540 x 960 the
// screens were laid out for): the anchor point keeps its offset, and stretched axes (anchorMin !=
// anchorMax) grow with the parent.
class UiRect : public Component {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<UiRect>& t);

  // Width and height in the element's own (canvas) pixels.
  Vec2 Size() const { return size; }
  // Sets the size; a text on the object is laid out again.
  void SetSize(const Vec2& s);
  // The point the transform places, as a fraction of the size (0, 0 bottom left; 1, 1 top right).
  Vec2 Pivot() const { return pivot; }
  void SetPivot(const Vec2& p);
  Vec2 AnchorMin() const { return anchorMin; }
  void SetAnchorMin(const Vec2& a) { anchorMin = a; }
  Vec2 AnchorMax() const { return anchorMax; }
  void SetAnchorMax(const Vec2& a) { anchorMax = a; }

  // Where the pivot sits in the parent's space, in canvas pixels (the transform's local x, y).
  Vec2 Position() const;
  void SetPosition(const Vec2& p);

  // Corners in the element's local space: bottom left and top right.
  Vec2 LocalMin() const { return -pivot * size; }
  Vec2 LocalMax() const { return (Vec2(1, 1) - pivot) * size; }
  // The four corners in world space (screen pixels on a screen canvas): bottom left, top left,
  // top right, bottom right.
  std::array<Vec3, 4> WorldCorners() const;
  // The smallest screen-aligned box around the placed rectangle: lowest and highest corner.
  Vec2 ScreenMin() const;
  Vec2 ScreenMax() const;
  // True when the screen point lies inside the rectangle as placed, scaled and turned in the
  // world. A rectangle scaled to nothing contains no point.
  bool ContainsScreenPoint(const Vec2& point) const;

  // The parent's size changed by `delta` (its pivot at `parentPivot`): moves and stretches this
  // element by its anchors and passes its own change on to the rects below.
  void FollowParentResize(const Vec2& delta, const Vec2& parentPivot);

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  Vec2 size{100, 100};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
};

}  // namespace platform
