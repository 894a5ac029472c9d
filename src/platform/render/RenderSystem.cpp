#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace platform {

RenderSystem* RenderSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<RenderSystem>() : nullptr;
}

void RenderSystem::Add(Renderer& r) {
  if (r.RegistryIndex_() >= 0) return;
  r.SetRegistryIndex_(static_cast<int>(renderers_.size()));
  renderers_.push_back(&r);
}

void RenderSystem::Remove(Renderer& r) {
  const int i = r.RegistryIndex_();
  if (i < 0 || static_cast<std::size_t>(i) >= renderers_.size() || renderers_[static_cast<std::size_t>(i)] != &r)
    return;
  // Swap with the last one: removal costs the same however many renderers there are.
  Renderer* last = renderers_.back();
  renderers_[static_cast<std::size_t>(i)] = last;
  last->SetRegistryIndex_(i);
  renderers_.pop_back();
  r.SetRegistryIndex_(-1);
}

void RenderSystem::Add(Camera& c) {
  if (std::find(cameras_.begin(), cameras_.end(), &c) == cameras_.end()) cameras_.push_back(&c);
}

void RenderSystem::Remove(Camera& c) {
  cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), &c), cameras_.end());
  if (mainCache_ == &c) mainCache_ = nullptr;
}

Camera* RenderSystem::MainCamera() {
  // The cached camera stays while it is live and still tagged; a removed one cleared the cache.
  if (mainCache_ && mainCache_->GetObject().CompareTag(Camera::kMainCameraTag)) return mainCache_;
  mainCache_ = nullptr;
  for (Camera* c : cameras_) {
    if (c->GetObject().CompareTag(Camera::kMainCameraTag)) {
      mainCache_ = c;
      break;
    }
  }
  return mainCache_;
}

}  // namespace platform
