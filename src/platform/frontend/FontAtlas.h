#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct stbtt_fontinfo;

namespace platform {

// A font baked once into one single-channel atlas of signed distances (stb_truetype), so glyphs
// stay sharp at any size and under the per-character scaling of text animations. Covers printable
// ASCII, Latin-1 and a few symbols the game's texts use; other characters fall back to '?'.
// Metrics are in pixels of the baked size, y up from the baseline. Needs no GL: the front end
// uploads Pixels() as a GL_R8 texture, and the text layout reads the metrics headless.
class FontAtlas {
 public:
  // Pixel height (ascent to descent) the glyphs are baked at.
  static constexpr float kBakeSize = 48.0f;
  // Pixels of distance field around each glyph's ink.
  static constexpr int kPadding = 6;

  // One baked character.
  struct Glyph {
    char32_t code = 0;
    float advance = 0;                     // pen advance
    float x0 = 0, y0 = 0;                  // ink box, bottom left (from the pen on the baseline)
    float x1 = 0, y1 = 0;                  // ink box, top right
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates of the padded box (v0 at the bottom)
    bool hasInk = false;                   // false for blanks
  };

  FontAtlas();
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // Reads and bakes a TrueType font; false with the reason in `error`.
  bool Load(const std::string& path, std::string& error);
  // The atlas of a font file, baked on first use and kept for the run (null with the reason when
  // it cannot be read).
  static const FontAtlas* Shared(const std::string& path, std::string& error);

  // The glyph of a character ('?' for one not baked).
  const Glyph& Find(char32_t code) const;
  // Extra advance between two characters (kerning), in baked pixels.
  float Kerning(char32_t left, char32_t right) const;
  // Distance from the baseline up to the font's top, and down to its bottom (negative).
  float Ascent() const { return ascent_; }
  float Descent() const { return descent_; }
  // Extra space between lines the font asks for.
  float LineGap() const { return lineGap_; }

  int Width() const { return width_; }
  int Height() const { return height_; }
  // Width x Height distance values, rows from the top; 128 on a glyph's outline, more inside.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // Number of baked characters.
  std::size_t GlyphCount() const { return glyphs_.size(); }

 private:
  std::vector<std::uint8_t> fontData_;
  std::vector<std::uint8_t> pixels_;
  std::vector<Glyph> glyphs_;  // sorted by code
  int ascii_[128] = {};        // index into glyphs_ + 1 for printable ASCII, 0 if none
  int fallback_ = 0;
  int width_ = 0, height_ = 0;
  float ascent_ = 0, descent_ = 0, lineGap_ = 0, scale_ = 1;
  std::unique_ptr<stbtt_fontinfo> info_;  // kept for kerning
};

}  // namespace platform
