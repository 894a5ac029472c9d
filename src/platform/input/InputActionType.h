#pragma once
#include <cstdint>
#include <string_view>

namespace platform {

// What an input action yields: a pair of floats (movement), a touch record, or a pressed button.
enum class InputActionType : std::uint8_t { Axis2, Touch, Button };

// Where an action is in one use: it starts, is performed (a button: once per press; movement and
// touches: each change), and is canceled when it ends (released, back to zero, finger lifted, or
// the player input switched off).
enum class InputActionPhase : std::uint8_t { None, Started, Performed, Canceled };

// The type's name in bindings files ("axis2", "touch", "button").
std::string_view InputActionTypeName(InputActionType type);
// The phase's name ("Started").
std::string_view InputActionPhaseName(InputActionPhase phase);

}  // namespace platform
