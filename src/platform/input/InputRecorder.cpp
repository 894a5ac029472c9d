/*
 * Attaches itself to the input devices and appends each event they handle to a script, stamped
 * with the current frame.
 */
#include "platform/input/InputRecorder.h"

#include "platform/input/InputDevices.h"

namespace platform {

InputRecorder::~InputRecorder() { Stop(); }

void InputRecorder::Start(InputDevices& devices) {
  Stop();
  devices_ = &devices;
  frame_ = 0;
  script_ = InputScript();
  devices.SetRecorder(this);
}

void InputRecorder::Stop() {
  // Another recorder may have taken the place since; it must stay attached.
  if (devices_ && devices_->Recorder() == this) devices_->SetRecorder(nullptr);
  devices_ = nullptr;
}

void InputRecorder::Record_(const RawInputEvent& e) {
  ScriptedInputEvent s;
  s.frame = frame_ < 1 ? 1 : frame_;
  s.event = e;
  script_.Add(s);
}

}  // namespace platform
