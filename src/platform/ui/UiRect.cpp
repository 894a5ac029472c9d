/*
 * Holds an element's extent around its pivot and derives its corners, screen bounds and hit test
 * from that and the object's transform. The position lives only in the transform; size, pivot and
 * anchors live here. When a parent changes size, FollowParentResize moves and stretches the
 * element by its anchors, then recurses into child rects with the element's own growth. A new size
 * or pivot marks a text on the same object for layout, since its glyphs are placed between
 * LocalMin and LocalMax.
 */
#include "platform/ui/UiRect.h"

#include <cmath>

#include "platform/assets/ValidationReport.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiOrientationLayout.h"
#include "platform/ui/UiText.h"

namespace platform {

void UiRect::Describe(TypeBuilder<UiRect>& t) {
  t.Field("size", &UiRect::size)
      .Field("pivot", &UiRect::pivot)
      .Field("anchorMin", &UiRect::anchorMin)
      .Field("anchorMax", &UiRect::anchorMax);
  t.Validate(&UiRect::ValidateFields);
}

void UiRect::ValidateFields(ValidationReport& r) const {
  if (size.x < 0 || size.y < 0) r.Warning("size", "is negative: the element can never be hit");
  if (anchorMin.x > anchorMax.x || anchorMin.y > anchorMax.y) r.Error("anchorMin", "must not lie beyond anchorMax");
}

void UiRect::SetSize(const Vec2& s) {
  // An unchanged size must not cost a text its layout, because a rebuild also resets the
  // per-character animation values.
  if (s == size) return;
  size = s;
  if (UiText* t = GetComponent<UiText>()) t->MarkLayoutDirty();
}

void UiRect::SetPivot(const Vec2& p) {
  if (p == pivot) return;
  pivot = p;
  if (UiText* t = GetComponent<UiText>()) t->MarkLayoutDirty();
}

Vec2 UiRect::Position() const {
  const Vec3 p = GetTransform().LocalPosition();
  return {p.x, p.y};
}

void UiRect::SetPosition(const Vec2& p) {
  Transform& t = GetTransform();
  // Keeps the local z, which the two-dimensional position does not carry.
  t.SetLocalPosition(Vec3(p.x, p.y, t.LocalPosition().z));
}

Vec2 UiRect::ScreenMin() const {
  // A turned or mirrored rectangle can have its lowest x and y at different corners, so all four
  // are compared.
  const std::array<Vec3, 4> c = WorldCorners();
  Vec2 lo(c[0].x, c[0].y);
  for (const Vec3& v : c) lo = glm::min(lo, Vec2(v.x, v.y));
  return lo;
}

Vec2 UiRect::ScreenMax() const {
  const std::array<Vec3, 4> c = WorldCorners();
  Vec2 hi(c[0].x, c[0].y);
  for (const Vec3& v : c) hi = glm::max(hi, Vec2(v.x, v.y));
  return hi;
}

std::array<Vec3, 4> UiRect::WorldCorners() const {
  const Transform& t = GetTransform();
  const Vec2 lo = LocalMin(), hi = LocalMax();
  return {t.TransformPoint(Vec3(lo.x, lo.y, 0)), t.TransformPoint(Vec3(lo.x, hi.y, 0)),
          t.TransformPoint(Vec3(hi.x, hi.y, 0)), t.TransformPoint(Vec3(hi.x, lo.y, 0))};
}

bool UiRect::ContainsScreenPoint(const Vec2& p) const {
  const std::array<Vec3, 4> c = WorldCorners();
  // Inside a convex quad: on the same side of all four edges. Works for turned and mirrored
  // rectangles; a degenerate one (scaled to zero) has no inside.
  auto cross = [](const Vec3& a, const Vec3& b, const Vec2& q) {
    return (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
  };
  // Cross product of the diagonals, twice the signed area: a 100 x 50 rectangle gives 10000 in
  // size. Near zero, the edge tests below would all be about 0 and accept points wrongly.
  const float area = (c[2].x - c[0].x) * (c[1].y - c[3].y) - (c[1].x - c[3].x) * (c[2].y - c[0].y);
  if (std::fabs(area) < 1e-6f) return false;
  bool anyPos = false, anyNeg = false;
  for (int i = 0; i < 4; ++i) {
    const float s = cross(c[i], c[(i + 1) % 4], p);
    // A result of 0 sets neither flag, so points on an edge count as inside.
    if (s > 0) anyPos = true;
    if (s < 0) anyNeg = true;
  }
  return !(anyPos && anyNeg);
}

void UiRect::FollowParentResize(const Vec2& delta, const Vec2& parentPivot) {
  Transform& t = GetTransform();
  // The anchor reference point moves with the parent; so does the element placed from it.
  const Vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
  // Measured from the parent's pivot, the point that stays put. If the parent grows by 200 in
  // height around pivot 0.5, an element anchored at the top (1) moves up (1 - 0.5) * 200 = 100,
  // just as the parent's top edge does.
  const Vec2 shift = (anchorPoint - parentPivot) * delta;
  const Vec2 grow = (anchorMax - anchorMin) * delta;
  const Vec3 lp = t.LocalPosition();
  t.SetLocalPosition(Vec3(lp.x + shift.x, lp.y + shift.y, lp.z));
  // An element placed by the parent's shape is placed again (after the anchors had their say).
  if (UiOrientationLayout* layout = GetComponent<UiOrientationLayout>()) layout->Apply();
  // Child rects depend on this element's size alone, so when it does not grow there is nothing to
  // pass down.
  if (grow.x == 0 && grow.y == 0) return;
  SetSize(size + grow);
  for (Transform* child : t.Children()) {
    if (UiRect* r = child->GetObject().GetComponent<UiRect>()) r->FollowParentResize(grow, pivot);
  }
}

}  // namespace platform
