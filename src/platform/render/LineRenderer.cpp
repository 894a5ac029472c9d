/*
 * Stores a line's points and style and answers for single points by index, in stored or world
 * space. The point vector's size is the point count, so SetPositionCount() has to make room before
 * SetPosition() can fill it.
 */
#include "platform/render/LineRenderer.h"

#include <string>

#include "platform/assets/ValidationReport.h"
#include "platform/log/Log.h"
#include "platform/render/ValueText.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void LineRenderer::Describe(TypeBuilder<LineRenderer>& t) {
  t.Base<Renderer>();
  t.Field("positions", &LineRenderer::positions)
      .Field("width", &LineRenderer::width)
      .Field("color", &LineRenderer::color)
      .Field("useWorldSpace", &LineRenderer::useWorldSpace)
      .Field("loop", &LineRenderer::loop);
  t.Validate(&LineRenderer::ValidateFields);
}

void LineRenderer::ValidateFields(ValidationReport& r) const {
  if (width < 0) r.Error("width", "must be at least 0, is " + ValueText(width));
}

void LineRenderer::SetPositionCount(int count) {
  // Points below the new count keep their values; a negative count empties the line.
  positions.resize(count > 0 ? static_cast<std::size_t>(count) : 0, Vec3(0, 0, 0));
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0 || index >= PositionCount()) {
    Log::Error("line \"" + GetObject().Name() + "\": point " + std::to_string(index) + " is outside its " +
               std::to_string(PositionCount()) + " points");
    return;
  }
  positions[static_cast<std::size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= PositionCount()) return Vec3(0, 0, 0);
  return positions[static_cast<std::size_t>(index)];
}

void LineRenderer::SetPositions(const Vec3* points, int count) {
  SetPositionCount(count);
  // A zero or negative count has just emptied the line and reads nothing from points; otherwise
  // points must hold at least count entries.
  for (int i = 0; i < count; ++i) positions[static_cast<std::size_t>(i)] = points[i];
}

Vec3 LineRenderer::WorldPosition(int index) const {
  const Vec3 p = GetPosition(index);
  // An index out of range yields the origin first, so in object space the result is the
  // transformed origin.
  return useWorldSpace ? p : GetTransform().TransformPoint(p);
}

}  // namespace platform
