#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/RenderItem.h"

namespace platform {

class LineRenderer;
class Mesh;
class ParticleSystem;
class RenderSystem;

// What the front end draws in one frame, read from the registry of visible renderers: mesh
// renderers grouped into batches of one mesh and one material (opaque ones first, grouped;
// see-through ones after, far to near from the eye), the visible lines and the live particle
// systems. Its buffers are kept from frame to frame, so collecting allocates nothing once they
// have grown to the scene's size.
// Where the picture is seen from, for culling and level of detail.
struct RenderView {
  Vec3 eye{0, 0, 0};         // orders the see-through items
  Mat4 viewProjection{1};    // world to clip space (OpenGL's -1..1 depth)
  float viewportHeight = 0;  // in pixels; 0 draws every mesh at full detail
};

class RenderQueue {
 public:
  // Gathers every drawn renderer, seen or not; `eye` orders the see-through items.
  void Collect(const RenderSystem& system, const Vec3& eye);
  // Gathers what the view can show: renderers whose box (and the blob shadow below it) lies
  // outside the view are left out, and a mesh with a coarser stand-in is drawn with it while it
  // covers fewer pixels than the stand-in's threshold.
  void Collect(const RenderSystem& system, const RenderView& view);

  // Batches in drawing order.
  const std::vector<RenderBatch>& Batches() const { return batches_; }
  // Items of every batch, batch after batch.
  const std::vector<RenderItem>& Items() const { return items_; }
  // First item of a batch (with batch.count items from there).
  const RenderItem* ItemsOf(const RenderBatch& b) const { return items_.data() + b.first; }
  // Visible lines with at least two points.
  const std::vector<const LineRenderer*>& Lines() const { return lines_; }
  // Particle systems with live particles.
  const std::vector<const ParticleSystem*>& ParticleSystems() const { return particles_; }

 private:
  struct Key {
    const void* material;
    const Mesh* mesh;  // the one drawn (a coarser stand-in, when far)
    const Mat4* world;
    float distance;
    std::uint32_t renderer;  // index into the registry
    bool transparent;
  };
  void Gather(const RenderSystem& system, const RenderView& view, bool cull);

  std::vector<Key> keys_;
  std::vector<RenderItem> items_;
  std::vector<RenderBatch> batches_;
  std::vector<const LineRenderer*> lines_;
  std::vector<const ParticleSystem*> particles_;
};

}  // namespace platform
