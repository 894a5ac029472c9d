#pragma once
#include <cstdint>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/RenderBatch.h"
#include "platform/render/RenderItem.h"

namespace platform {

class LineRenderer;
class ParticleSystem;
class RenderSystem;

// What the front end draws in one frame, read from the registry of visible renderers: mesh
// renderers grouped into batches of one mesh and one material (opaque ones first, grouped;
// see-through ones after, far to near from the eye), the visible lines and the live particle
// systems. Its buffers are kept from frame to frame, so collecting allocates nothing once they
// have grown to the scene's size.
class RenderQueue {
 public:
  // Gathers everything visible now; `eye` orders the see-through items.
  void Collect(const RenderSystem& system, const Vec3& eye);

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
    const void* mesh;
    float distance;
    std::uint32_t renderer;  // index into the registry
    bool transparent;
  };

  std::vector<Key> keys_;
  std::vector<RenderItem> items_;
  std::vector<RenderBatch> batches_;
  std::vector<const LineRenderer*> lines_;
  std::vector<const ParticleSystem*> particles_;
};

}  // namespace platform
