#include "platform/ui/UiEventSystem.h"

#include <algorithm>

#include "platform/render/Display.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiClickReceiver.h"
#include "platform/ui/UiGraphic.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace platform {

UiEventSystem* UiEventSystem::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<UiEventSystem>() : nullptr;
}

void UiEventSystem::Add(Canvas& c) {
  if (std::find(canvases_.begin(), canvases_.end(), &c) == canvases_.end()) canvases_.push_back(&c);
}

void UiEventSystem::Remove(Canvas& c) {
  canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &c), canvases_.end());
}

template <class F>
void UiEventSystem::ForEachGraphic(Canvas& canvas, Transform& t, F& f) {
  SceneObject& o = t.GetObject();
  if (!o.IsAlive() || !o.ActiveInHierarchy()) return;
  for (const auto& c : o.Components()) {
    if (!c->IsAlive()) continue;
    // A disabled canvas inside this one hides its part of the tree.
    if (auto* inner = dynamic_cast<Canvas*>(c.get()); inner && inner != &canvas && !inner->Enabled()) return;
  }
  for (const auto& c : o.Components()) {
    auto* g = dynamic_cast<UiGraphic*>(c.get());
    if (g && g->IsAlive() && g->Enabled()) f(*g);
  }
  for (Transform* child : t.Children()) ForEachGraphic(canvas, *child, f);
}

void UiEventSystem::SortedCanvases() {
  scratchCanvases_.clear();
  for (Canvas* c : canvases_) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) scratchCanvases_.push_back(c);
  }
  // Insertion sort: stable (equal orders keep the order they were enabled in) and allocation free.
  for (std::size_t i = 1; i < scratchCanvases_.size(); ++i) {
    Canvas* c = scratchCanvases_[i];
    std::size_t j = i;
    for (; j > 0 && scratchCanvases_[j - 1]->SortOrder() > c->SortOrder(); --j)
      scratchCanvases_[j] = scratchCanvases_[j - 1];
    scratchCanvases_[j] = c;
  }
}

void UiEventSystem::RaycastAll(const PointerEvent& pointer, std::vector<UiHit>& results) {
  const std::size_t from = results.size();
  SortedCanvases();
  int depth = 0;
  for (Canvas* c : scratchCanvases_) {
    auto test = [&](UiGraphic& g) {
      const int d = depth++;
      if (!g.RaycastTarget()) return;
      const UiRect* r = g.Rect();
      if (r && r->ContainsScreenPoint(pointer.position)) {
        results.push_back(UiHit{&g, &g.GetObject(), c, c->SortOrder(), d});
      }
    };
    ForEachGraphic(*c, c->GetTransform(), test);
  }
  // Depths are unique drawing places: the one drawn last is on top.
  std::sort(results.begin() + static_cast<std::ptrdiff_t>(from), results.end(),
            [](const UiHit& a, const UiHit& b) { return a.depth > b.depth; });
}

void UiEventSystem::CollectDrawList(std::vector<UiGraphic*>& out) {
  SortedCanvases();
  auto add = [&](UiGraphic& g) { out.push_back(&g); };
  for (Canvas* c : scratchCanvases_) ForEachGraphic(*c, c->GetTransform(), add);
}

bool UiEventSystem::IsPointerOverElement(const Vec2& screen) {
  scratchHits_.clear();
  PointerEvent p;
  p.position = screen;
  RaycastAll(p, scratchHits_);
  return !scratchHits_.empty();
}

SceneObject* UiEventSystem::ClickTarget(const Vec2& screen) {
  scratchHits_.clear();
  PointerEvent p;
  p.position = screen;
  RaycastAll(p, scratchHits_);
  if (scratchHits_.empty()) return nullptr;
  // Only the topmost element takes the pointer; a receiver above it (a button around its label)
  // takes the click for it.
  for (Transform* t = &scratchHits_.front().object->GetTransform(); t; t = t->Parent()) {
    for (const auto& c : t->GetObject().Components()) {
      if (c->IsAlive() && dynamic_cast<UiClickReceiver*>(c.get())) return &t->GetObject();
    }
  }
  return nullptr;
}

void UiEventSystem::PointerDown(const PointerEvent& pointer) {
  if (pointer.pointerId < 0 || pointer.pointerId >= kMaxPointers) return;
  pressed_[pointer.pointerId] = ClickTarget(pointer.position);
  pressPositions_[pointer.pointerId] = pointer.position;
}

void UiEventSystem::PointerUp(const PointerEvent& pointer) {
  if (pointer.pointerId < 0 || pointer.pointerId >= kMaxPointers) return;
  SceneObject* pressed = pressed_[pointer.pointerId].Get();
  pressed_[pointer.pointerId] = nullptr;
  if (!pressed || ClickTarget(pointer.position) != pressed) return;
  PointerEvent click = pointer;
  click.pressPosition = pressPositions_[pointer.pointerId];
  scratchReceivers_.clear();
  pressed->GetComponents(scratchReceivers_);
  // Receivers may switch things off or destroy them while clicked; each is asked again.
  for (UiClickReceiver* r : scratchReceivers_) {
    auto* c = dynamic_cast<Component*>(r);
    if (c && c->IsAlive() && c->IsActiveAndEnabled()) r->OnPointerClick(click);
  }
}

SceneObject* UiEventSystem::PressedObject(int pointerId) const {
  if (pointerId < 0 || pointerId >= kMaxPointers) return nullptr;
  return pressed_[pointerId].Get();
}

void UiEventSystem::QueueRebuild(UiText& t) {
  if (t.Queued_()) return;
  t.SetQueued_(this);
  rebuildQueue_.push_back(&t);
}

void UiEventSystem::DequeueRebuild(UiText& t) {
  if (!t.Queued_()) return;
  t.SetQueued_(nullptr);
  // Emptied in place, so a text switched off by a rebuild handler leaves the loop below intact.
  for (UiText*& q : rebuildQueue_) {
    if (q == &t) q = nullptr;
  }
}

void UiEventSystem::MarkAllTextsDirty() {
  auto mark = [](UiGraphic& g) {
    if (auto* t = dynamic_cast<UiText*>(&g)) t->MarkLayoutDirty();
  };
  for (Canvas* c : canvases_) {
    if (c->IsActiveAndEnabled() && c->IsRootCanvas()) ForEachGraphic(*c, c->GetTransform(), mark);
  }
}

void UiEventSystem::OnLateFrame() {
  const Vec2 display = Display::Size();
  for (Canvas* c : canvases_) {
    if (c->IsRootCanvas()) c->FitToDisplay(display);
  }
  // Only the texts queued before this step: a handler that changes a text again gets its
  // rebuild next frame, so a text changed by every rebuild cannot hold the frame.
  const std::size_t n = rebuildQueue_.size();
  for (std::size_t i = 0; i < n; ++i) {
    UiText* t = rebuildQueue_[i];
    if (!t) continue;
    rebuildQueue_[i] = nullptr;
    t->SetQueued_(nullptr);
    if (t->NeedsRebuild() && t->IsActiveAndEnabled()) t->Rebuild();
  }
  rebuildQueue_.erase(std::remove(rebuildQueue_.begin(), rebuildQueue_.end(), nullptr), rebuildQueue_.end());
}

}  // namespace platform
