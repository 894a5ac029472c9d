/*
 * Collects interface quads on the CPU and draws them in one pass. Each pass runs Begin, any number
 * of Add calls, then End; the Add calls all end in AddQuad, which appends four vertices to
 * vertices_ and one entry to spriteOf_. End uploads the vertices and splits them into draw calls
 * only where the sprite texture changes, so the order of adding is the order of painting. Init
 * must have succeeded before images or texts are drawn, and the GL context must be current for
 * Init, End and Shutdown.
 */
#include "platform/frontend/UiRenderer.h"

#include "platform/frontend/Gl.h"

#include <algorithm>
#include <array>

#include "platform/frontend/FontAtlas.h"
#include "platform/frontend/TextureLibrary.h"
#include "platform/scene/Transform.h"
#include "platform/ui/TextLayoutSettings.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiText.h"

namespace platform {
namespace {

// Maps pixels to clip space: on a viewport 540 wide, x = 270 gives 0 and x = 540 gives 1. vLocal
// is interpolated so that the corner distance is measured in the quad's own units, even when the
// quad is turned; vShape is flat because all four corners carry the same values.
const char* kUiVertex = R"(layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aShape;  // half width, half height, corner radius, mode
uniform vec2 uViewport;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Modes: 0 a plain rounded rectangle, 1 a glyph from the distance-field atlas, 2 a sprite in a
// rounded rectangle.
const char* kUiFragment = R"(in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;
uniform sampler2D uSprite;
out vec4 fragColor;
float RoundedRectCoverage() {
  vec2 halfSize = vShape.xy;
  float r = min(vShape.z, min(halfSize.x, halfSize.y));
  vec2 q = abs(vLocal) - (halfSize - vec2(r));
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
  float aa = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / aa, 0.0, 1.0);
}
void main() {
  vec4 c = vColor;
  if (vShape.w < 0.5) {
    c.a *= RoundedRectCoverage();
  } else if (vShape.w < 1.5) {
    float d = texture(uAtlas, vUv).r;
    float aa = max(fwidth(d) * 0.75, 1e-4);
    c.a *= smoothstep(0.5 - aa, 0.5 + aa, d);
  } else {
    c *= texture(uSprite, vUv);
    c.a *= RoundedRectCoverage();
  }
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

// These must agree with the fragment shader, which tells the modes apart at 0.5 and 1.5.
constexpr float kModeRect = 0, kModeGlyph = 1, kModeSprite = 2;

// Places a point of the z = 0 plane and drops the depth; there is no division by w, so the matrix
// is taken to be affine.
Vec2 ToScreen(const Mat4& m, const Vec2& p) {
  const Vec4 w = m * Vec4(p, 0, 1);
  return Vec2(w.x, w.y);
}

}  // namespace

// Keeps pointers to the atlas and the textures, so both must outlive their use here. The shader is
// built first: if that fails, none of the GL objects below are made.
bool UiRenderer::Init(const FontAtlas& atlas, TextureLibrary& textures, std::string& error) {
  atlas_ = &atlas;
  textures_ = &textures;
  layout_ = std::make_unique<AtlasTextLayout>(atlas);
  if (!program_.Build("interface", kUiVertex, kUiFragment, error)) return false;
  glGenTextures(1, &atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  // The atlas has one byte per pixel, so a row need not be a multiple of four bytes; with GL's
  // default alignment of 4 such rows would be read skewed.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.Width(), atlas.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas.Pixels().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindTexture(GL_TEXTURE_2D, 0);

  // Room for a busy screen (and the frame-time graph) from the start, so a pass that grows
  // by a few quads never reallocates mid-game.
  vertices_.reserve(4 * 2048);
  spriteOf_.reserve(2048);
  drawList_.reserve(256);
  labelGlyphs_.reserve(64);
  glGenVertexArrays(1, &array_);
  glGenBuffers(1, &vertexBuffer_);
  glGenBuffers(1, &indexBuffer_);
  glBindVertexArray(array_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const GLsizei stride = sizeof(Vertex);
  // Floats per attribute, in the order of Vertex's fields and the shader's locations: 14 in all,
  // at byte offsets 0, 8, 16, 24 and 40. A change to Vertex has to be made here and in the shader
  // as well.
  const int sizes[] = {2, 2, 2, 4, 4};
  std::size_t offset = 0;
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
  }
  // The vertex array records this binding, so End only needs to bind the array to have the
  // indices.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  GrowIndices(2048);
  glBindVertexArray(0);
  return true;
}

// The size counters go back to 0 with the buffers; otherwise GrowIndices would take a new, empty
// index buffer for a filled one after another Init.
void UiRenderer::Shutdown() {
  program_.Destroy();
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
  if (array_) glDeleteVertexArrays(1, &array_);
  const GLuint buffers[] = {vertexBuffer_, indexBuffer_};
  glDeleteBuffers(2, buffers);
  atlasTexture_ = array_ = vertexBuffer_ = indexBuffer_ = 0;
  vertexBytes_ = indexQuads_ = 0;
  layout_.reset();
}

// Clearing keeps the vectors' capacity. Counting goes into building_, so LastStats still shows the
// previous pass until End.
void UiRenderer::Begin(const Vec2i& viewport) {
  viewport_ = viewport;
  vertices_.clear();
  spriteOf_.clear();
  building_ = Stats{};
}

void UiRenderer::AddWorldInterface() {
  UiEventSystem* events = UiEventSystem::Current();
  if (!events) return;
  drawList_.clear();
  events->CollectDrawList(drawList_);
  for (UiGraphic* g : drawList_) {
    // A graphic that is neither an image nor a text is skipped.
    if (const auto* image = dynamic_cast<const UiImage*>(g)) {
      AddImage(*image);
    } else if (const auto* text = dynamic_cast<const UiText*>(g)) {
      AddText(*text);
    }
  }
}

// Corners come in the order bottom left, top left, top right, bottom right, which the index
// pattern relies on. `half` and `radius` are in the units of `local`; the shader limits the radius
// to the shorter half side, so a radius of 30 on a 100 x 40 rectangle acts as 20.
void UiRenderer::AddQuad(const Vec2 (&screen)[4], const Vec2 (&local)[4], const Vec2 (&uv)[4], const Color& c,
                         const Vec2& half, float radius, float mode, GLuint sprite) {
  for (int i = 0; i < 4; ++i) {
    vertices_.push_back(Vertex{screen[i].x, screen[i].y, local[i].x, local[i].y, uv[i].x, uv[i].y, c.r, c.g, c.b, c.a,
                               half.x, half.y, radius, mode});
  }
  // One entry per quad against four vertices: End finds the sprite of vertex v at v / 4.
  spriteOf_.push_back(mode == kModeSprite ? sprite : 0);
  ++building_.quads;
}

void UiRenderer::AddImage(const UiImage& image) {
  const UiRect* rect = image.Rect();
  if (!rect) return;
  const Color c = image.GetColor();
  if (c.a <= 0) return;
  const std::array<Vec3, 4> w = rect->WorldCorners();  // bl, tl, tr, br
  const Vec2 size = rect->Size();
  // A mirrored rectangle can have a negative size, while the shader's distance needs positive half
  // sides.
  const Vec2 half = glm::abs(size) * 0.5f;
  const Vec2 screen[4] = {Vec2(w[0]), Vec2(w[1]), Vec2(w[2]), Vec2(w[3])};
  const Vec2 local[4] = {Vec2(-half.x, -half.y), Vec2(-half.x, half.y), Vec2(half.x, half.y), Vec2(half.x, -half.y)};
  const Vec2 uv[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 1), Vec2(1, 0)};
  // A sprite that is not found gives 0, and the image is drawn as a plain rectangle in its colour.
  const GLuint sprite = textures_ ? textures_->Sprite(image.Sprite()) : 0;
  AddQuad(screen, local, uv, c, half, image.CornerRadius(), sprite ? kModeSprite : kModeRect, sprite);
}

void UiRenderer::AddText(const UiText& text) {
  const Color c = text.GetColor();
  if (c.a <= 0 || text.Glyphs().empty()) return;
  AddGlyphs(text.Glyphs(), text.GetTransform().LocalToWorld(), text.FontSize(), c, &text);
}

// Turns laid-out glyphs into quads: each box is padded, optionally animated in the text's own
// space, and only then taken to the screen by `toScreen`. `animated` may be null, as it is for
// labels.
void UiRenderer::AddGlyphs(const std::vector<UiGlyph>& glyphs, const Mat4& toScreen, float fontSize, const Color& color,
                           const UiText* animated) {
  // The padding is in atlas pixels, so it is scaled to the font size like the glyphs themselves.
  const float pad = static_cast<float>(FontAtlas::kPadding) * AtlasTextLayout::ScaleFor(fontSize);
  const Vec2 none[4] = {};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    const UiGlyph& g = glyphs[i];
    // Hidden glyphs and those without ink, such as spaces, add no quad, but they still count in i,
    // which is the character index the animation is asked for.
    if (!g.visible) continue;
    const FontAtlas::Glyph& fg = atlas_->Find(g.code);
    if (!fg.hasInk) continue;
    // The quad is the glyph's box grown by the distance field's padding on every side.
    const Vec2 lo = g.position - Vec2(pad), hi = g.position + g.size + Vec2(pad);
    Vec2 corners[4] = {lo, Vec2(lo.x, hi.y), hi, Vec2(hi.x, lo.y)};
    if (animated) {
      const int n = static_cast<int>(i);
      const Vec3 offset = animated->CharacterOffset(n), rotation = animated->CharacterRotation(n),
                 scale = animated->CharacterScale(n);
      // Characters at rest skip the quaternion work.
      const bool moved = offset != Vec3(0) || rotation != Vec3(0) || scale != Vec3(1);
      if (moved) {
        const Vec2 centre = g.Center();
        const Quat q = math::Euler(rotation);
        for (Vec2& p : corners) {
          // Scales, then rotates about the glyph's centre, then moves. With centre x = 10, a
          // corner at 14, scale 2, no rotation and an offset of 3, the corner lands at 10 + 3 + 8
          // = 21. Depth is dropped, so a turn about x or y shows as a narrower glyph.
          const Vec3 turned = q * (Vec3(p - centre, 0) * scale);
          p = centre + Vec2(offset) + Vec2(turned);
        }
      }
    }
    const Vec2 screen[4] = {ToScreen(toScreen, corners[0]), ToScreen(toScreen, corners[1]),
                            ToScreen(toScreen, corners[2]), ToScreen(toScreen, corners[3])};
    const Vec2 uv[4] = {Vec2(fg.u0, fg.v0), Vec2(fg.u0, fg.v1), Vec2(fg.u1, fg.v1), Vec2(fg.u1, fg.v0)};
    AddQuad(screen, none, uv, color, Vec2(0), 0, kModeGlyph, 0);
  }
}

void UiRenderer::AddRect(const Vec2& min, const Vec2& max, float cornerRadius, const Color& color) {
  const Vec2 half = glm::abs(max - min) * 0.5f;
  const Vec2 screen[4] = {min, Vec2(min.x, max.y), max, Vec2(max.x, min.y)};
  const Vec2 local[4] = {Vec2(-half.x, -half.y), Vec2(-half.x, half.y), Vec2(half.x, half.y), Vec2(half.x, -half.y)};
  const Vec2 uv[4] = {};
  AddQuad(screen, local, uv, color, half, cornerRadius, kModeRect, 0);
}

void UiRenderer::AddLabel(std::string_view text, const Vec2& min, const Vec2& max, float fontSize,
                          TextAlignment alignment, const Color& color) {
  // The layout exists only between Init and Shutdown; outside that a label adds nothing.
  if (!layout_) return;
  TextLayoutSettings s;
  s.rectMin = min;
  s.rectMax = max;
  s.fontSize = fontSize;
  s.alignment = alignment;
  layout_->Layout(text, s, labelGlyphs_);
  // The rectangle was already in screen pixels, so the glyphs need no transform.
  AddGlyphs(labelGlyphs_, Mat4(1.0f), fontSize, color, nullptr);
}

void UiRenderer::GrowIndices(std::size_t quads) {
  // Quads share one index pattern, grown when a pass has more quads than ever before.
  if (quads <= indexQuads_) return;
  // Grows at least twofold, so that slowly growing passes seldom upload again: from 2048 quads, a
  // need for 2049 makes room for 4096.
  indexQuads_ = std::max(quads, indexQuads_ * 2);
  std::vector<std::uint32_t> idx(indexQuads_ * 6);
  for (std::uint32_t q = 0; q < indexQuads_; ++q) {
    const std::uint32_t b = q * 4;
    // Two triangles that share the diagonal from the first to the third corner: quad 1 gives 4, 5,
    // 6 and 4, 6, 7.
    const std::uint32_t tri[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
    std::copy(tri, tri + 6, &idx[q * 6]);
  }
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
               GL_STATIC_DRAW);
}

void UiRenderer::End() {
  // With no vertices or no built shader nothing is drawn, and the stats show the quads added with
  // 0 draw calls.
  if (vertices_.empty() || !program_.Id()) {
    stats_ = building_;
    return;
  }
  // Bound before GrowIndices, which writes to the element buffer of whichever vertex array is
  // bound.
  glBindVertexArray(array_);
  GrowIndices(vertices_.size() / 4);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  const std::size_t bytes = vertices_.size() * sizeof(Vertex);
  // The buffer never shrinks: if it holds 56000 bytes and 60000 are needed, it becomes 112000.
  // Allocating it anew with no data on each pass lets the driver supply fresh storage instead of
  // waiting for draws that still read the old.
  if (bytes > vertexBytes_) vertexBytes_ = std::max(bytes, vertexBytes_ * 2);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes_), nullptr, GL_STREAM_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());

  glViewport(0, 0, viewport_.x, viewport_.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);  // quads of mirrored or y-down rectangles turn the other way
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: a + 1 * (1 - a) = 1.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  program_.Use();
  glUniform2f(program_.Uniform("uViewport"), static_cast<float>(viewport_.x), static_cast<float>(viewport_.y));
  glUniform1i(program_.Uniform("uAtlas"), 0);
  glUniform1i(program_.Uniform("uSprite"), 1);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);

  // Replay the batches: each sprite change started a new one.
  const std::size_t total = vertices_.size();
  std::size_t start = 0;
  GLuint sprite = 0;
  // Runs one step past the last quad so that the final batch is drawn too; atEnd keeps that step
  // from reading vertices_[total].
  for (std::size_t v = 0; v <= total; v += 4) {
    const bool atEnd = v == total;
    const bool spriteQuad = !atEnd && vertices_[v].mode == kModeSprite;
    // Rectangles and glyphs do not sample the sprite, so they take on the current one and never
    // split a batch. For rectangle, sprite A, glyph, sprite A, sprite B there are three draws: the
    // rectangle, the middle three quads (18 indices from index 6), and B.
    const GLuint quadSprite = spriteQuad ? spriteOf_[v / 4] : sprite;
    if (atEnd || (spriteQuad && quadSprite != sprite)) {
      // Nothing is pending when the very first quad is a sprite.
      if (v > start) {
        glActiveTexture(GL_TEXTURE1);
        // A batch without a sprite binds white, so the sampler still has a texture behind it.
        glBindTexture(GL_TEXTURE_2D, sprite ? sprite : (textures_ ? textures_->White() : 0));
        // Each quad has six indices of its own, so a batch starts at its first quad's (ES has no
        // base vertex).
        const std::size_t firstIndex = start / 4 * 6;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((v - start) / 4 * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
        ++building_.drawCalls;
      }
      start = v;
      sprite = quadSprite;
    }
  }
  glActiveTexture(GL_TEXTURE0);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // Published last, once the draw calls have been counted.
  stats_ = building_;
}

}  // namespace platform
