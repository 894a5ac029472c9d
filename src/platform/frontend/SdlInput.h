#pragma once
#include <cstdint>

#include "platform/frontend/FingerSlots.h"
#include "platform/input/GamePad.h"
#include "platform/input/Key.h"
#include "platform/math/Math.h"

// SDL's own types, declared here so that users of the front end see no SDL header.
union SDL_Event;
struct _SDL_GameController;

namespace platform {

class InputDevices;

// Turns SDL's device events into the game's raw input: the mouse's left button as one touch,
// fingers (SDL touch events), keys by name, and game controllers as a GamePad (sticks with a dead
// zone, d-pads as the arrow keys; every controller moves the same one). Positions become screen pixels with the origin
// at the bottom left, in the drawable's pixels (which the interface and Display use), whatever the window's DPI.
// Touches SDL makes up from the mouse, and mouse events it makes up from touches, are ignored:
// each device reaches the game once.
class SdlInput {
 public:
  SdlInput() = default;
  ~SdlInput();
  SdlInput(const SdlInput&) = delete;
  SdlInput& operator=(const SdlInput&) = delete;

  // Sets the sizes positions are mapped with: the window in screen points, the drawable in pixels.
  void SetSizes(const Vec2i& windowPoints, const Vec2i& drawablePixels);
  // Handles one event, pushing what it means into `devices`; true when it was an input event.
  bool Handle(const SDL_Event& e, InputDevices& devices);
  // The game's key for an SDL key (Key::None for keys the game has no name for).
  static Key KeyOf(std::int32_t key);  // an SDL_Keycode
  // A stick axis (-32768..32767) as -1..1, before the dead zone.
  static float Axis(std::int16_t value);
  // A window point (origin top left) as a drawable pixel (origin bottom left).
  Vec2 ToScreen(float x, float y) const;
  // Closes every opened game controller.
  void CloseControllers();

 private:
  static constexpr int kControllers = 4;

  Vec2 scale_{1, 1};
  Vec2 drawable_{540, 960};
  FingerSlots fingers_;
  _SDL_GameController* controllers_[kControllers] = {};
  GamePad pad_;
};

}  // namespace platform
