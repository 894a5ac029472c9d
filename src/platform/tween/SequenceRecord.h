#pragma once
#include <cstdint>

#include "platform/events/Delegate.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenRecord.h"

namespace platform {

// Engine side: one pooled sequence. Its entries are tween records linked in insertion order.
struct SequenceRecord {
  using State = TweenRecord::State;

  // Back to a blank record, keeping the generation.
  void Clear() {
    const std::uint32_t gen = generation;
    *this = SequenceRecord{};
    generation = gen;
  }

  std::uint32_t generation = 1;
  State state = State::Free;
  LoopType loopType = LoopType::Restart;
  bool playing = true;
  bool started = false;
  bool unscaled = false;
  bool sorted = true;  // entries' start times never decrease: a pass may stop at the first one ahead

  int loops = 1;  // -1: endless
  std::int64_t completedLoops = 0;
  double delayLeft = 0;
  double position = 0;   // time into the current loop
  double duration = 0;   // one loop
  double lastStart = 0;  // start of the last appended entry, for Join

  std::uint32_t first = TweenRecord::kNone;
  std::uint32_t last = TweenRecord::kNone;

  Delegate<> onStart;
  Delegate<> onComplete;
};

}  // namespace platform
