#pragma once
// What designer-set numbers the game can play with, whatever the field: places within the world,
// durations within an hour, counts that make a playable number of objects. A value beyond these is
// refused with a message, like a mistyped one (assets/FORMATS.md lists them for the designers).
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

struct FieldLimits {
  // Positions, rotations (degrees), scales and every other vector: each part within ± this.
  static constexpr double kWorldExtent = 100000;
  // Fields named as durations, delays or times (…Duration, …Delay, …Time, …Lifetime): seconds.
  static constexpr double kLongestDuration = 3600;
  // Whole-number fields named as counts (…count…, …number…, …max…, …amount…): objects made.
  static constexpr double kLargestCount = 100000;

  // The limit a number of the named field breaks, or empty. `field` may be a path ("bursts[0].count").
  static std::string CheckNumber(std::string_view field, double value, bool integer);
  // The limit a vector of n parts breaks, or empty.
  static std::string CheckExtent(const double* parts, std::size_t n);
  // A number as messages show it: "0.25", "1e+39".
  static std::string Number(double v);
};

}  // namespace platform
