#include "platform/render/RenderQueue.h"

#include <algorithm>

#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/MaterialPropertyBlock.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSimulation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"

namespace platform {

void RenderQueue::Collect(const RenderSystem& system, const Vec3& eye) {
  static const int kBaseColor = MaterialPropertyBlock::PropertyToId("_BaseColor");
  keys_.clear();
  items_.clear();
  batches_.clear();
  lines_.clear();
  particles_.clear();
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
    if (!mr->GetMesh()) continue;
    const Material* mat = mr->SharedMaterial();
    const bool transparent = mat && mat->IsTransparent();
    const Vec3 d = mr->GetTransform().Position() - eye;
    keys_.push_back(
        Key{mat, mr->GetMesh(), transparent ? glm::dot(d, d) : 0.0f, static_cast<std::uint32_t>(i), transparent});
  }
  // Opaque first, grouped by material then mesh; see-through after, farthest first.
  std::sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) {
    if (a.transparent != b.transparent) return !a.transparent;
    if (a.transparent && a.distance != b.distance) return a.distance > b.distance;
    if (a.material != b.material) return std::less<const void*>()(a.material, b.material);
    if (a.mesh != b.mesh) return std::less<const void*>()(a.mesh, b.mesh);
    return a.renderer < b.renderer;
  });
  for (const Key& k : keys_) {
    const auto* mr = static_cast<const MeshRenderer*>(all[k.renderer]);
    const Material* mat = mr->SharedMaterial();
    RenderItem item;
    item.renderer = mr;
    item.world = mr->GetTransform().LocalToWorld();
    const MaterialPropertyBlock& block = mr->PropertyBlock();
    item.color = block.HasColor(kBaseColor) ? block.GetColor(kBaseColor) : (mat ? mat->Color() : Color::White());
    item.block = &block;
    if (batches_.empty() || batches_.back().mesh != mr->GetMesh() || batches_.back().material != mat ||
        batches_.back().transparent != k.transparent) {
      batches_.push_back(RenderBatch{mr->GetMesh(), mat, items_.size(), 0, k.transparent});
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
