/*
 * Passes the world's draw step and its own destruction on to the binding, doing nothing while none
 * is set.
 */
#include "platform/frontend/FrontendDrawSystem.h"

#include "platform/frontend/GameFrontend.h"
#include "platform/frontend/WorldBinding.h"

namespace platform {

FrontendDrawSystem::~FrontendDrawSystem() {
  if (binding_) binding_->WorldGone_();
}

void FrontendDrawSystem::OnDraw() {
  if (binding_) binding_->Frontend().Draw();
}

}  // namespace platform
