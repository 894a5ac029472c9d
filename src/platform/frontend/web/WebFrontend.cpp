#include "platform/frontend/web/WebFrontend.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "platform/frontend/Gl.h"
#include "platform/frontend/Screenshot.h"
#include "platform/frontend/web/WebAudioBackend.h"
#include "platform/input/InputDevices.h"
#include "platform/input/Key.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/scene/World.h"

namespace platform {
namespace {

constexpr const char* kCanvas = "#canvas";
// A phone at a pixel ratio of 3 would draw 2.25 times the pixels of 2 for a picture the eye hardly
// tells apart, and a phone's GPU pays for every one of them each frame.
constexpr double kMostPixelRatio = 2;

// The page's safe area (CSS pixels kept clear of notches, rounded corners and the home bar), from
// the browser's env(safe-area-inset-*), read off a hidden element that is padded by them.
EM_JS(void, dig_safe_insets, (double* out), {
  let probe = document.getElementById('dig-safe-area');
  if (!probe) {
    probe = document.createElement('div');
    probe.id = 'dig-safe-area';
    probe.style.cssText = 'position:fixed;visibility:hidden;pointer-events:none;' +
                          'padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) ' +
                          'env(safe-area-inset-left)';
    document.body.appendChild(probe);
  }
  const style = getComputedStyle(probe);
  const sides = [ 'paddingLeft', 'paddingBottom', 'paddingRight', 'paddingTop' ];
  for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = parseFloat(style[sides[i]]) || 0;
});

enum TouchType { kTouchStart, kTouchMove, kTouchEnd, kTouchCancel };
enum MouseType { kMouseDown, kMouseMove, kMouseUp };

// KeyboardEvent.code names the key's place, whatever the keyboard's language.
Key KeyOfCode(std::string_view code) {
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<Key>(static_cast<int>(Key::A) + (code[3] - 'A'));
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
    return static_cast<Key>(static_cast<int>(Key::Digit0) + (code[5] - '0'));
  struct Named {
    std::string_view code;
    Key key;
  };
  static constexpr Named kNamed[] = {
      {"ArrowUp", Key::Up},
      {"ArrowDown", Key::Down},
      {"ArrowLeft", Key::Left},
      {"ArrowRight", Key::Right},
      {"Space", Key::Space},
      {"Enter", Key::Enter},
      {"NumpadEnter", Key::Enter},
      {"Escape", Key::Escape},
      {"Tab", Key::Tab},
      {"Backspace", Key::Backspace},
      {"ShiftLeft", Key::LeftShift},
      {"ShiftRight", Key::RightShift},
      {"ControlLeft", Key::LeftCtrl},
      {"ControlRight", Key::RightCtrl},
      {"AltLeft", Key::LeftAlt},
      {"AltRight", Key::RightAlt},
  };
  for (const Named& n : kNamed) {
    if (n.code == code) return n.key;
  }
  return Key::None;
}

WebFrontend& Of(void* user) { return *static_cast<WebFrontend*>(user); }

EM_BOOL TouchCallback(int eventType, const EmscriptenTouchEvent* e, void* user) {
  const int type = eventType == EMSCRIPTEN_EVENT_TOUCHSTART  ? kTouchStart
                   : eventType == EMSCRIPTEN_EVENT_TOUCHMOVE ? kTouchMove
                   : eventType == EMSCRIPTEN_EVENT_TOUCHEND  ? kTouchEnd
                                                             : kTouchCancel;
  long ids[32];
  float x[32], y[32];
  bool changed[32];
  const int n = e->numTouches < 32 ? e->numTouches : 32;
  for (int i = 0; i < n; ++i) {
    ids[i] = e->touches[i].identifier;
    x[i] = static_cast<float>(e->touches[i].targetX);
    y[i] = static_cast<float>(e->touches[i].targetY);
    changed[i] = e->touches[i].isChanged;
  }
  Of(user).OnTouch(type, n, ids, x, y, changed);
  return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL MouseCallback(int eventType, const EmscriptenMouseEvent* e, void* user) {
  const int type = eventType == EMSCRIPTEN_EVENT_MOUSEDOWN ? kMouseDown
                   : eventType == EMSCRIPTEN_EVENT_MOUSEUP ? kMouseUp
                                                           : kMouseMove;
  // The canvas fills the page from its top left corner, so page and canvas places agree.
  Of(user).OnMouse(type, static_cast<float>(e->clientX), static_cast<float>(e->clientY), e->button);
  return type == kMouseDown ? EM_TRUE : EM_FALSE;
}

EM_BOOL KeyCallback(int eventType, const EmscriptenKeyboardEvent* e, void* user) {
  bool taken = false;
  Of(user).OnKey(eventType == EMSCRIPTEN_EVENT_KEYDOWN, e->code, e->repeat, taken);
  return taken ? EM_TRUE : EM_FALSE;
}

EM_BOOL VisibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
  Of(user).OnVisibility(e->hidden);
  return EM_FALSE;
}

EM_BOOL ResizeCallback(int, const EmscriptenUiEvent*, void* user) {
  Of(user).OnResize();
  return EM_FALSE;
}

// Entering or leaving fullscreen resizes the page; not every browser says so with a resize.
EM_BOOL FullscreenCallback(int, const EmscriptenFullscreenChangeEvent*, void* user) {
  Of(user).OnResize();
  return EM_FALSE;
}

// Hands the page's events to `fe`, or (null) takes every one of them back: one list for both.
void ListenToPage(WebFrontend* fe) {
  const auto on = [fe](auto callback) { return fe ? callback : nullptr; };
  emscripten_set_touchstart_callback(kCanvas, fe, EM_TRUE, on(TouchCallback));
  emscripten_set_touchmove_callback(kCanvas, fe, EM_TRUE, on(TouchCallback));
  emscripten_set_touchend_callback(kCanvas, fe, EM_TRUE, on(TouchCallback));
  emscripten_set_touchcancel_callback(kCanvas, fe, EM_TRUE, on(TouchCallback));
  emscripten_set_mousedown_callback(kCanvas, fe, EM_TRUE, on(MouseCallback));
  // Moves and releases anywhere on the page, so a drag that leaves the canvas still ends.
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, fe, EM_TRUE, on(MouseCallback));
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, fe, EM_TRUE, on(MouseCallback));
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, fe, EM_TRUE, on(KeyCallback));
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, fe, EM_TRUE, on(KeyCallback));
  emscripten_set_visibilitychange_callback(fe, EM_TRUE, on(VisibilityCallback));
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, fe, EM_TRUE, on(ResizeCallback));
  emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, fe, EM_TRUE, on(FullscreenCallback));
}

std::unique_ptr<AudioBackend> MakeSound() { return std::make_unique<WebAudioBackend>(); }

}  // namespace

WebFrontend::WebFrontend() : binding_(*this, view_, MakeSound) {}

WebFrontend::~WebFrontend() { Close(); }

bool WebFrontend::Open(const FrontendOptions& options) {
  Close();
  error_.clear();
  displayUnavailable_ = false;
  options_ = options;
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;  // a phone's pixels are small; the interface smooths its own edges
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    displayUnavailable_ = true;
    error_ = "this browser gives no WebGL 2 context";
    return false;
  }
  context_ = context;
  emscripten_webgl_make_context_current(context);
  if (!view_.Init(options, error_)) {
    Close();
    return false;
  }
  ListenToPage(this);
  resized_ = true;
  UpdateSizes();
  binding_.SetPaused(false);  // a page that opens is in front
  if (World* w = World::CurrentOrNull()) Attach(*w);
  return true;
}

void WebFrontend::Close() {
  Detach();
  if (!context_) return;
  ListenToPage(nullptr);
  emscripten_webgl_make_context_current(context_);
  view_.Shutdown();
  // The context stays with the canvas, which keeps showing the last picture.
  context_ = 0;
  drawn_ = false;
}

void WebFrontend::Attach(World& world) {
  if (IsOpen()) binding_.Attach(world, options_.audio);
}

void WebFrontend::UpdateSizes() {
  if (!resized_ || !context_) return;
  resized_ = false;
  double cssWidth = 0, cssHeight = 0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const double ratio = emscripten_get_device_pixel_ratio();
  pixelRatio_ = static_cast<float>(ratio > 0 ? std::min(ratio, kMostPixelRatio) : 1.0);
  const int w = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio_)));
  const int h = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio_)));
  if (w != drawable_.x || h != drawable_.y) emscripten_set_canvas_element_size(kCanvas, w, h);
  drawable_ = Vec2i(w, h);
  Display::SetSize(Vec2(drawable_));
  // A turned phone moves its notch: the insets are read with every new size.
  double insets[4] = {0, 0, 0, 0};  // left, bottom, right, top
  dig_safe_insets(insets);
  Display::SetSafeInsets(Vec2(static_cast<float>(insets[0]), static_cast<float>(insets[1])) * pixelRatio_,
                         Vec2(static_cast<float>(insets[2]), static_cast<float>(insets[3])) * pixelRatio_);
}

void WebFrontend::PumpEvents() {
  // The page's events came in through their callbacks between frames; a turned phone or resized
  // window shows from this frame on.
  UpdateSizes();
  ReadGamePad();
}

void WebFrontend::ReadGamePad() {
  InputDevices* devices = InputDevices::Current();
  if (!devices) return;
  // The first pad connected drives. Only a pad with the standard layout says where its right
  // stick and d-pad are; any pad's first two axes are its left stick.
  EmscriptenGamepadEvent state;
  bool found = false;
  if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
    const int count = emscripten_get_num_gamepads();
    for (int i = 0; i < count && !found; ++i) {
      found = emscripten_get_gamepad_status(i, &state) == EMSCRIPTEN_RESULT_SUCCESS && state.connected;
    }
  }
  if (!found) {
    pad_.Release(*devices);
    return;
  }
  const bool standard = std::strcmp(state.mapping, "standard") == 0;
  const auto axis = [&state](int i) { return i < state.numAxes ? static_cast<float>(state.axis[i]) : 0.0f; };
  pad_.SetStick(0, Vec2(axis(0), axis(1)), *devices);
  pad_.SetStick(1, standard ? Vec2(axis(2), axis(3)) : Vec2(0, 0), *devices);
  // The standard layout's d-pad: buttons 12 to 15 are up, down, left, right.
  constexpr GamePad::Button kDpad[] = {GamePad::Button::Up, GamePad::Button::Down, GamePad::Button::Left,
                                       GamePad::Button::Right};
  for (int b = 0; b < GamePad::kButtonCount; ++b) {
    const int i = 12 + b;
    pad_.SetButton(kDpad[b], standard && i < state.numButtons && state.digitalButton[i], *devices);
  }
}

Vec2 WebFrontend::ToScreen(float cssX, float cssY) const {
  // Pixels, origin at the bottom left, as the game reads the screen.
  return Vec2(cssX * pixelRatio_, static_cast<float>(drawable_.y) - cssY * pixelRatio_);
}

void WebFrontend::OnTouch(int type, int count, const long* ids, const float* x, const float* y, const bool* changed) {
  if (type == kTouchStart || type == kTouchEnd) OnGesture();
  InputDevices* devices = InputDevices::Current();
  for (int i = 0; i < count; ++i) {
    if (!changed[i]) continue;
    const int slot = fingers_.Slot(ids[i], type == kTouchStart);
    if (slot < 0) continue;
    const Vec2 p = ToScreen(x[i], y[i]);
    if (devices) {
      switch (type) {
        case kTouchStart:
          devices->TouchBegan(slot, p);
          break;
        case kTouchMove:
          devices->TouchMoved(slot, p);
          break;
        case kTouchEnd:
          devices->TouchEnded(slot, p);
          break;
        default:
          devices->TouchCanceled(slot, p);
          break;
      }
    }
    if (type == kTouchEnd || type == kTouchCancel) fingers_.Release(slot);
  }
}

void WebFrontend::OnMouse(int type, float x, float y, int button) {
  InputDevices* devices = InputDevices::Current();
  if (type == kMouseDown) OnGesture();
  if (!devices || (type != kMouseMove && button != 0)) return;
  const Vec2 p = ToScreen(x, y);
  if (type == kMouseDown) {
    mouseDown_ = true;
    devices->MouseDown(p);
  } else if (type == kMouseUp) {
    if (!mouseDown_) return;
    mouseDown_ = false;
    devices->MouseUp(p);
  } else if (mouseDown_) {
    devices->MouseMoved(p);
  }
}

void WebFrontend::OnKey(bool down, const char* code, bool repeat, bool& taken) {
  if (down) OnGesture();
  const std::string_view name(code);
  if (name == "F3") {
    if (down && !repeat) view_.Overlay().Toggle();  // the developer's readout, not a game key
    taken = true;
    return;
  }
  const Key key = KeyOfCode(name);
  InputDevices* devices = InputDevices::Current();
  if (key == Key::None || !devices) return;
  taken = true;  // the page does not scroll with the arrows or the space bar
  if (repeat) return;
  if (down) {
    devices->KeyDown(key);
  } else {
    devices->KeyUp(key);
  }
}

void WebFrontend::OnGesture() {
  // The binding's sound is always the one MakeSound made.
  if (auto* sound = static_cast<WebAudioBackend*>(binding_.Sound())) sound->Unlock();
}

void WebFrontend::OnVisibility(bool hidden) { binding_.SetPaused(hidden); }

void WebFrontend::Draw() {
  if (!context_ || !drawing_) return;
  emscripten_webgl_make_context_current(context_);
  view_.Draw(drawable_);
  drawn_ = true;
}

void WebFrontend::Present() {
  if (!context_ || !drawing_) return;
  if (!drawn_) Draw();
  drawn_ = false;
  view_.Shown();
  // The page learns when the first picture is up (its loading screen goes).
  EM_ASM({
    if (Module.digFirstFrame) Module.digFirstFrame();
  });
}

bool WebFrontend::SaveScreenshot(const std::string& path) {
  if (!context_) {
    error_ = "no canvas to take a screenshot of";
    return false;
  }
  if (!drawn_) Draw();
  std::vector<std::uint8_t> pixels;
  Screenshot::ReadBackBuffer(drawable_.x, drawable_.y, pixels);
  return Screenshot::WritePng(path, drawable_.x, drawable_.y, pixels, error_);
}

void WebFrontend::ShowMessage(const std::string& text) {
  if (text.empty()) return;
  Log::Error(text);
  EM_ASM(
      {
        if (Module.digFail) Module.digFail(UTF8ToString($0));
      },
      text.c_str());
}

}  // namespace platform
