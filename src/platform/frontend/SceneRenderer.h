#pragma once
#include "platform/frontend/GlTypes.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend/GlMeshCache.h"
#include "platform/frontend/GlProgram.h"
#include "platform/frontend/LightingSettings.h"
#include "platform/frontend/SceneView.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/RenderQueue.h"

namespace platform {

class CharacterBody;
class Material;
class TextureLibrary;

// The 3D pass: every visible mesh renderer, drawn instanced per mesh and material with its world
// matrix and "_BaseColor"; the shaders "lit" (the default), "unlit", "transparent" (blended, far
// to near) and "liquid" (filled to "FillAmount" in "LiquidColor", its rim in "FresnelColor" and
// the cut surface in "SurfaceColor"); the main texture with its offset and scale; blob shadows;
// lines as camera-facing ribbons; particles as camera-facing soft quads, instanced.
//
// Blob shadows lie under moving things: every enabled character body (the vehicle, the worker)
// casts one disc, as wide as the renderers under it, on the ground found by a ray straight down
// (or the ground plane, LightingSettings::groundHeight, where the ray finds nothing). Any other
// renderer casts its own when its material's properties or its property block hold the float
// "_BlobShadow" above 0 (the value scales the darkness); a block value of 0 keeps a renderer out
// of every shadow. Discs fade as their caster rises above the ground.
//
// All buffers are kept and grown, so a frame allocates nothing once they fit the scene.
class SceneRenderer {
 public:
  // The property that marks blob-shadow casters.
  static constexpr std::string_view kBlobShadowProperty = BlobShadow::kProperty;

  // What the last Draw did.
  struct Stats {
    std::size_t drawCalls = 0;
    std::size_t instances = 0;  // mesh renderers drawn
    std::size_t shadows = 0;
    std::size_t lineSegments = 0;
    std::size_t particles = 0;
  };

  SceneRenderer() = default;
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Builds the shaders and buffers (the GL context must be current); false with the reason.
  bool Init(TextureLibrary& textures, std::string& error);
  // Draws the running world's visible scene from `view` into the current framebuffer of
  // `viewport` pixels (it clears it first with the view's clear colour).
  void Draw(const SceneView& view, const Vec2i& viewport);
  // Frees the GL objects (the context must be current).
  void Shutdown();

  // The light; changes take effect at the next Draw.
  LightingSettings& Lighting() { return lighting_; }
  // Counts of the last Draw.
  const Stats& LastStats() const { return stats_; }
  // The queue filled by the last Draw (tests read what was collected).
  const RenderQueue& Queue() const { return queue_; }

 private:
  enum class ShaderKind { Lit, Unlit, Transparent, Liquid };
  static ShaderKind KindOf(const Material* m);

  void UploadInstances();
  void DrawBatches(const Mat4& viewProjection, bool transparent);
  void DrawLiquid(const RenderItem& item, const GlMesh& gpu, std::size_t instance, const Mat4& viewProjection,
                  const Vec3& eye);
  void DrawShadows(const Mat4& viewProjection);
  // Adds one disc under `bounds` resting on the ground at `ground`.
  void AddShadow(const Bounds& bounds, float ground, float strength);
  // World height of the ground under a character body (its own colliders ignored).
  float GroundUnder(const CharacterBody& body, const Vec3& from);
  void DrawLines(const Mat4& viewProjection, const Vec3& eye);
  void DrawParticles(const Mat4& viewProjection, const Mat4& view);
  void SetLightUniforms(const GlProgram& p) const;
  void BindMaterialTexture(const GlProgram& p, const Material* m);

  TextureLibrary* textures_ = nullptr;
  GlMeshCache meshes_;
  GlProgram lit_, liquid_, shadow_, line_, particle_;
  RenderQueue queue_;
  LightingSettings lighting_;
  Stats stats_;

  GlName instanceBuffer_ = 0;
  std::size_t instanceBytes_ = 0;  // capacity of each stream buffer, in bytes
  std::vector<float> instanceData_;

  GlName quadBuffer_ = 0;  // unit quad corners for shadows and particles
  GlName shadowArray_ = 0, particleArray_ = 0;
  GlName shadowBuffer_ = 0;  // per shadow: centre xyz, radius, darkness
  std::size_t shadowBytes_ = 0;
  std::vector<float> shadowData_;
  // Character bodies casting this frame, with the box around their renderers.
  struct BodyShadow {
    const CharacterBody* body = nullptr;
    Bounds bounds;
  };
  static constexpr int kMaxBodyShadows = 16;
  BodyShadow bodies_[kMaxBodyShadows];
  int bodyCount_ = 0;
  std::vector<RaycastHit> hits_;
  GlName particleBuffer_ = 0;  // per particle: position xyz, size, colour rgba
  std::size_t particleBytes_ = 0;
  std::vector<float> particleData_;
  GlName lineArray_ = 0, lineBuffer_ = 0;  // per vertex: position xyz, colour rgba
  std::size_t lineBytes_ = 0;
  std::vector<float> lineData_;
};

}  // namespace platform
