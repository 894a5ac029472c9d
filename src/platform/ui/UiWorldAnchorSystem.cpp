#include "platform/ui/UiWorldAnchorSystem.h"

#include <algorithm>

#include "platform/scene/World.h"
#include "platform/ui/UiWorldAnchor.h"

namespace platform {

UiWorldAnchorSystem* UiWorldAnchorSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<UiWorldAnchorSystem>() : nullptr;
}

void UiWorldAnchorSystem::Add(UiWorldAnchor& a) {
  if (std::find(anchors_.begin(), anchors_.end(), &a) == anchors_.end()) anchors_.push_back(&a);
}

void UiWorldAnchorSystem::Remove(UiWorldAnchor& a) {
  anchors_.erase(std::remove(anchors_.begin(), anchors_.end(), &a), anchors_.end());
}

void UiWorldAnchorSystem::OnLateFrame() {
  // By index: a graphic switched on or off by a placement may switch an anchor off in its hooks.
  for (std::size_t i = 0; i < anchors_.size(); ++i) anchors_[i]->Place();
}

}  // namespace platform
