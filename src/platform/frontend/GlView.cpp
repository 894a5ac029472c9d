/*
 * Runs the drawing of one frame: the 3D scene first, then the interface and the frame-time readout
 * over it in a single interface pass. Init builds the passes and installs the text layout, and
 * Shutdown undoes both. Draw measures its own time, which Shown later records together with the
 * time between two shown frames.
 */
#include "platform/frontend/GlView.h"

#include "platform/frontend/AtlasTextLayout.h"
#include "platform/frontend/FontAtlas.h"
#include "platform/frontend/SceneView.h"
#include "platform/ui/UiText.h"

namespace platform {
namespace {

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

GlView::GlView() = default;

GlView::~GlView() {
  // The GL objects die with their context; only the text layout must not outlive us.
  if (layout_ && &UiText::Layout() == layout_.get()) UiText::SetLayout(nullptr);
}

bool GlView::Init(const FrontendOptions& options, std::string& error) {
  Shutdown();
  atlas_ = FontAtlas::Shared(options.fontPath, error);
  if (!atlas_) return false;
  // The texture library is set up before the two passes that are handed it.
  textures_.Init(options.textureDir);
  if (!scene_.Init(textures_, error) || !ui_.Init(*atlas_, textures_, error)) {
    ready_ = true;  // what was built is freed by Shutdown
    Shutdown();
    return false;
  }
  layout_ = std::make_unique<AtlasTextLayout>(*atlas_);
  UseTextLayout();  // texts made before any world is attached measure right too
  ready_ = true;
  lastShown_ = std::chrono::steady_clock::now();
  return true;
}

void GlView::Shutdown() {
  if (ready_) {
    ui_.Shutdown();
    scene_.Shutdown();
    textures_.Clear();
  }
  ready_ = false;
  // Another view may have installed its own layout since, so only ours is taken out, and that
  // before it is freed.
  if (layout_ && &UiText::Layout() == layout_.get()) UiText::SetLayout(nullptr);
  layout_.reset();
}

void GlView::UseTextLayout() {
  if (layout_) UiText::SetLayout(layout_.get());
}

void GlView::Draw(const Vec2i& viewport) {
  if (!ready_) return;
  const auto start = std::chrono::steady_clock::now();
  // Divided as floats: 540 by 960 gives 0.5625, where integers would give 0.
  const float aspect = static_cast<float>(viewport.x) / static_cast<float>(viewport.y);
  scene_.Draw(SceneView::FromWorld(aspect), viewport);
  ui_.Begin(viewport);
  ui_.AddWorldInterface();
  overlay_.Draw(ui_, viewport);
  ui_.End();
  // GL may still be working through the queued commands, so this is processor time only.
  drawSeconds_ = SecondsSince(start);
}

void GlView::Shown() {
  frameSeconds_ = SecondsSince(lastShown_);
  lastShown_ = std::chrono::steady_clock::now();
  overlay_.Record(frameSeconds_, drawSeconds_);
}

}  // namespace platform
