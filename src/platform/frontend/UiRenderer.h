#pragma once
#include "platform/frontend/GlTypes.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/frontend/AtlasTextLayout.h"
#include "platform/frontend/GlProgram.h"
#include "platform/math/Math.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/UiGlyph.h"

namespace platform {

class FontAtlas;
class TextureLibrary;
class UiGraphic;
class UiImage;
class UiText;

// The interface pass, drawn over the scene in screen pixels (origin bottom left): images as
// rounded rectangles from a signed-distance shader (with their sprite, if it has one), texts as
// glyph quads from the font's distance-field atlas with each character's offset, rotation and
// scale. Everything between Begin and End goes into one vertex stream and is drawn in as few
// calls as the sprites allow, in the order it was added (later over earlier).
class UiRenderer {
 public:
  // What the last End drew.
  struct Stats {
    std::size_t quads = 0;
    std::size_t drawCalls = 0;
  };

  UiRenderer() = default;
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  // Builds the shader, buffers and the atlas texture (GL_R8); false with the reason.
  bool Init(const FontAtlas& atlas, TextureLibrary& textures, std::string& error);
  // Frees the GL objects (the context must be current).
  void Shutdown();

  // Starts a pass over a framebuffer of `viewport` pixels.
  void Begin(const Vec2i& viewport);
  // Adds every drawn element of the running world's enabled canvases, in drawing order.
  void AddWorldInterface();
  // Adds one image (its rectangle as placed in the world, i.e. in screen pixels).
  void AddImage(const UiImage& image);
  // Adds one text with its characters' animation offsets, rotations and scales.
  void AddText(const UiText& text);
  // Adds a screen-space rectangle from `min` to `max` with rounded corners.
  void AddRect(const Vec2& min, const Vec2& max, float cornerRadius, const Color& color);
  // Adds a line of text laid out in the rectangle `min`..`max` of the screen.
  void AddLabel(std::string_view text, const Vec2& min, const Vec2& max, float fontSize, TextAlignment alignment,
                const Color& color);
  // Draws what was added (GL state: blending on, depth and culling off while drawing).
  void End();

  // Counts of the last pass.
  const Stats& LastStats() const { return stats_; }

 private:
  // One corner of a quad: screen position, position in the quad's own units (for the rounded
  // corners), atlas or sprite coordinate, colour, and (half width, half height, radius, mode).
  struct Vertex {
    float x, y, lx, ly, u, v, r, g, b, a, hw, hh, radius, mode;
  };
  void AddQuad(const Vec2 (&screen)[4], const Vec2 (&local)[4], const Vec2 (&uv)[4], const Color& c, const Vec2& half,
               float radius, float mode, GlName sprite);
  // With the vertex array bound: the index buffer covers at least `quads` quads.
  void GrowIndices(std::size_t quads);
  void AddGlyphs(const std::vector<UiGlyph>& glyphs, const Mat4& toScreen, float fontSize, const Color& color,
                 const UiText* animated);

  const FontAtlas* atlas_ = nullptr;
  TextureLibrary* textures_ = nullptr;
  std::unique_ptr<AtlasTextLayout> layout_;  // for labels
  GlProgram program_;
  GlName atlasTexture_ = 0;
  GlName array_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  std::size_t vertexBytes_ = 0;
  std::size_t indexQuads_ = 0;  // quads the index buffer covers
  std::vector<Vertex> vertices_;
  std::vector<UiGraphic*> drawList_;
  std::vector<UiGlyph> labelGlyphs_;
  std::vector<GlName> spriteOf_;  // per quad: its sprite texture (0: none)
  Vec2i viewport_{1, 1};
  Stats stats_, building_;
};

}  // namespace platform
