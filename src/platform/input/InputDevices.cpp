/*
 * Queues raw input events and, once per input step, turns them into touch records, key and stick
 * state and calls to the player inputs. OnInput first lets the sources push their events, then
 * starts the step for the receivers, then passes each queued event to the recorder and to Handle.
 * Touches live in a fixed array of slots: Begin claims one, Move updates it, Finish delivers the
 * last record and frees it. Touches without an event in the step are delivered once more as
 * Stationary. Receivers may leave during the step, so their list is compacted only at its end.
 */
#include "platform/input/InputDevices.h"

#include <algorithm>

#include "platform/input/InputRecorder.h"
#include "platform/input/InputSource.h"
#include "platform/input/PlayerInput.h"
#include "platform/scene/World.h"
#include "platform/time/Time.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {
namespace {

// Slot indices serve as pointer ids, so the interface needs room for each of them.
static_assert(InputDevices::kMaxTouches <= UiEventSystem::kMaxPointers, "every touch needs an interface pointer");

// A release far off every element: the interface forgets the press without a click.
constexpr Vec2 kNowhere{-1.0e9f, -1.0e9f};

// Null without a running world or without an interface system; touches are then still delivered to
// the receivers.
UiEventSystem* Ui() {
  World* w = World::CurrentOrNull();
  return w ? w->FindSystem<UiEventSystem>() : nullptr;
}

// The pointer id is the slot, not the touch id, which keeps it below kMaxTouches however many
// touches have come before.
PointerEvent PointerOf(int slot, const TouchRecord& r) {
  PointerEvent p;
  p.pointerId = slot;
  p.position = r.position;
  p.pressPosition = r.startPosition;
  return p;
}

}  // namespace

InputDevices::InputDevices() {
  queue_.reserve(64);
  receivers_.reserve(4);
}

// Sources and the recorder can outlive the devices, so they are told that the devices are gone.
InputDevices::~InputDevices() {
  for (InputSource* s : sources_) s->OnDevicesGone();
  if (recorder_) recorder_->OnDevicesGone_();
}

InputDevices* InputDevices::Current() {
  World* w = World::CurrentOrNull();
  return w ? &w->GetSystem<InputDevices>() : nullptr;
}

void InputDevices::TouchBegan(int finger, Vec2 position) {
  Push({RawInputEvent::Kind::TouchBegan, finger, position, Key::None});
}
void InputDevices::TouchMoved(int finger, Vec2 position) {
  Push({RawInputEvent::Kind::TouchMoved, finger, position, Key::None});
}
void InputDevices::TouchEnded(int finger, Vec2 position) {
  Push({RawInputEvent::Kind::TouchEnded, finger, position, Key::None});
}
void InputDevices::TouchCanceled(int finger, Vec2 position) {
  Push({RawInputEvent::Kind::TouchCanceled, finger, position, Key::None});
}
void InputDevices::MouseDown(Vec2 position) { Push({RawInputEvent::Kind::MouseDown, 0, position, Key::None}); }
void InputDevices::MouseMoved(Vec2 position) { Push({RawInputEvent::Kind::MouseMoved, 0, position, Key::None}); }
void InputDevices::MouseUp(Vec2 position) { Push({RawInputEvent::Kind::MouseUp, 0, position, Key::None}); }
void InputDevices::KeyDown(Key key) { Push({RawInputEvent::Kind::KeyDown, 0, Vec2(0, 0), key}); }
void InputDevices::KeyUp(Key key) { Push({RawInputEvent::Kind::KeyUp, 0, Vec2(0, 0), key}); }
void InputDevices::StickMoved(Vec2 value, int stick) { Push({RawInputEvent::Kind::Stick, stick, value, Key::None}); }

// Only stores the event; state changes and handlers wait for OnInput, whichever caller pushed it.
void InputDevices::Push(const RawInputEvent& event) { queue_.push_back(event); }

const TouchRecord* InputDevices::FindTouch(int touchId) const {
  for (const Slot& s : slots_) {
    if (s.used && s.record.touchId == touchId) return &s.record;
  }
  return nullptr;
}

int InputDevices::ActiveTouchCount() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.used ? 1 : 0;
  return n;
}

void InputDevices::AddSource(InputSource& source) {
  // Adding a source twice has no effect; otherwise it would be fed twice per step.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void InputDevices::RemoveSource(InputSource& source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), &source), sources_.end());
}

void InputDevices::AddReceiver(PlayerInput& receiver) {
  if (std::find(receivers_.begin(), receivers_.end(), &receiver) == receivers_.end()) receivers_.push_back(&receiver);
}

void InputDevices::RemoveReceiver(PlayerInput& receiver) {
  auto it = std::find(receivers_.begin(), receivers_.end(), &receiver);
  if (it == receivers_.end()) return;
  // While events are handed out the list keeps its places; the gap closes after the step.
  *it = nullptr;
  receiversDirty_ = true;
  if (!inStep_) Compact();
}

void InputDevices::Compact() {
  receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), nullptr), receivers_.end());
  receiversDirty_ = false;
}

void InputDevices::OnInput() {
  ++frame_;
  inStep_ = true;
  // Advanced before any event is recorded, so the events of the first step after Start carry frame
  // 1.
  if (recorder_) recorder_->BeginFrame_();
  // Sources may come and go while fed: walk by index over the ones present now.
  const std::size_t sources = sources_.size();
  // A source added during the walk is first fed in the next step; the second bound keeps the index
  // valid when the list shrinks.
  for (std::size_t i = 0; i < sources && i < sources_.size(); ++i) sources_[i]->Feed(*this);
  for (std::size_t i = 0, n = receivers_.size(); i < n; ++i) {
    if (PlayerInput* r = receivers_[i]) r->BeginInputStep_(*this);
  }
  // Cleared before the events are handled, so afterwards an unset flag marks a touch that had none
  // in this step.
  for (Slot& s : slots_) s.heard = false;
  // Handlers may push more events; those are handled in this step too, after the others.
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    // Copied because a handler may push events, and a growing queue would move its elements and
    // leave a reference dangling.
    const RawInputEvent e = queue_[i];
    if (recorder_) recorder_->Record_(e);
    Handle(e);
  }
  // Emptied before the Stationary records go out, so events pushed by their handlers stay queued
  // for the next step.
  queue_.clear();
  const double now = Time::UnscaledTime();
  for (int i = 0; i < kMaxTouches; ++i) {
    Slot& s = slots_[i];
    if (!s.used || s.heard) continue;
    s.record.phase = TouchPhase::Stationary;
    s.record.delta = Vec2(0, 0);
    s.record.time = now;
    DeliverTouch(i);
  }
  inStep_ = false;
  if (receiversDirty_) Compact();
}

void InputDevices::Handle(const RawInputEvent& e) {
  using Kind = RawInputEvent::Kind;
  switch (e.kind) {
    case Kind::TouchBegan:
      Begin(false, e.finger, e.value);
      break;
    case Kind::TouchMoved:
      // Events for a finger without a slot are dropped, for instance one that went down while all
      // slots were taken.
      if (const int s = SlotOf(false, e.finger); s >= 0) Move(s, e.value);
      break;
    case Kind::TouchEnded:
    case Kind::TouchCanceled:
      if (const int s = SlotOf(false, e.finger); s >= 0) Finish(s, e.value, e.kind == Kind::TouchCanceled);
      break;
    case Kind::MouseDown:
      // A second press while the button is held is ignored, whereas a finger that begins twice has
      // its first touch canceled.
      if (mouseSlot_ < 0) Begin(true, 0, e.value);
      break;
    case Kind::MouseMoved:
      if (mouseSlot_ >= 0) Move(mouseSlot_, e.value);
      break;
    case Kind::MouseUp:
      if (mouseSlot_ >= 0) Finish(mouseSlot_, e.value, false);
      break;
    case Kind::KeyDown:
    case Kind::KeyUp: {
      const bool down = e.kind == Kind::KeyDown;
      if (e.key == Key::None || IsKeyDown(e.key) == down) break;  // repeats and stray releases
      // Set before delivery, so a receiver that asks IsKeyDown already sees the new state.
      keys_.set(static_cast<std::size_t>(e.key), down);
      DeliverKey(e.key, down);
      break;
    }
    case Kind::Stick:
      // The range test guards the array, and an unchanged position is not delivered again.
      if (e.finger < 0 || e.finger >= kStickCount || sticks_[e.finger] == e.value) break;
      sticks_[e.finger] = e.value;
      DeliverStick(e.finger);
      break;
  }
}

int InputDevices::SlotOf(bool fromMouse, int finger) const {
  if (fromMouse) return mouseSlot_;
  for (int i = 0; i < kMaxTouches; ++i) {
    const Slot& s = slots_[i];
    // Mouse slots are skipped because the mouse is stored as finger 0 and would be mistaken for a
    // real finger 0.
    if (s.used && !s.fromMouse && s.finger == finger) return i;
  }
  return -1;
}

void InputDevices::Begin(bool fromMouse, int finger, Vec2 position) {
  // A finger that begins again without having ended: its old touch is over.
  if (const int old = SlotOf(fromMouse, finger); old >= 0) Finish(old, slots_[old].record.position, true);
  int free = -1;
  for (int i = 0; i < kMaxTouches && free < 0; ++i) {
    if (!slots_[i].used) free = i;
  }
  if (free < 0) return;  // more fingers than followed
  // Counted before the slot is claimed, so only a touch that begins while no other is down is
  // primary. If A and B are down, A lifts and C begins, C is not primary.
  const bool primary = ActiveTouchCount() == 0;
  Slot& s = slots_[free];
  // Wipes what the slot's last touch left behind, such as farthestSqr and the tap count.
  s = Slot();
  s.used = true;
  s.fromMouse = fromMouse;
  s.heard = true;
  s.finger = finger;
  TouchRecord& r = s.record;
  r.phase = TouchPhase::Began;
  r.position = position;
  r.startPosition = position;
  // Slots are reused but the id moves on, so the id of an ended touch does not find its successor
  // in the slot.
  r.touchId = nextTouchId_++;
  r.pressure = 1;
  r.flags = kTouchInProgress | (primary ? kTouchPrimary : 0) | (fromMouse ? kTouchFromMouse : 0);
  r.startTime = r.time = Time::UnscaledTime();
  if (fromMouse) mouseSlot_ = free;
  // The interface hears of the press before the player inputs do; Finish keeps the same order for
  // the release.
  if (UiEventSystem* ui = Ui()) ui->PointerDown(PointerOf(free, r));
  DeliverTouch(free);
}

void InputDevices::Move(int slot, Vec2 position) {
  Slot& s = slots_[slot];
  TouchRecord& r = s.record;
  s.heard = true;
  // Must be taken before the position is overwritten. Several moves in one step are delivered one
  // by one, each with its own delta.
  r.delta = position - r.position;
  r.phase = r.delta == Vec2(0, 0) ? TouchPhase::Stationary : TouchPhase::Moved;
  r.position = position;
  r.time = Time::UnscaledTime();
  const Vec2 away = position - r.startPosition;
  // Keeps the largest distance from the start, so a finger that strays and comes back does not
  // count as a tap.
  s.farthestSqr = std::max(s.farthestSqr, glm::dot(away, away));
  DeliverTouch(slot);
}

void InputDevices::Finish(int slot, Vec2 position, bool canceled) {
  Slot& s = slots_[slot];
  TouchRecord& r = s.record;
  s.heard = true;
  r.delta = position - r.position;
  r.position = position;
  r.time = Time::UnscaledTime();
  r.phase = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
  // Cleared before delivery, so a handler that reads the final record as bool gets false.
  r.flags = static_cast<std::uint8_t>(r.flags & ~kTouchInProgress);
  const Vec2 away = position - r.startPosition;
  s.farthestSqr = std::max(s.farthestSqr, glm::dot(away, away));
  // Distances are compared squared, and the limits themselves still count: a touch of 0.15 s that
  // strayed by (6, 8) has 36 + 64 = 100, equal to 10 * 10, and is a tap.
  if (!canceled && r.time - r.startTime <= kTapTime && s.farthestSqr <= kTapRadius * kTapRadius) {
    const Vec2 fromLast = position - lastTapPosition_;
    // Each tap is compared with the one before it, not with the first of the series. Taps ending
    // at 1.0, 1.4 and 1.8 s on one spot count 1, 2, 3; another at 2.5 s starts again at 1. Touches
    // that are no taps leave the stored tap untouched.
    const bool again =
        r.time - lastTapTime_ <= kMultiTapTime && glm::dot(fromLast, fromLast) <= kTapRadius * kTapRadius;
    r.tapCount = again ? lastTapCount_ + 1 : 1;
    r.flags |= kTouchTap;
    lastTapTime_ = r.time;
    lastTapPosition_ = position;
    lastTapCount_ = r.tapCount;
  }
  if (UiEventSystem* ui = Ui()) {
    PointerEvent p = PointerOf(slot, r);
    if (canceled) p.position = kNowhere;
    ui->PointerUp(p);
  }
  DeliverTouch(slot);
  // Freed only after delivery, so during the final callback FindTouch still finds the touch and
  // ActiveTouchCount includes it.
  s.used = false;
  if (mouseSlot_ == slot) mouseSlot_ = -1;
}

void InputDevices::DeliverTouch(int slot) {
  // A copy: a handler may push events or switch receivers while this record is handed out.
  const TouchRecord record = slots_[slot].record;
  // The count is fixed up front: a receiver that joins during the walk is served from the next
  // delivery on, and one that left is a null entry.
  for (std::size_t i = 0, n = receivers_.size(); i < n; ++i) {
    if (PlayerInput* r = receivers_[i]) r->OnTouch_(record);
  }
}

void InputDevices::DeliverKey(Key key, bool down) {
  for (std::size_t i = 0, n = receivers_.size(); i < n; ++i) {
    if (PlayerInput* r = receivers_[i]) r->OnKey_(*this, key, down);
  }
}

void InputDevices::DeliverStick(int stick) {
  for (std::size_t i = 0, n = receivers_.size(); i < n; ++i) {
    if (PlayerInput* r = receivers_[i]) r->OnStick_(*this, stick);
  }
}

}  // namespace platform
