#pragma once
#include <cstdint>

#include "platform/input/RawInputEvent.h"

namespace platform {

// One line of an input script: a raw event and when it is due, by frame or by scaled time, both
// counted from the start of playing (the first input step is frame 1).
struct ScriptedInputEvent {
  bool byTime = false;     // due at `seconds` of scaled time, else at `frame`
  std::int64_t frame = 1;  // 1 = the first frame played
  double seconds = 0;
  RawInputEvent event;
  int line = 0;  // where it stands in its file (0 when recorded)
};

}  // namespace platform
