#pragma once
#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/input/Key.h"
#include "platform/input/RawInputEvent.h"
#include "platform/input/TouchRecord.h"
#include "platform/math/Math.h"
#include "platform/scene/FrameSystem.h"

namespace platform {

class InputRecorder;
class InputSource;
class PlayerInput;

// The devices as the game sees them: the front end and scripts push raw events here (fingers, the
// mouse as one more finger, keys, sticks); at frame step 3 they become touch records and device
// state, go to the interface's pointer service and reach every enabled player input, in the order
// they were pushed. A finger held still gets a Stationary record each frame it has no event.
class InputDevices : public FrameSystem {
 public:
  int StepOrder() const override { return -10; }
  // Fingers (the mouse included) followed at once; more are ignored until one lifts.
  static constexpr int kMaxTouches = 10;
  // A touch no longer than this (unscaled seconds) that stays within kTapRadius is a tap.
  static constexpr double kTapTime = 0.2;
  // Pixels a tap may stray from where it began.
  static constexpr float kTapRadius = 10.0f;
  // Taps closer together than this (seconds) and kTapRadius apart count up the tap count.
  static constexpr double kMultiTapTime = 0.5;
  // Sticks of a game pad (0 left, 1 right).
  static constexpr int kStickCount = 2;

  InputDevices();
  ~InputDevices() override;

  // The running world's devices (made on first use), or null when no world runs.
  static InputDevices* Current();

  // A finger went down at a screen position (pixels, origin bottom left). Handled at the next input step.
  void TouchBegan(int finger, Vec2 position);
  // The finger moved.
  void TouchMoved(int finger, Vec2 position);
  // The finger lifted.
  void TouchEnded(int finger, Vec2 position);
  // The system took the finger away from the game.
  void TouchCanceled(int finger, Vec2 position);
  // The mouse's main button went down: a touch begins.
  void MouseDown(Vec2 position);
  // The mouse moved: the touch moves while the button is down; otherwise nothing happens.
  void MouseMoved(Vec2 position);
  // The button came up: the touch ends.
  void MouseUp(Vec2 position);
  // A key went down (repeats while held are ignored).
  void KeyDown(Key key);
  // The key came up.
  void KeyUp(Key key);
  // A stick's position, each axis -1..1 (0 left stick, 1 right).
  void StickMoved(Vec2 value, int stick = 0);
  // Any of the above as a record.
  void Push(const RawInputEvent& event);

  // The key is held down (as of the events handled so far).
  bool IsKeyDown(Key key) const { return keys_.test(static_cast<std::size_t>(key)); }
  // A stick's position (zero for unknown sticks).
  Vec2 Stick(int stick) const { return stick >= 0 && stick < kStickCount ? sticks_[stick] : Vec2(0, 0); }
  // The mouse's button is down.
  bool IsMouseDown() const { return mouseSlot_ >= 0; }
  // The current record of a touch in progress, or null.
  const TouchRecord* FindTouch(int touchId) const;
  // Touches in progress.
  int ActiveTouchCount() const;
  // Input steps run so far.
  std::int64_t Frame() const { return frame_; }
  // Raw events waiting for the next input step.
  std::size_t PendingCount() const { return queue_.size(); }

  // Adds a source fed at the start of each input step, in the order added.
  void AddSource(InputSource& source);
  // Removes it.
  void RemoveSource(InputSource& source);
  // Sets the recorder that sees every raw event as it is handled (null: none).
  void SetRecorder(InputRecorder* recorder) { recorder_ = recorder; }
  InputRecorder* Recorder() const { return recorder_; }

  // Engine side: enabled player inputs join and leave; they are served in the order they joined.
  void AddReceiver(PlayerInput& receiver);
  void RemoveReceiver(PlayerInput& receiver);

  // Frame step 3.
  void OnInput() override;

 private:
  struct Slot {
    bool used = false;
    bool fromMouse = false;
    bool heard = false;  // had an event this step
    int finger = 0;
    float farthestSqr = 0;  // from the start, for taps
    TouchRecord record;
  };

  void Handle(const RawInputEvent& e);
  int SlotOf(bool fromMouse, int finger) const;
  void Begin(bool fromMouse, int finger, Vec2 position);
  void Move(int slot, Vec2 position);
  void Finish(int slot, Vec2 position, bool canceled);
  void DeliverTouch(int slot);
  void DeliverKey(Key key, bool down);
  void DeliverStick(int stick);
  void Compact();

  std::vector<RawInputEvent> queue_;
  std::vector<InputSource*> sources_;
  std::vector<PlayerInput*> receivers_;
  bool receiversDirty_ = false;
  InputRecorder* recorder_ = nullptr;
  Slot slots_[kMaxTouches];
  int mouseSlot_ = -1;
  int nextTouchId_ = 1;
  std::bitset<kKeyCount> keys_;
  Vec2 sticks_[kStickCount] = {Vec2(0, 0), Vec2(0, 0)};
  std::int64_t frame_ = 0;
  bool inStep_ = false;
  // The last tap, for tap counts.
  double lastTapTime_ = -1e9;
  Vec2 lastTapPosition_{0, 0};
  int lastTapCount_ = 0;
};

}  // namespace platform
