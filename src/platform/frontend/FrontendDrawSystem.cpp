#include "platform/frontend/FrontendDrawSystem.h"

#include "platform/frontend/GameFrontend.h"

namespace platform {

FrontendDrawSystem::~FrontendDrawSystem() {
  if (frontend_) frontend_->WorldGone_();
}

void FrontendDrawSystem::OnDraw() {
  if (frontend_) frontend_->Draw();
}

}  // namespace platform
