/*
 * Turns the registry of renderers into sorted, batched draw lists in two passes. The first drops
 * what is not to be drawn, picks each mesh's level of detail and leaves a sort key per mesh
 * renderer; after the sort, the second builds items and batches from the keys. Keys hold registry
 * indices and matrix addresses, so neither may change while gathering runs. Lines and particle
 * systems are gathered without culling.
 */
#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"

namespace platform {

namespace {

// The six planes of a view's frustum from its matrix (each as normal and offset, inside positive).
struct Frustum {
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    // GLM indexes by column first, so r0 to r3 are the matrix's rows. Inside means -w <= x <= w in
    // clip space, hence r3 + r0 and r3 - r0, and likewise for y and z. The planes stay
    // unnormalised, since only the sign of the test matters.
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
  }
  bool Sees(const Bounds& b) const {
    for (const Vec4& p : planes) {
      const Vec3 n(p);
      // The last term is the box's reach along the normal, so a box fails only when wholly behind
      // one plane. With normal (1, 0, 0), offset 5, centre x -7 and half-width 1 the sum is -1:
      // outside.
      if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0) return false;
    }
    return true;
  }
};

// A blob shadow lies under its object, fading out four of its widths down (the front end's
// rule): the box that is culled reaches that far.
Bounds WithShadow(Bounds b) {
  const float reach = std::max(b.extents.x, b.extents.z) * 1.15f * 4.0f;
  // Moving the centre down by as much as the extent grows keeps the top in place: a reach of 4.6
  // lowers only the bottom, by 4.6.
  b.center.y -= reach * 0.5f;
  b.extents.y += reach * 0.5f;
  return b;
}

}  // namespace

void RenderQueue::Collect(const RenderSystem& system, const Vec3& eye) {
  RenderView view;
  view.eye = eye;
  Gather(system, view, false);
}

void RenderQueue::Collect(const RenderSystem& system, const RenderView& view) { Gather(system, view, true); }

void RenderQueue::Gather(const RenderSystem& system, const RenderView& view, bool cull) {
  static const int kBaseColor = MaterialPropertyBlock::PropertyToId("_BaseColor");
  keys_.clear();
  items_.clear();
  batches_.clear();
  lines_.clear();
  particles_.clear();
  const Frustum frustum(view.viewProjection);
  // Pixels across the screen per world unit at clip depth w = 1: the projection's vertical scale
  // (the length of the matrix's second row: the view itself neither scales nor skews).
  const Mat4& vp = view.viewProjection;
  const float pixelsPerUnit = view.viewportHeight * 0.5f * glm::length(Vec3(vp[0][1], vp[1][1], vp[2][1]));
  const Vec4 depthRow(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
  const std::vector<Renderer*>& all = system.Renderers();
  for (std::size_t i = 0; i < all.size(); ++i) {
    const Renderer* r = all[i];
    if (r->RendererKind() == Renderer::Kind::Line) {
      const auto* line = static_cast<const LineRenderer*>(r);
      if (line->PositionCount() >= 2) lines_.push_back(line);
      continue;
    }
    if (r->RendererKind() != Renderer::Kind::Mesh) continue;
    const auto* mr = static_cast<const MeshRenderer*>(r);
    const Mesh* mesh = mr->GetMesh();
    if (!mesh) continue;
    const Mat4& world = mr->GetTransform().LocalToWorld();
    if (cull) {
      const Bounds box = mesh->GetBounds().Transformed(world);
      if (!frustum.Sees(WithShadow(box))) continue;
      if (const Mesh* coarser = mesh->Coarser(); coarser && pixelsPerUnit > 0) {
        const float w = glm::dot(depthRow, Vec4(box.center, 1.0f));
        // The box's diagonal in pixels: half-diagonal 1, 900 pixels per unit and w 90 give 20.
        // Clamping w makes a box centred at or behind the eye count as huge, so it keeps full
        // detail.
        const float across = 2.0f * glm::length(box.extents) * pixelsPerUnit / std::max(w, 1e-3f);
        if (across < mesh->CoarserBelowPixels()) mesh = coarser;
      }
    }
    const Material* mat = mr->SharedMaterial();
    const bool transparent = mat && mat->IsTransparent();
    const Vec3 d = Vec3(world[3]) - view.eye;
    // Squared distance is enough for ordering. Opaque keys carry 0 because their distance is never
    // compared.
    keys_.push_back(
        Key{mat, mesh, &world, transparent ? glm::dot(d, d) : 0.0f, static_cast<std::uint32_t>(i), transparent});
  }
  // Opaque first, grouped by material then mesh; see-through after, farthest first.
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent && a.distance != b.distance) return a.distance > b.distance;
    // std::less gives unrelated pointers a total order, which plain < does not promise. The
    // registry index settles the remaining ties.
    if (a.material != b.material) return std::less<const void*>()(a.material, b.material);
    if (a.mesh != b.mesh) return std::less<const Mesh*>()(a.mesh, b.mesh);
    return a.renderer < b.renderer;
  });
  for (const Key& k : keys_) {
    const auto* mr = static_cast<const MeshRenderer*>(all[k.renderer]);
    const Material* mat = mr->SharedMaterial();
    RenderItem item;
    item.renderer = mr;
    item.world = *k.world;
    const MaterialPropertyBlock& block = mr->PropertyBlock();
    item.color = block.HasColor(kBaseColor) ? block.GetColor(kBaseColor) : (mat ? mat->Color() : Color::White());
    item.block = &block;
    // Only neighbours merge, so the sort decides the batches: meshes A, A, B in one material give
    // first 0, count 2 and first 2, count 1.
    if (batches_.empty() || batches_.back().mesh != k.mesh || batches_.back().material != mat ||
        batches_.back().transparent != k.transparent) {
      batches_.push_back(RenderBatch{k.mesh, mat, items_.size(), 0, k.transparent});
    }
    ++batches_.back().count;
    items_.push_back(item);
  }
  if (World* w = World::CurrentOrNull()) {
    if (ParticleSimulation* sim = w->FindSystem<ParticleSimulation>()) {
      for (const ParticleSystem* p : sim->Systems()) {
        if (p->ParticleCount() > 0) particles_.push_back(p);
      }
    }
  }
}

}  // namespace platform
