#pragma once
#include <vector>

#include "platform/scene/FrameSystem.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PointerEvent.h"
#include "platform/ui/UiHit.h"

namespace platform {

class Canvas;
class SceneObject;
class Transform;
class UiClickReceiver;
class UiGraphic;
class UiText;

// The interface's pointer service: finds the elements under a screen point and turns a press and
// a release on the same element into a click. The input module feeds it PointerDown/PointerUp.
class UiEventSystem : public FrameSystem {
 public:
  int StepOrder() const override { return 100; }
  // Most pointers (fingers and the mouse) followed at once.
  static constexpr int kMaxPointers = 10;

  // Room for a busy screen's hits up front, so the first touch on an open panel allocates nothing.
  UiEventSystem() {
    scratchHits_.reserve(64);
    scratchReceivers_.reserve(8);
  }

  // The running world's event system (made on first use), or null when no world runs.
  static UiEventSystem* Current();

  // Appends every raycast-target element under the pointer's position (screen pixels from the
  // bottom left), topmost first. Elements that are disabled, on inactive objects or under a
  // disabled canvas are not hit. `results` is not emptied first.
  void RaycastAll(const PointerEvent& pointer, std::vector<UiHit>& results);
  // True when some raycast-target element lies under the point.
  bool IsPointerOverElement(const Vec2& screen);

  // A pointer went down: remembers the element it pressed.
  void PointerDown(const PointerEvent& pointer);
  // The pointer came up: clicks the element when it is the one that was pressed (the click's
  // event carries where the press was).
  void PointerUp(const PointerEvent& pointer);
  // The element a pointer is holding down (null when none or when it has gone).
  SceneObject* PressedObject(int pointerId) const;

  // Appends the drawn elements of every enabled canvas in drawing order (canvases by sort
  // order, then each canvas in hierarchy order): the front end's interface pass.
  void CollectDrawList(std::vector<UiGraphic*>& out);

  // Engine side: texts waiting for their layout to be rebuilt at the late step.
  void QueueRebuild(UiText& t);
  void DequeueRebuild(UiText& t);
  // Every text under an enabled canvas is laid out again (a new text layout was installed).
  void MarkAllTextsDirty();

  // Engine side: canvases join and leave while enabled.
  void Add(Canvas& c);
  void Remove(Canvas& c);
  const std::vector<Canvas*>& Canvases() const { return canvases_; }

  // Fits the canvases to the display when its size changed, then rebuilds the changed texts.
  void OnLateFrame() override;

 private:
  // The object that takes a click for the topmost hit under the point: the nearest object at
  // or above it with a click receiver (null when nothing is hit or nothing takes clicks).
  SceneObject* ClickTarget(const Vec2& screen);
  // The enabled root canvases in drawing order (sort order, then enabling order).
  void SortedCanvases();
  // Calls f(graphic) for every drawn graphic under t in hierarchy order, skipping inactive
  // objects and disabled inner canvases.
  template <class F>
  void ForEachGraphic(Canvas& canvas, Transform& t, F& f);

  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> scratchCanvases_;
  std::vector<UiHit> scratchHits_;
  std::vector<UiClickReceiver*> scratchReceivers_;
  std::vector<UiText*> rebuildQueue_;
  Ref<SceneObject> pressed_[kMaxPointers];
  Vec2 pressPositions_[kMaxPointers];
};

}  // namespace platform
