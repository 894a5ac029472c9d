#pragma once
#include <vector>

#include "platform/scene/FrameSystem.h"

namespace platform {

class Camera;
class Renderer;

// The world's drawing registry: the renderers that are drawn (enabled, on active objects) and the
// live cameras. Components join and leave it from their enable and disable hooks, so nothing ever
// searches the scene to find what to draw.
class RenderSystem : public FrameSystem {
 public:
  // The running world's registry (made on first use), or null when no world runs.
  static RenderSystem* Current();

  // Every drawn renderer, in no fixed order.
  const std::vector<Renderer*>& Renderers() const { return renderers_; }
  // Live cameras in the order they were enabled.
  const std::vector<Camera*>& Cameras() const { return cameras_; }
  // The first live camera on an object tagged "MainCamera" (cached), or null.
  Camera* MainCamera();

  // Engine side: called from the components' enable and disable hooks.
  void Add(Renderer& r);
  void Remove(Renderer& r);
  void Add(Camera& c);
  void Remove(Camera& c);

  // The old scene's cameras are gone.
  void OnSceneUnloaded() override { mainCache_ = nullptr; }

 private:
  std::vector<Renderer*> renderers_;
  std::vector<Camera*> cameras_;
  Camera* mainCache_ = nullptr;
};

}  // namespace platform
