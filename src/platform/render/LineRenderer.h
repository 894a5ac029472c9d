#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Renderer.h"

namespace platform {

class ValidationReport;
// A polyline of points (world positions by default, else in the object's space) drawn as a
// flat ribbon of one width and colour facing the camera.
class LineRenderer : public Renderer {
 public:
  LineRenderer() : Renderer(Kind::Line) {}

  // Describes the designer-set fields (the material, then the line's own).
  static void Describe(TypeBuilder<LineRenderer>& t);

  // Number of points.
  int PositionCount() const { return static_cast<int>(positions.size()); }
  // Sets the number of points; new points start at the origin, extra ones are dropped.
  void SetPositionCount(int count);
  // Sets point i (ignored with an error for an index outside 0..PositionCount()-1).
  void SetPosition(int index, const Vec3& position);
  // Point i (the origin for an index out of range).
  Vec3 GetPosition(int index) const;
  // Replaces every point.
  void SetPositions(const Vec3* points, int count);
  // The points as stored.
  const std::vector<Vec3>& Positions() const { return positions; }
  // Point i in world space, whatever space the points are kept in.
  Vec3 WorldPosition(int index) const;

  float Width() const { return width; }
  void SetWidth(float w) { width = w; }
  Color GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  // True when the points are world positions (false: in the object's own space).
  bool UseWorldSpace() const { return useWorldSpace; }
  void SetUseWorldSpace(bool world) { useWorldSpace = world; }
  // True when the last point joins back to the first.
  bool Loop() const { return loop; }
  void SetLoop(bool l) { loop = l; }

 private:
  // Values the game cannot run with are errors of the designer file.
  void ValidateFields(ValidationReport& report) const;
  std::vector<Vec3> positions;
  float width = 0.1f;
  Color color = Color::White();
  bool useWorldSpace = true;
  bool loop = false;
};

}  // namespace platform
