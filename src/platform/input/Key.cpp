/*
 * Translates between key values and names in both directions through one table, so the two cannot
 * disagree.
 */
#include "platform/input/Key.h"

#include <array>

namespace platform {
namespace {

// Entry i names the Key of value i, so the order must follow the enum: "0" stands at index 27, the
// value of Digit0. A missing last entry would still compile and leave an empty name.
constexpr std::array<std::string_view, kKeyCount> kNames = {
    "",        "A",        "B",     "C",      "D",   "E",         "F",         "G",          "H",        "I",
    "J",       "K",        "L",     "M",      "N",   "O",         "P",         "Q",          "R",        "S",
    "T",       "U",        "V",     "W",      "X",   "Y",         "Z",         "0",          "1",        "2",
    "3",       "4",        "5",     "6",      "7",   "8",         "9",         "Up",         "Down",     "Left",
    "Right",   "Space",    "Enter", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftCtrl", "RightCtrl",
    "LeftAlt", "RightAlt", "F1",    "F2",     "F3",  "F4",        "F5",        "F6",         "F7",       "F8",
    "F9",      "F10",      "F11",   "F12",
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

}  // namespace

Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::None;
  // Starts at 1 because slot 0 is the empty name of None.
  for (std::size_t i = 1; i < kNames.size(); ++i) {
    if (SameIgnoringCase(kNames[i], name)) return static_cast<Key>(i);
  }
  return Key::None;
}

std::string_view KeyName(Key key) {
  const auto i = static_cast<std::size_t>(key);
  // Count, or a value cast from beyond the enum, gives an empty name instead of a read past the
  // table.
  return i < kNames.size() ? kNames[i] : std::string_view();
}

}  // namespace platform
