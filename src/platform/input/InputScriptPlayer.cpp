/*
 * Attaches to the devices as an input source and replays a parsed script from a single cursor,
 * next_. Start resets the cursor, frame count and clock, and each later Feed counts one frame and
 * pushes what has come due.
 */
#include "platform/input/InputScriptPlayer.h"

#include <utility>

#include "platform/input/InputDevices.h"
#include "platform/time/Time.h"

namespace platform {
namespace {
// Frame times add up in single precision: 75 frames of 0.02 s fall a hair short of 1.5 s.
constexpr double kTimeSlack = 1e-4;
}  // namespace

InputScriptPlayer::InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

InputScriptPlayer::~InputScriptPlayer() { Stop(); }

void InputScriptPlayer::Start(InputDevices& devices) {
  // Detaches from the earlier devices first, because devices_ remembers only one.
  Stop();
  devices_ = &devices;
  next_ = 0;
  frame_ = 0;
  startTime_ = Time::CurrentTime();
  devices.AddSource(*this);
}

void InputScriptPlayer::Stop() {
  if (devices_) devices_->RemoveSource(*this);
  devices_ = nullptr;
}

void InputScriptPlayer::Feed(InputDevices& devices) {
  ++frame_;
  const double elapsed = Time::CurrentTime() - startTime_;
  const auto& events = script_.Events();
  while (next_ < events.size()) {
    const ScriptedInputEvent& e = events[next_];
    const bool due = e.byTime ? elapsed + kTimeSlack >= e.seconds : frame_ >= e.frame;
    // An event not yet due also holds back the later ones, even those already due.
    if (!due) break;
    devices.Push(e.event);
    ++next_;
  }
}

}  // namespace platform
