#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "platform/frontend/FingerSlots.h"
#include "platform/frontend/FrontendOptions.h"
#include "platform/frontend/GameFrontend.h"
#include "platform/frontend/GlView.h"
#include "platform/frontend/WorldBinding.h"
#include "platform/input/GamePad.h"
#include "platform/math/Math.h"

namespace platform {

class World;

// The game in a browser: the page's canvas with a WebGL 2 context, filling the screen at the
// device's pixel ratio up to 2 (any aspect; the interface lays out as on the desktop and keeps to
// the page's safe area), touches, mouse and keys from emscripten's html5 events, a game pad read
// each frame (the Gamepad API), Web Audio for the sound. The page going to the background
// (visibilitychange) pauses the world (World::Pause(true), which saves) and holds the sound; coming
// back resumes. The page itself asks for fullscreen on a phone (index.html); the canvas follows
// the size in and out of it. The browser calls the frame (requestAnimationFrame) and shows what was drawn when
// it returns, so Present only measures.
class WebFrontend final : public GameFrontend {
 public:
  WebFrontend();
  ~WebFrontend() override;
  WebFrontend(const WebFrontend&) = delete;
  WebFrontend& operator=(const WebFrontend&) = delete;

  // Makes the WebGL 2 context on the page's canvas, builds the drawing passes, listens to the
  // page's events and attaches to the running world. False with LastError() without WebGL 2.
  bool Open(const FrontendOptions& options) override;
  bool IsOpen() const override { return context_ != 0; }
  const std::string& LastError() const override { return error_; }
  bool DisplayUnavailable() const override { return displayUnavailable_; }
  void Close() override;

  // Draws `world`'s frames, plays its sound and lays out its texts.
  void Attach(World& world);
  void Detach() { binding_.Detach(); }

  // Follows the canvas's size (the page resized or turned) and reads the game pad; the rest of the
  // input arrives through callbacks.
  void PumpEvents() override;
  bool Paused() const override { return binding_.Paused(); }
  // A browser page never blocks: the next animation frame comes when the page is shown again.
  void WaitForEvents(double) override {}
  void Draw() override;
  void Present() override;
  bool SaveScreenshot(const std::string& path) override;
  // The page shows the message over the canvas (the game cannot go on).
  void ShowMessage(const std::string& text) override;

  // Off: frames run without drawing (several fixed steps per display refresh in tests); the
  // last frame of a refresh draws.
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  // Seconds the last Draw took on the processor, and the last whole frame (Present to Present).
  double LastDrawSeconds() const { return view_.LastDrawSeconds(); }
  double LastFrameSeconds() const { return view_.LastFrameSeconds(); }
  Vec2i DrawableSize() const { return drawable_; }

  // Page events (called from the browser's event callbacks).
  void OnTouch(int type, int count, const long* ids, const float* x, const float* y, const bool* changed);
  void OnMouse(int type, float x, float y, int button);
  void OnKey(bool down, const char* code, bool repeat, bool& taken);
  void OnVisibility(bool hidden);
  void OnResize() { resized_ = true; }
  // Taps and key presses let the page start its sound (browsers allow it only then).
  void OnGesture();

 private:
  void UpdateSizes();
  void ReadGamePad();
  Vec2 ToScreen(float cssX, float cssY) const;

  FrontendOptions options_;
  std::string error_;
  std::intptr_t context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  GlView view_;
  WorldBinding binding_;  // after the view it uses
  FingerSlots fingers_;
  GamePad pad_;
  Vec2i drawable_{1, 1};
  float pixelRatio_ = 1;
  bool displayUnavailable_ = false;
  bool drawn_ = false;
  bool drawing_ = true;
  bool resized_ = true;
  bool mouseDown_ = false;
};

}  // namespace platform
