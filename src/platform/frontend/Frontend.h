#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/frontend/FrameTimeOverlay.h"
#include "platform/frontend/FrontendOptions.h"
#include "platform/frontend/GameFrontend.h"
#include "platform/frontend/GlView.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/frontend/SdlInput.h"
#include "platform/frontend/TextureLibrary.h"
#include "platform/frontend/UiRenderer.h"
#include "platform/frontend/WorldBinding.h"
#include "platform/math/Math.h"

// SDL's own types, declared here so that users of the front end see no SDL header.
struct SDL_Window;
struct SDL_WindowEvent;

namespace platform {

class AtlasTextLayout;
class FontAtlas;
class MixerAudioBackend;
class World;

// The game's window: an SDL2 window with an OpenGL 3.3 core context, the scene and interface
// drawing, the devices and the sound device. The runner's loop is
//
//   Frontend fe;  if (!fe.Open(options)) { report fe.LastError(); run headless or stop }
//   while (!world.QuitRequested()) { fe.PumpEvents(); world.Frame(dt); fe.Present(); }
//   fe.Close();
//
// (the runner sees it as a GameFrontend; tests and benchmarks use the rest of it).
// Open attaches to the running world (Attach does it for a world made later): the world's frame
// step 9 draws through the front end, its audio service plays through the sound device, and
// interface texts are laid out with the drawn font. Events: the mouse and fingers become
// touches, keys and game pads keys and sticks (InputDevices); losing focus or being minimised
// pauses the world (World::Pause(true)) and holds the sound, coming back resumes; closing the
// window asks the world to quit. F3 shows the frame-time readout. Screenshots read the back
// buffer between drawing and Present.
class Frontend final : public GameFrontend {
 public:
  Frontend();
  ~Frontend() override;
  Frontend(const Frontend&) = delete;
  Frontend& operator=(const Frontend&) = delete;

  // Opens the window, the GL context and (if asked) the sound device, and attaches to the
  // running world if there is one. False with LastError() set when there is no display or no GL
  // 3.3; the front end then stays closed. A sound device that cannot open only logs a warning.
  bool Open(const FrontendOptions& options = {}) override;
  // True between a successful Open and Close.
  bool IsOpen() const override { return window_ != nullptr; }
  // Why the last Open (or screenshot) failed (empty when it did not).
  const std::string& LastError() const override { return error_; }
  // True when the last Open failed for want of a display or a GL 3.3 context (the machine cannot
  // show a window), as opposed to a fault of the front end itself (a shader that does not build).
  bool DisplayUnavailable() const override { return displayUnavailable_; }
  // Closes everything; texts go back to the headless layout and the world's sound to the
  // headless backend. Safe to call twice.
  void Close() override;

  // Draws `world`'s frames, plays its sound and lays out its texts (replacing any earlier world).
  void Attach(World& world);
  // Stops serving the attached world (its sound goes back to headless).
  void Detach() { binding_.Detach(); }
  // The attached world, or null.
  World* AttachedWorld() const { return binding_.Attached(); }

  // Handles the window's and the devices' pending events; call once per frame before the world's
  // frame. Input goes to the world's InputDevices, to be read at its input step.
  void PumpEvents() override;
  // The same as PumpEvents (the name the runner's frame reads best with).
  void BeginFrame() { PumpEvents(); }
  // Draws the running world's scene and interface into the back buffer now. The attached world's
  // draw step calls it each frame; Present, ReadPixels and SaveScreenshot call it only when
  // nothing was drawn since the last Present.
  void Draw() override;
  // Shows the drawn frame (drawing first if nothing was drawn since the last Present) and
  // measures the frame time. Waits for the display's refresh when vsync is on.
  void Present() override;
  // Writes the drawn frame as a PNG (drawing it first if needed); false with LastError().
  bool SaveScreenshot(const std::string& path) override;
  // The drawn frame's pixels, RGBA top row first (drawing it first if needed).
  void ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

  // Drawable size in pixels (the screen coordinates of input and interface).
  Vec2i DrawableSize() const { return drawable_; }
  // Window size in screen points.
  Vec2i WindowSize() const { return windowSize_; }
  // Resizes the window (as a user dragging its border would); the picture follows at once.
  void SetWindowSize(int width, int height);
  // True while the window is in the background or minimised (the world is paused).
  bool Paused() const override { return binding_.Paused(); }
  // Waits (without spinning) until an event arrives or `seconds` have passed.
  void WaitForEvents(double seconds) override;
  // Shows `text` instead of the world from the next Present on (empty: the world again).
  void ShowMessage(const std::string& text) override;
  // True once the window was closed by the user.
  bool CloseRequested() const { return closeRequested_; }

  // The frame-time readout (F3).
  FrameTimeOverlay& Overlay() { return view_.Overlay(); }
  // The 3D pass (lighting, statistics).
  SceneRenderer& Scene() { return view_.Scene(); }
  // The interface pass.
  UiRenderer& Ui() { return view_.Ui(); }
  // The sound device backend while the attached world plays through it, else null.
  MixerAudioBackend* Audio() const;
  // Seconds the last Draw of the world took on the processor, and the last whole frame (Present
  // to Present).
  double LastDrawSeconds() const { return view_.LastDrawSeconds(); }
  double LastFrameSeconds() const { return view_.LastFrameSeconds(); }

 private:
  void HandleWindowEvent(const SDL_WindowEvent& e);
  // The user closed the window: the world is asked to quit.
  void RequestClose();
  void DrawMessage();
  void UpdateSizes();

  FrontendOptions options_;
  std::string error_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // an SDL_GLContext
  std::uint32_t sdlSystems_ = 0;
  GlView view_;
  SdlInput input_;
  WorldBinding binding_;  // after the view it uses
  Vec2i drawable_{0, 0};
  Vec2i windowSize_{0, 0};
  bool drawn_ = false;
  bool displayUnavailable_ = false;
  bool focused_ = true;
  bool minimized_ = false;
  bool closeRequested_ = false;
  std::vector<std::uint8_t> pixels_;
  std::string message_;  // shown instead of the world when not empty
};

}  // namespace platform
