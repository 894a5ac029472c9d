/*
 * Translates SDL events into calls on InputDevices, with Handle as the single entry point. Mouse
 * positions pass through ToScreen, which uses the sizes last given to SetSizes, while finger
 * positions arrive as fractions and are multiplied by the drawable size directly. Fingers are
 * mapped to small slot numbers by fingers_, keys go through KeyOf, and the sticks and d-pads of up
 * to four opened controllers all feed the one pad_. SetSizes has to be called again whenever the
 * window or drawable changes, or positions keep the old mapping.
 */
#include "platform/frontend/SdlInput.h"

#include <SDL.h>

#include <type_traits>

#include "platform/input/InputDevices.h"

namespace platform {

// The header spells SDL_Keycode as std::int32_t, so KeyOf below matches its declaration only while
// the two are the same type.
static_assert(std::is_same_v<SDL_Keycode, std::int32_t> && std::is_same_v<SDL_FingerID, std::int64_t>);

SdlInput::~SdlInput() { CloseControllers(); }

void SdlInput::CloseControllers() {
  // The loop takes each pointer by reference so that the null is written back to the array; a
  // second call, such as the destructor's, then finds nothing to close.
  for (SDL_GameController*& c : controllers_) {
    if (c) SDL_GameControllerClose(c);
    c = nullptr;
  }
}

void SdlInput::SetSizes(const Vec2i& windowPoints, const Vec2i& drawablePixels) {
  drawable_ = Vec2(drawablePixels);
  // Pixels per point: a 540 point window over a 1080 pixel drawable gives 2. A window size of zero
  // falls back to 1 instead of dividing by zero.
  scale_ = Vec2(windowPoints.x > 0 ? drawable_.x / static_cast<float>(windowPoints.x) : 1.0f,
                windowPoints.y > 0 ? drawable_.y / static_cast<float>(windowPoints.y) : 1.0f);
}

// Scales first, then flips y: with a scale of 2 and a drawable 1920 high, y = 100 becomes 1920 -
// 200 = 1720.
Vec2 SdlInput::ToScreen(float x, float y) const { return Vec2(x * scale_.x, drawable_.y - y * scale_.y); }

// The negative side has one more step than the positive, so each has its own divisor and both ends
// land exactly on -1 and 1.
float SdlInput::Axis(Sint16 value) {
  return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / 32767.0f;
}

Key SdlInput::KeyOf(SDL_Keycode k) {
  // The three ranges are mapped by offset (SDLK_c is A + 2), so Key must keep its letters, digits
  // and F keys consecutive and in this order.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (k - SDLK_0));
  if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
  switch (k) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
      return Key::Enter;
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LSHIFT:
      return Key::LeftShift;
    case SDLK_RSHIFT:
      return Key::RightShift;
    case SDLK_LCTRL:
      return Key::LeftCtrl;
    case SDLK_RCTRL:
      return Key::RightCtrl;
    case SDLK_LALT:
      return Key::LeftAlt;
    case SDLK_RALT:
      return Key::RightAlt;
    default:
      return Key::None;
  }
}

bool SdlInput::Handle(const SDL_Event& e, InputDevices& devices) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Skipped events still return true: they are input events, even though nothing is pushed.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return true;
      if (e.type == SDL_MOUSEBUTTONDOWN) {
        devices.MouseDown(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      } else {
        devices.MouseUp(ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      devices.MouseMoved(ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
      // Finger positions are fractions of the window, top left origin.
      const Vec2 p(e.tfinger.x * drawable_.x, (1.0f - e.tfinger.y) * drawable_.y);
      // Only a finger going down passes true here; a negative slot means the finger has none, and
      // its event is dropped.
      const int slot = fingers_.Slot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
      if (slot < 0) return true;
      if (e.type == SDL_FINGERDOWN) {
        devices.TouchBegan(slot, p);
      } else if (e.type == SDL_FINGERMOTION) {
        devices.TouchMoved(slot, p);
      } else {
        // The end is reported under the slot before the slot is given back for another finger.
        devices.TouchEnded(slot, p);
        fingers_.Release(slot);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Held keys repeat their down event; only the first press counts.
      if (e.key.repeat) return true;
      const Key k = KeyOf(e.key.keysym.sym);
      if (k == Key::None) return true;
      if (e.type == SDL_KEYDOWN) {
        devices.KeyDown(k);
      } else {
        devices.KeyUp(k);
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      // Takes the first empty place; with all four taken, the new controller is not opened.
      for (SDL_GameController*& c : controllers_) {
        if (!c) {
          c = SDL_GameControllerOpen(e.cdevice.which);
          break;
        }
      }
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      for (SDL_GameController*& c : controllers_) {
        // For a removal, `which` is a joystick instance id, not the device index that the added
        // event carries, so it is compared with each open controller's id.
        if (c && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which) {
          SDL_GameControllerClose(c);
          c = nullptr;
        }
      }
      pad_.Release(devices);
      return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const auto axis = static_cast<SDL_GameControllerAxis>(e.caxis.axis);
      // Triggers are axes too; they belong to no stick and are dropped below.
      int stick = -1;
      if (axis == SDL_CONTROLLER_AXIS_LEFTX || axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stick = 0;
      } else if (axis == SDL_CONTROLLER_AXIS_RIGHTX || axis == SDL_CONTROLLER_AXIS_RIGHTY) {
        stick = 1;
      } else {
        return true;
      }
      const bool y = axis == SDL_CONTROLLER_AXIS_LEFTY || axis == SDL_CONTROLLER_AXIS_RIGHTY;
      // The value keeps SDL's sign, where a stick's y grows downwards.
      pad_.SetAxis(stick, y ? 1 : 0, Axis(e.caxis.value), devices);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      GamePad::Button button;
      switch (e.cbutton.button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
          button = GamePad::Button::Up;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
          button = GamePad::Button::Down;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
          button = GamePad::Button::Left;
          break;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
          button = GamePad::Button::Right;
          break;
        default:
          return true;
      }
      pad_.SetButton(button, e.type == SDL_CONTROLLERBUTTONDOWN, devices);
      return true;
    }
    // Not an input event, so the caller can tell that it is still unhandled.
    default:
      return false;
  }
}

}  // namespace platform
