/*
 * Places an element inside its parent's rectangle from one of two stored placements, chosen by
 * whether the parent is wider than tall. Both setters, enabling, and UiRect::FollowParentResize
 * all end in Apply, which reads the sizes afresh and writes the element's anchors, position and
 * local scale. The element's own size is never written, so applying again starts from the same
 * size and does not shrink it further.
 */
#include "platform/ui/UiOrientationLayout.h"

#include <algorithm>

#include "platform/assets/ValidationReport.h"
#include "platform/render/ValueText.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiRect.h"

namespace platform {

void UiOrientationLayout::Describe(TypeBuilder<UiOrientationLayout>& t) {
  t.Field("portraitAnchor", &UiOrientationLayout::portraitAnchor)
      .Field("portraitPivot", &UiOrientationLayout::portraitPivot)
      .Field("portraitOffset", &UiOrientationLayout::portraitOffset)
      .Field("portraitMaxShare", &UiOrientationLayout::portraitMaxShare)
      .Field("landscapeAnchor", &UiOrientationLayout::landscapeAnchor)
      .Field("landscapePivot", &UiOrientationLayout::landscapePivot)
      .Field("landscapeOffset", &UiOrientationLayout::landscapeOffset)
      .Field("landscapeMaxShare", &UiOrientationLayout::landscapeMaxShare);
  t.Validate(&UiOrientationLayout::ValidateFields);
}

void UiOrientationLayout::ValidateFields(ValidationReport& r) const {
  const auto check = [&r](const char* field, const Vec2& share) {
    // Written as a negated comparison so that NaN, which fails every comparison, is reported too.
    if (!(share.x > 0) || !(share.y > 0)) {
      r.Error(field, "must be above 0 on both axes, is " + ValueText(share.x) + ", " + ValueText(share.y));
    }
  };
  check("portraitMaxShare", portraitMaxShare);
  check("landscapeMaxShare", landscapeMaxShare);
}

void UiOrientationLayout::SetPortrait(const Vec2& anchor, const Vec2& pivot, const Vec2& offset, const Vec2& maxShare) {
  portraitAnchor = anchor;
  portraitPivot = pivot;
  portraitOffset = offset;
  portraitMaxShare = maxShare;
  Apply();
}

void UiOrientationLayout::SetLandscape(const Vec2& anchor, const Vec2& pivot, const Vec2& offset,
                                       const Vec2& maxShare) {
  landscapeAnchor = anchor;
  landscapePivot = pivot;
  landscapeOffset = offset;
  landscapeMaxShare = maxShare;
  Apply();
}

void UiOrientationLayout::OnCreate() { rect_ = GetComponent<UiRect>(); }

void UiOrientationLayout::OnEnable() { Apply(); }

void UiOrientationLayout::Apply() {
  if (!rect_) return;
  Transform& t = GetTransform();
  const Transform* parentTransform = t.Parent();
  const UiRect* parent = parentTransform ? parentTransform->GetObject().GetComponent<UiRect>() : nullptr;
  // Without a parent rectangle there is no area to measure against, so the element keeps its
  // present placement.
  if (!parent) return;
  const Vec2 area = parent->Size();
  const bool landscape = area.x > area.y;
  const Vec2 anchor = landscape ? landscapeAnchor : portraitAnchor;
  const Vec2 share = landscape ? landscapeMaxShare : portraitMaxShare;
  const Vec2 size = rect_->Size();
  // Starting at 1 means the element can only shrink. A 400 x 200 element with share (0.5, 1) in a
  // 540 x 960 parent gets min(1, 270 / 400, 960 / 200) = 0.675 on both axes.
  float scale = 1;
  if (size.x > 0) scale = std::min(scale, share.x * area.x / size.x);
  if (size.y > 0) scale = std::min(scale, share.y * area.y / size.y);
  // A parent with no width or height would give scale 0 and flatten the element; it keeps full
  // scale instead.
  if (!(scale > 0)) scale = 1;
  // Anchored at one point, so a later change of the parent's size moves it as this placement would.
  rect_->SetAnchorMin(anchor);
  rect_->SetAnchorMax(anchor);
  // The placement's pivot is a point of the element's rectangle; the element's own pivot (where
  // its children hang) stays as authored.
  const Vec2 pivot = landscape ? landscapePivot : portraitPivot;
  const Vec2 offset = landscape ? landscapeOffset : portraitOffset;
  // The last term turns the placement's pivot into the element's own. With size 100, scale 0.5,
  // own pivot 0.5 and placement pivot 0 it adds 25, which puts the left edge exactly on the anchor
  // point.
  rect_->SetPosition(parent->LocalMin() + anchor * area + offset + (rect_->Pivot() - pivot) * size * scale);
  t.SetLocalScale(Vec3(scale, scale, 1));
}

}  // namespace platform
