#pragma once
#include <chrono>
#include <memory>
#include <string>

#include "platform/frontend/FrameTimeOverlay.h"
#include "platform/frontend/FrontendOptions.h"
#include "platform/frontend/SceneRenderer.h"
#include "platform/frontend/TextureLibrary.h"
#include "platform/frontend/UiRenderer.h"
#include "platform/math/Math.h"

namespace platform {

class AtlasTextLayout;
class FontAtlas;

// What every front end draws with once it has a GL context: the textures, the 3D pass, the
// interface pass with its font and text layout, and the frame-time readout with its timing. The
// window, the devices and the sound stay with the front end.
class GlView {
 public:
  GlView();
  ~GlView();
  GlView(const GlView&) = delete;
  GlView& operator=(const GlView&) = delete;

  // Builds the passes in the current context and makes interface texts measure with the drawn
  // font; false with `error` set (a font that does not load, a shader that does not build).
  bool Init(const FrontendOptions& options, std::string& error);
  // Frees the GL objects (the context must still be current) and gives texts back their
  // headless layout. Safe to call twice.
  void Shutdown();
  // Makes interface texts measure with the drawn font again (a world attached after another).
  void UseTextLayout();

  // Draws the running world's scene and interface, and the readout over them, into `viewport`.
  void Draw(const Vec2i& viewport);
  // The drawn picture is on the screen: the frame since the one before (or since Init) goes into
  // the readout.
  void Shown();
  // Seconds the last Draw took on the processor, and the last whole frame (Shown to Shown).
  double LastDrawSeconds() const { return drawSeconds_; }
  double LastFrameSeconds() const { return frameSeconds_; }

  SceneRenderer& Scene() { return scene_; }
  UiRenderer& Ui() { return ui_; }
  FrameTimeOverlay& Overlay() { return overlay_; }

 private:
  TextureLibrary textures_;
  SceneRenderer scene_;
  UiRenderer ui_;
  const FontAtlas* atlas_ = nullptr;
  std::unique_ptr<AtlasTextLayout> layout_;
  FrameTimeOverlay overlay_;
  bool ready_ = false;
  double drawSeconds_ = 0;
  double frameSeconds_ = 0;
  std::chrono::steady_clock::time_point lastShown_;
};

}  // namespace platform
