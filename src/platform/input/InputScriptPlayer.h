#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/input/InputScript.h"
#include "platform/input/InputSource.h"

namespace platform {

// Plays an input script into the devices: at each input step it pushes, in file order, every event
// that is due (its frame reached, or its time reached within a tenth of a millisecond).
class InputScriptPlayer : public InputSource {
 public:
  explicit InputScriptPlayer(InputScript script);
  ~InputScriptPlayer() override;
  InputScriptPlayer(const InputScriptPlayer&) = delete;
  InputScriptPlayer& operator=(const InputScriptPlayer&) = delete;

  // Starts playing into devices: the next input step is frame 1 and time counts from now.
  void Start(InputDevices& devices);
  // Stops; events not yet pushed are dropped.
  void Stop();
  // Attached to devices.
  bool Playing() const { return devices_ != nullptr; }
  // Every event has been pushed.
  bool Finished() const { return next_ >= script_.Events().size(); }
  // Frames played so far.
  std::int64_t Frame() const { return frame_; }
  // The script.
  const InputScript& Script() const { return script_; }

  // InputSource.
  void Feed(InputDevices& devices) override;
  void OnDevicesGone() override { devices_ = nullptr; }

 private:
  InputScript script_;
  std::size_t next_ = 0;
  std::int64_t frame_ = 0;
  double startTime_ = 0;
  InputDevices* devices_ = nullptr;
};

}  // namespace platform
