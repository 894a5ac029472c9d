/*
 * Ties a renderer's enabled state to its place in the drawing registry, remembering the system it
 * joined so that it leaves that same one when disabled.
 */
#include "platform/render/Renderer.h"

#include "platform/render/Material.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/TypeBuilder.h"

namespace platform {

void Renderer::Describe(TypeBuilder<Renderer>& t) { t.Field("material", &Renderer::material); }

void Renderer::OnEnable() {
  if (registryIndex_ >= 0) return;
  system_ = RenderSystem::Current();
  if (system_) system_->Add(*this);
}

void Renderer::OnDisable() {
  if (system_ && registryIndex_ >= 0) system_->Remove(*this);
  system_ = nullptr;
}

}  // namespace platform
