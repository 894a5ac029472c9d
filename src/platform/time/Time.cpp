/*
 * Holds one process-wide clock that BeginFrame moves forward and the other functions read or
 * adjust.
 */
#include "platform/time/Time.h"

#include <algorithm>

namespace platform {
namespace {

struct Clock {
  float delta = 0;
  float unscaledDelta = 0;
  double time = 0;
  double unscaledTime = 0;
  float scale = 1;
  float fixedDelta = 0.02f;
  float maxDelta = 1.0f / 3.0f;
  std::int64_t frames = 0;
  bool inFixedStep = false;
};

Clock& C() {
  static Clock clock;
  return clock;
}

}  // namespace

// The time scale leaves the fixed step alone: at scale 0.5 a physics step still reads 0.02.
float Time::DeltaTime() { return C().inFixedStep ? C().fixedDelta : C().delta; }
float Time::UnscaledDeltaTime() { return C().unscaledDelta; }
double Time::CurrentTime() { return C().time; }
double Time::UnscaledTime() { return C().unscaledTime; }
float Time::TimeScale() { return C().scale; }
void Time::SetTimeScale(float scale) { C().scale = std::max(0.0f, scale); }
float Time::FixedDeltaTime() { return C().fixedDelta; }
std::int64_t Time::FrameCount() { return C().frames; }
float Time::MaximumDeltaTime() { return C().maxDelta; }
// A cap of 0 becomes 0.02, which keeps the upper bound of BeginFrame's clamp above its lower one.
void Time::SetMaximumDeltaTime(float seconds) { C().maxDelta = std::max(seconds, C().fixedDelta); }

void Time::BeginFrame(float frameSeconds) {
  Clock& c = C();
  // Cut before scaling, so both clocks drop the excess: 0.5 s becomes 1/3 s, and at scale 0.5
  // delta is about 0.167.
  const float real = std::clamp(frameSeconds, 0.0f, c.maxDelta);
  c.unscaledDelta = real;
  c.delta = real * c.scale;
  c.unscaledTime += real;
  c.time += c.delta;
  ++c.frames;
}

void Time::SetInFixedStep(bool inStep) { C().inFixedStep = inStep; }

void Time::Reset() { C() = Clock{}; }

}  // namespace platform
