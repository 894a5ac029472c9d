/*
 * Runs the game's window: it opens SDL and an OpenGL 3.3 context, passes device events to the
 * game, and draws and presents pictures. Open builds things up in dependency order and Close takes
 * them down in reverse, also after an Open that stopped halfway. Between them, PumpEvents turns
 * SDL events into input, pause and quit requests, while Draw, Present and ReadPixels share drawn_,
 * which tells whether the back buffer already holds the current picture. A message set by
 * ShowMessage replaces the scene until it is set to empty text.
 */
#include "platform/frontend/Frontend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <string_view>

#include "platform/frontend/AtlasTextLayout.h"
#include "platform/frontend/FontAtlas.h"
#include "platform/frontend/MixerAudioBackend.h"
#include "platform/frontend/SceneView.h"
#include "platform/frontend/Screenshot.h"
#include "platform/input/InputDevices.h"
#include "platform/log/Log.h"
#include "platform/render/Display.h"
#include "platform/scene/World.h"
#include "platform/ui/UiText.h"

namespace platform {
namespace {

// `text` as lines of at most `width` characters, broken at spaces where it can and at '\n'.
std::vector<std::string> WrapLines(const std::string& text, std::size_t width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The test includes text.size(), so empty text gives one empty line and a closing '\n' gives an
  // empty last line.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string_view line(text.data() + start, end - start);
    while (line.size() > width) {
      // The search may land on index `width` itself, as the space is dropped and the line still
      // fits. At width 8, "hello world foo" becomes "hello", "world", "foo". With no usable space
      // the word is cut at `width`, which keeps the loop moving.
      std::size_t cut = line.rfind(' ', width);
      if (cut == std::string_view::npos || cut == 0) cut = width;
      lines.emplace_back(line.substr(0, cut));
      line.remove_prefix(cut < line.size() && line[cut] == ' ' ? cut + 1 : cut);
    }
    lines.emplace_back(line);
    start = end + 1;
  }
  return lines;
}

// A missing sound device costs only a warning and yields null; it does not make Open fail.
std::unique_ptr<AudioBackend> OpenSoundDevice() {
  std::string why;
  std::unique_ptr<MixerAudioBackend> device = MixerAudioBackend::Open(why);
  if (!device) Log::Warning("sound off: " + why);
  return device;
}

}  // namespace

std::unique_ptr<GameFrontend> MakeFrontend() { return std::make_unique<Frontend>(); }

Frontend::Frontend() : binding_(*this, view_, OpenSoundDevice) {}

Frontend::~Frontend() { Close(); }

bool Frontend::Open(const FrontendOptions& options) {
  Close();
  error_.clear();
  // Set only when the display, window or GL context is at fault. A failure in view_.Init leaves it
  // false, so callers can tell the two kinds apart.
  displayUnavailable_ = false;
  options_ = options;
  // Each device reaches the game once: no touches made up from the mouse, nor the reverse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    displayUnavailable_ = true;
    error_ = std::string("cannot start the video system: ") + SDL_GetError() +
             " (no display? SDL_VIDEODRIVER=offscreen draws without one)";
    return false;
  }
  sdlSystems_ = SDL_INIT_VIDEO | SDL_INIT_EVENTS;
  // Controllers are optional: if this fails the window still opens, and sdlSystems_ records only
  // what started, so Close quits exactly that.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) sdlSystems_ |= SDL_INIT_GAMECONTROLLER;

  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             options.width > 0 ? options.width : 540, options.height > 0 ? options.height : 960, flags);
  if (!window_) {
    displayUnavailable_ = true;
    // The SDL error text is copied before Close, whose own SDL calls could replace it.
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    displayUnavailable_ = true;
    error_ = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  // The version can only be asked for with a context current. It is ten times the major number
  // plus the minor: 33 is 3.3, and 21 would be reported as 2.1.
  if (epoxy_gl_version() < 33) {
    displayUnavailable_ = true;
    error_ = "OpenGL 3.3 is needed, the driver gives " + std::to_string(epoxy_gl_version() / 10) + "." +
             std::to_string(epoxy_gl_version() % 10);
    Close();
    return false;
  }
  if (options.vsync) {
    // Adaptive sync where the driver has it, else plain; drivers without either run free.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
  } else {
    SDL_GL_SetSwapInterval(0);
  }

  if (!view_.Init(options, error_)) {
    Close();
    return false;
  }
  // Input and Display learn the real size before a world is attached.
  UpdateSizes();
  focused_ = true;
  minimized_ = false;
  binding_.SetPaused(false);  // a new window is in front
  closeRequested_ = false;
  if (World* w = World::CurrentOrNull()) Attach(*w);
  return true;
}

// Each step checks what exists, so this may run twice or after a partial Open. The view goes
// first, with its context current, because GL objects can only be deleted there; then the context,
// the controllers, the window, and last the SDL systems they rely on.
void Frontend::Close() {
  Detach();
  if (context_) {
    SDL_GL_MakeCurrent(window_, context_);
    view_.Shutdown();
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  input_.CloseControllers();
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (sdlSystems_) SDL_QuitSubSystem(sdlSystems_);
  sdlSystems_ = 0;
  drawn_ = false;
}

void Frontend::Attach(World& world) {
  if (IsOpen()) binding_.Attach(world, options_.audio);
}

MixerAudioBackend* Frontend::Audio() const {
  // The binding's device is always the one OpenSoundDevice made.
  return static_cast<MixerAudioBackend*>(binding_.Sound());
}

void Frontend::UpdateSizes() {
  if (!window_) return;
  int w = 0, h = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &w, &h);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  windowSize_ = Vec2i(w, h);
  // The drawable size is in pixels and can exceed the window size on high-density screens. It is
  // kept at 1 or more, so sizes derived from it are never zero.
  drawable_ = Vec2i(dw > 0 ? dw : 1, dh > 0 ? dh : 1);
  input_.SetSizes(windowSize_, drawable_);
  Display::SetSize(Vec2(drawable_));
}

void Frontend::SetWindowSize(int width, int height) {
  if (!window_) return;
  SDL_SetWindowSize(window_, width, height);
  UpdateSizes();
}

// Only asks: the flag is set and an attached world is told to quit, but the window stays until
// Close.
void Frontend::RequestClose() {
  closeRequested_ = true;
  if (World* w = binding_.Target()) w->RequestQuit();
}

void Frontend::HandleWindowEvent(const SDL_WindowEvent& e) {
  switch (e.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      UpdateSizes();
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      focused_ = false;
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      focused_ = true;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimized_ = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      minimized_ = false;
      break;
    case SDL_WINDOWEVENT_CLOSE:
      RequestClose();
      break;
    default:
      break;
  }
  // Focus and minimising are tracked apart, and either one pauses. A window restored without focus
  // therefore stays paused until FOCUS_GAINED arrives.
  binding_.SetPaused(!focused_ || minimized_);
}

void Frontend::PumpEvents() {
  if (!window_) return;
  InputDevices* devices = InputDevices::Current();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) {
      RequestClose();
    } else if (e.type == SDL_WINDOWEVENT) {
      HandleWindowEvent(e.window);
    } else if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3) {
      if (!e.key.repeat) view_.Overlay().Toggle();  // the developer's readout, not a game key
    } else if (e.type == SDL_KEYUP && e.key.keysym.sym == SDLK_F3) {
      // taken by the readout
    } else if (devices) {
      input_.Handle(e, *devices);
    }
  }
}

void Frontend::WaitForEvents(double seconds) {
  if (!window_) return;
  // Passing null leaves the event queued for PumpEvents. The wait is held to one second: 0.25
  // waits up to 250 ms, 5 up to 1000 ms.
  SDL_WaitEventTimeout(nullptr, static_cast<int>(std::clamp(seconds, 0.0, 1.0) * 1000.0));
}

void Frontend::ShowMessage(const std::string& text) {
  message_ = text;
  // Forces the next Present or ReadPixels to draw again instead of reusing a picture made before
  // the change.
  drawn_ = false;
}

void Frontend::DrawMessage() {
  glViewport(0, 0, drawable_.x, drawable_.y);
  glClearColor(0.12f, 0.1f, 0.14f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const float w = static_cast<float>(drawable_.x), h = static_cast<float>(drawable_.y);
  const float fontSize = std::max(12.0f, w / 30.0f);
  const float margin = fontSize;
  const float lineHeight = fontSize * 1.3f;
  // About half an em per character of the drawn font: lines fit the width with the margins.
  const std::size_t columns = std::max<std::size_t>(8, static_cast<std::size_t>((w - 2 * margin) / (fontSize * 0.6f)));
  // At 540 pixels wide the font size and margins are 18, so (540 - 36) / 10.8 gives 46 columns.
  // The minimum of 8 keeps WrapLines from getting a width of zero in a tiny window.
  const std::vector<std::string> lines = WrapLines(message_, columns);
  UiRenderer& ui = view_.Ui();
  ui.Begin(drawable_);
  float top = h - margin;
  for (const std::string& line : lines) {
    // Lines that would cross the bottom edge are dropped.
    if (top - lineHeight < 0) break;
    ui.AddLabel(line, Vec2(margin, top - lineHeight), Vec2(w - margin, top), fontSize, TextAlignment::Left,
                Color(1.0f, 0.85f, 0.8f, 1.0f));
    top -= lineHeight;
  }
  ui.End();
}

void Frontend::Draw() {
  if (!window_) return;
  SDL_GL_MakeCurrent(window_, context_);
  if (message_.empty()) {
    view_.Draw(drawable_);
  } else {
    DrawMessage();
  }
  drawn_ = true;
}

void Frontend::Present() {
  if (!window_) return;
  if (!drawn_) Draw();
  SDL_GL_SwapWindow(window_);
  // A swap leaves the back buffer's content undefined, so the next frame must be drawn anew.
  drawn_ = false;
  view_.Shown();
}

void Frontend::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  width = height = 0;
  rgba.clear();
  if (!window_) return;
  // Reads the back buffer before it is swapped. drawn_ stays true, so a Present that follows shows
  // the very picture that was read.
  if (!drawn_) Draw();
  width = drawable_.x;
  height = drawable_.y;
  Screenshot::ReadBackBuffer(width, height, rgba);
}

bool Frontend::SaveScreenshot(const std::string& path) {
  if (!window_) {
    error_ = "no window to take a screenshot of";
    return false;
  }
  int w = 0, h = 0;
  // pixels_ is a member so that repeated screenshots can reuse its memory.
  ReadPixels(pixels_, w, h);
  return Screenshot::WritePng(path, w, h, pixels_, error_);
}

}  // namespace platform
