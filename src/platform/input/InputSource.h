#pragma once

namespace platform {

class InputDevices;

// Something that pushes raw events into the devices at the start of each input step: a script
// player, a replay, an autopilot.
class InputSource {
 public:
  virtual ~InputSource() = default;
  // Frame step 3, before the devices handle this frame's events: push what is due.
  virtual void Feed(InputDevices& devices) = 0;
  // The devices went away (their world ended); the source must not use them any more.
  virtual void OnDevicesGone() {}
};

}  // namespace platform
