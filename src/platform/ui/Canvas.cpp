/*
 * Scales a root canvas so that a layout made for the reference size fills the display. Creation
 * gives the rectangle the reference size, enabling joins the event system and makes the first fit,
 * and the event system's late step repeats the fit. A fit that gets past the unchanged check sets
 * the transform, resizes the rectangle and hands the size change to the direct children.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/render/Display.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

namespace platform {

void Canvas::Describe(TypeBuilder<Canvas>& t) {
  t.Field("referenceSize", &Canvas::referenceSize)
      .Field("match", &Canvas::match)
      .Field("matchShorterSide", &Canvas::matchShorterSide)
      .Field("keepToSafeArea", &Canvas::keepToSafeArea)
      .Field("sortOrder", &Canvas::sortOrder);
  t.Validate(&Canvas::ValidateFields);
}

void Canvas::ValidateFields(ValidationReport& r) const {
  if (referenceSize.x < 1 || referenceSize.y < 1) {
    r.Error("referenceSize",
            "must be at least 1 x 1, is " + ValueText(referenceSize.x) + " x " + ValueText(referenceSize.y));
  }
  if (match < 0 || match > 1) r.Warning("match", "is taken within 0..1, is " + ValueText(match));
}

Vec2 Canvas::CanvasSize() const { return rect_ ? rect_->Size() : referenceSize; }

bool Canvas::IsRootCanvas() const {
  for (const Transform* t = GetTransform().Parent(); t; t = t->Parent()) {
    if (t->GetObject().GetComponent<Canvas>()) return false;
  }
  return true;
}

void Canvas::OnCreate() {
  rect_ = GetComponent<UiRect>();
  if (!rect_) rect_ = GetObject().AddComponent<UiRect>();
  if (IsRootCanvas()) {
    // Elements are authored against the reference screen; the first fit moves them from there.
    rect_->SetPivot(Vec2(0, 0));
    rect_->SetSize(referenceSize);
  }
}

void Canvas::OnEnable() {
  if (!events_) {
    events_ = UiEventSystem::Current();
    if (events_) events_->Add(*this);
  }
  if (IsRootCanvas()) FitToDisplay(Display::Size());
}

void Canvas::OnDisable() {
  if (events_) events_->Remove(*this);
  events_ = nullptr;
}

void Canvas::FitToDisplay(const Vec2& display) {
  if (!rect_) return;
  const Vec2 insetMin = keepToSafeArea ? Display::SafeInsetMin() : Vec2(0, 0);
  const Vec2 insetMax = keepToSafeArea ? Display::SafeInsetMax() : Vec2(0, 0);
  // The late step calls this repeatedly, so an unchanged display and insets end here.
  if (display == fittedDisplay_ && insetMin == fittedInsetMin_ && insetMax == fittedInsetMax_) return;
  fittedDisplay_ = display;
  fittedInsetMin_ = insetMin;
  fittedInsetMax_ = insetMax;
  const Vec2 ref(referenceSize.x > 0 ? referenceSize.x : 1, referenceSize.y > 0 ? referenceSize.y : 1);
  if (matchShorterSide) {
    scaleFactor_ = std::min(display.x, display.y) / std::min(ref.x, ref.y);
  } else {
    // Blend the width and height ratios in log space, so 0.5 meets halfway between the two.
    const float m = match < 0 ? 0 : (match > 1 ? 1 : match);
    // For a 1080 x 960 display and a 540 x 960 reference the logs are 1 and 0, so match 0.5 gives
    // 2^0.5, about 1.41.
    const float lw = std::log2(display.x / ref.x), lh = std::log2(display.y / ref.y);
    scaleFactor_ = std::exp2(lw + (lh - lw) * m);
  }
  // Written as a negation to catch NaN too, which a 0 x 0 display yields in the blend; the
  // divisions by the scale need it above zero.
  if (!(scaleFactor_ > 0)) scaleFactor_ = 1;
  Transform& t = GetTransform();
  t.SetPosition(Vec3(insetMin.x, insetMin.y, 0));
  t.SetRotation(math::Identity());
  t.SetLocalScale(Vec3(scaleFactor_, scaleFactor_, 1));
  const Vec2 safe = glm::max(display - insetMin - insetMax, Vec2(1, 1));
  const Vec2 newSize = safe / scaleFactor_;
  // Taken before SetSize replaces the old size: at scale 2, a 1080 x 2400 display turns 540 x 960
  // into 540 x 1200, so the children get (0, 240).
  const Vec2 delta = newSize - rect_->Size();
  rect_->SetPivot(Vec2(0, 0));
  rect_->SetSize(newSize);
  if (delta.x == 0 && delta.y == 0) return;
  for (Transform* child : t.Children()) {
    if (UiRect* r = child->GetObject().GetComponent<UiRect>()) r->FollowParentResize(delta, rect_->Pivot());
  }
}

}  // namespace platform
