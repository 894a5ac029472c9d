#pragma once
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace platform {

class UiEventSystem;
class UiRect;
class ValidationReport;
template <class T>
class TypeBuilder;

// The root of a screen-space interface: its elements are laid out in canvas pixels on a
// reference screen (540 x 960 portrait by default) and scaled to the real display, with the
// origin at the bottom left, so world positions below the canvas are screen pixels. A canvas
// with a higher sort order is drawn over, and hit before, one with a lower order. While the
// canvas is disabled nothing under it is drawn or hit. A canvas that keeps to the safe area lays
// its elements out in the part of the display clear of notches and rounded corners; world
// positions below it are still display pixels.
class Canvas : public Component {
 public:
  // Describes the designer-set fields.
  static void Describe(TypeBuilder<Canvas>& t);

  // The screen size the interface was laid out for, in canvas pixels.
  Vec2 ReferenceSize() const { return referenceSize; }
  void SetReferenceSize(const Vec2& s) { referenceSize = s; }
  // 0: the scale follows the display's width; 1: its height; between: a blend of the two.
  float Match() const { return match; }
  void SetMatch(float m) { match = m; }
  // True: the scale follows the display's shorter side against the reference's shorter side (match
  // is not used), so a control is as big under the thumb in portrait and in landscape.
  bool MatchShorterSide() const { return matchShorterSide; }
  void SetMatchShorterSide(bool on) { matchShorterSide = on; }
  // True: the canvas covers only the display's safe area (Display::SafeInsetMin/Max).
  bool KeepToSafeArea() const { return keepToSafeArea; }
  void SetKeepToSafeArea(bool on) { keepToSafeArea = on; }
  int SortOrder() const { return sortOrder; }
  void SetSortOrder(int order) { sortOrder = order; }

  // Display pixels per canvas pixel for the current display.
  float ScaleFactor() const { return scaleFactor_; }
  // Size of the canvas in canvas pixels (the display divided by the scale factor).
  Vec2 CanvasSize() const;
  // A screen point (display pixels) in canvas pixels.
  Vec2 ScreenToCanvas(const Vec2& screen) const { return (screen - fittedInsetMin_) / scaleFactor_; }

  // True for a canvas with no canvas above it (only those are fitted to the display).
  bool IsRootCanvas() const;
  // Fits the canvas to a display size: scale, origin at the bottom left, and the elements
  // follow the change of size by their anchors. Called when enabled and when the display changes.
  void FitToDisplay(const Vec2& displayPixels);

  // Takes (or adds) the canvas's rectangle, sized to the reference screen.
  void OnCreate() override;
  // Joins the event system and fits the display.
  void OnEnable() override;
  // Leaves the event system: nothing under the canvas is hit.
  void OnDisable() override;

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  Vec2 referenceSize{540, 960};
  float match = 0.5f;
  bool matchShorterSide = false;
  bool keepToSafeArea = false;
  int sortOrder = 0;
  float scaleFactor_ = 1;
  Vec2 fittedDisplay_{0, 0};
  Vec2 fittedInsetMin_{0, 0};
  Vec2 fittedInsetMax_{0, 0};
  UiEventSystem* events_ = nullptr;  // the event system joined while enabled
  UiRect* rect_ = nullptr;
};

}  // namespace platform
