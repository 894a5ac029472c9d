#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/tasks/FrameTask.h"

namespace platform {

Component::~Component() = default;

// The base versions mark the component as not needing the call, so the world drops it from the
// per-frame lists: components without per-frame work cost nothing per frame.
void Component::OnFrame() { life_.wantsFrame = false; }
void Component::OnPhysicsStep() { life_.wantsPhysics = false; }

Transform& Component::GetTransform() const { return object_->GetTransform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (IsAlive() && object_ && object_->GetScene() && object_->GetScene()->IsLive()) {
    World::Current().OnEnabledChanged(*this);
  }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && IsAlive() && object_->ActiveInHierarchy(); }

void Component::StartTask(FrameTask task) {
  if (!IsAlive()) return;
  World::Current().Tasks().Start(this, std::move(task));
}

void Component::StopAllTasks() {
  if (World* w = World::CurrentOrNull()) w->Tasks().StopAll(this);
}

}  // namespace platform
