/*
 * Moves an element to the screen position of a world point. Enabling joins the current placement
 * system, which is left again on disabling; Place projects the point and shows or hides the
 * graphics by its depth. The inFront_ flag and the hidden_ list change together, so Hide and Show
 * each act once per crossing.
 */
#include "platform/ui/UiWorldAnchor.h"

#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeBuilder.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiWorldAnchorSystem.h"

namespace platform {

void UiWorldAnchor::Describe(TypeBuilder<UiWorldAnchor>& t) {
  t.Field("target", &UiWorldAnchor::target).Field("worldOffset", &UiWorldAnchor::worldOffset);
}

void UiWorldAnchor::OnCreate() {
  GetObject().GetComponentsInChildren(scratch_, true);
  // Reserves space up front so that hiding need not grow the list in the middle of a frame.
  hidden_.reserve(scratch_.size());
  scratch_.clear();
}

void UiWorldAnchor::OnEnable() {
  if (!system_) {
    system_ = UiWorldAnchorSystem::Current();
    if (system_) system_->Add(*this);
  }
}

void UiWorldAnchor::OnDisable() {
  if (system_) system_->Remove(*this);
  system_ = nullptr;
  // Runs last so that no graphic stays switched off once placement has stopped.
  Show();
}

void UiWorldAnchor::Place() {
  const Transform* t = target.Get();
  const Camera* camera = Camera::Main();
  if (!t || !camera) return;
  const Vec3 at = camera->WorldToScreenPoint(t->Position() + worldOffset);
  // Behind the camera the projection mirrors: nothing sensible to show.
  if (at.z > 0) {
    Show();
  } else {
    Hide();
  }
  GetTransform().SetPosition(Vec3(at.x, at.y, 0));
}

void UiWorldAnchor::Hide() {
  if (!inFront_) return;
  inFront_ = false;
  scratch_.clear();
  GetObject().GetComponentsInChildren(scratch_);
  for (UiGraphic* g : scratch_) {
    // Graphics already off are not remembered, so Show does not switch on what something else
    // disabled.
    if (!g->Enabled()) continue;
    hidden_.emplace_back(g);
    g->SetEnabled(false);
  }
  scratch_.clear();
}

void UiWorldAnchor::Show() {
  if (inFront_) return;
  inFront_ = true;
  for (Ref<UiGraphic>& g : hidden_) {
    if (UiGraphic* graphic = g.Get()) graphic->SetEnabled(true);
  }
  hidden_.clear();
}

}  // namespace platform
