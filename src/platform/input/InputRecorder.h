#pragma once
#include <cstdint>
#include <string>

#include "platform/input/InputScript.h"
#include "platform/input/RawInputEvent.h"

namespace platform {

class InputDevices;

// Captures every raw event the devices handle, with the frame it was handled in, as an input
// script: played back from the same start it gives the same run.
class InputRecorder {
 public:
  InputRecorder() = default;
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // Starts recording the devices: the next input step is frame 1 (as for a script player started now).
  void Start(InputDevices& devices);
  // Stops; what was recorded stays.
  void Stop();
  // Attached to devices.
  bool Recording() const { return devices_ != nullptr; }
  // What was recorded, every event at the frame it was handled in.
  const InputScript& Script() const { return script_; }
  // The recording as script text.
  std::string Text() const { return script_.ToText(); }
  // Writes the recording; false with the reason when it cannot.
  bool WriteFile(const std::string& path, std::string& error) const { return script_.WriteFile(path, error); }

  // Engine side, from the devices.
  void BeginFrame_() { ++frame_; }
  void Record_(const RawInputEvent& e);
  void OnDevicesGone_() { devices_ = nullptr; }

 private:
  InputScript script_;
  std::int64_t frame_ = 0;
  InputDevices* devices_ = nullptr;
};

}  // namespace platform
