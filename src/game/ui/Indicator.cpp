/*
 * Draws a two-point line whose start is rewritten as the source moves and whose end is written
 * once. OnCreate secures the line renderer that the other methods use, OnFirstFrame gives it its
 * two points, and FollowSource then updates point 0 from both OnEnable and OnFrame. The point
 * count doubles as the sign that setup has happened.
 */
#include "game/ui/Indicator.h"

#include "platform/assets/ValidationReport.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"

namespace game {

void Indicator::Describe(platform::TypeBuilder<Indicator>& t) {
  t.Field("source", &Indicator::source).Field("target", &Indicator::target).Validate(&Indicator::ValidateFields);
}

void Indicator::ValidateFields(platform::ValidationReport& report) const {
  if (!source) report.Error("source", "must be set: the line has nothing to start from");
  if (!target) report.Error("target", "must be set: the line has nowhere to lead");
}

void Indicator::OnCreate() {
  platform::LineRenderer* line = GetComponent<platform::LineRenderer>();
  if (!line) line = GetObject().AddComponent<platform::LineRenderer>();
  lineRender = line;
}

void Indicator::OnEnable() {
  // At load the line has no points yet; the first frame sets it up.
  platform::LineRenderer* line = lineRender.Get();
  if (line && line->PositionCount() >= 2) FollowSource();
}

void Indicator::OnFirstFrame() {
  if (platform::LineRenderer* line = lineRender.Get()) {
    // The points written are world positions, whatever the line was authored with.
    line->SetUseWorldSpace(true);
    // The count comes first, because points 0 and 1 must exist before they are written.
    line->SetPositionCount(2);
    FollowSource();
    if (const platform::Transform* end = target.Get()) line->SetPosition(1, end->Position());
  }
  // Hiding is the last step and does not depend on the line or the target being there.
  GetObject().SetActive(false);
}

void Indicator::OnFrame() { FollowSource(); }

void Indicator::FollowSource() {
  platform::LineRenderer* line = lineRender.Get();
  const platform::Transform* start = source.Get();
  if (line && start) line->SetPosition(0, start->Position());
}

}  // namespace game
