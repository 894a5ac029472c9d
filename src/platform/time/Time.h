#pragma once
#include <cstdint>

namespace platform {

// The frame clock of the running world. Scaled time follows the time scale; unscaled time always
// advances. Inside a physics step DeltaTime() is the fixed step.
class Time {
 public:
  // Seconds of scaled time since the last frame (the fixed step inside physics steps).
  static float DeltaTime();
  // Seconds since the last frame, ignoring the time scale (capped like DeltaTime).
  static float UnscaledDeltaTime();
  // Scaled seconds since the world started.
  static double CurrentTime();
  // Unscaled seconds since the world started.
  static double UnscaledTime();
  // Multiplier of scaled time (1 = real time, 0 = paused).
  static float TimeScale();
  // Sets the time scale; negative values count as 0.
  static void SetTimeScale(float scale);
  // Length of one physics step in seconds (0.02).
  static float FixedDeltaTime();
  // Number of frames started since the world started.
  static std::int64_t FrameCount();
  // Longest frame time that is taken as it is; longer frames are cut to it.
  static float MaximumDeltaTime();
  // Sets the cap (at least one fixed step).
  static void SetMaximumDeltaTime(float seconds);

  // Engine side: starts a frame of `frameSeconds` of real time.
  static void BeginFrame(float frameSeconds);
  // Engine side: enters or leaves a physics step.
  static void SetInFixedStep(bool inStep);
  // Engine side: back to time zero, scale 1.
  static void Reset();
};

}  // namespace platform
