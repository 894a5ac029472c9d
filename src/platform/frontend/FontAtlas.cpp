/*
 * Turns a TrueType file into the glyph table and the distance texture that text is measured and
 * drawn with. Load works in stages that build on each other: parse the font, rasterise each wanted
 * character, place the bitmaps on shelves, copy them into pixels_, then sort and index the glyphs.
 * Find depends on that order and on a Load that returned true, since it falls back to the '?'
 * entry. Shared puts a cache behind a lock around Load, so one path is baked once and handed out
 * by pointer.
 */
#include "platform/frontend/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>

namespace platform {
namespace {

// Characters baked besides printable ASCII and Latin-1: typographic marks and symbols.
constexpr char32_t kExtras[] = {U'\u2013', U'\u2014', U'\u2018', U'\u2019', U'\u201C', U'\u201D',
                                U'\u2022', U'\u2026', U'\u20AC', U'\u2122', U'\u2190', U'\u2191',
                                U'\u2192', U'\u2193', U'\u2605', U'\u2713', U'\u2715', U'\u221E'};

}  // namespace

// Defined here because the header only forward-declares stbtt_fontinfo, and unique_ptr needs the
// complete type to destroy it.
FontAtlas::FontAtlas() = default;
FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open font " + path;
    return false;
  }
  // stb_truetype keeps a pointer to these bytes instead of copying them, so fontData_ must stay
  // unchanged for as long as Kerning uses info_.
  fontData_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  info_ = std::make_unique<stbtt_fontinfo>();
  const int offset = fontData_.empty() ? -1 : stbtt_GetFontOffsetForIndex(fontData_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(info_.get(), fontData_.data(), offset)) {
    error = "not a TrueType font: " + path;
    return false;
  }
  scale_ = stbtt_ScaleForPixelHeight(info_.get(), kBakeSize);
  int asc = 0, desc = 0, gap = 0;
  stbtt_GetFontVMetrics(info_.get(), &asc, &desc, &gap);
  ascent_ = static_cast<float>(asc) * scale_;
  descent_ = static_cast<float>(desc) * scale_;
  lineGap_ = static_cast<float>(gap) * scale_;

  std::vector<char32_t> codes;
  for (char32_t c = 32; c < 127; ++c) codes.push_back(c);
  for (char32_t c = 0xA0; c <= 0xFF; ++c) codes.push_back(c);
  codes.insert(codes.end(), std::begin(kExtras), std::end(kExtras));

  // Bake each glyph, then pack them on shelves of a 1024-wide atlas.
  struct Baked {
    Glyph g;
    unsigned char* bitmap = nullptr;
    int w = 0, h = 0;
  };
  std::vector<Baked> baked;
  for (char32_t c : codes) {
    // Characters the font lacks are left out, so that Find answers '?' for them. The two spaces
    // are kept regardless, as they need only an advance.
    if (c != U' ' && c != 0xA0 && stbtt_FindGlyphIndex(info_.get(), static_cast<int>(c)) == 0) continue;
    Baked b;
    b.g.code = c;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info_.get(), static_cast<int>(c), &adv, &lsb);
    b.g.advance = static_cast<float>(adv) * scale_;
    int xoff = 0, yoff = 0;
    // An outline pixel gets 128 and the value drops by 128 / 6, about 21.3, per pixel outwards: 64
    // at 3 pixels, 0 at the padding's edge. Blanks give no bitmap and keep hasInk false.
    b.bitmap = stbtt_GetCodepointSDF(info_.get(), scale_, static_cast<int>(c), kPadding, 128,
                                     128.0f / static_cast<float>(kPadding), &b.w, &b.h, &xoff, &yoff);
    if (b.bitmap) {
      b.g.hasInk = true;
      // Bitmap offsets are y down from the pen; the ink lies kPadding inside the padded box.
      b.g.x0 = static_cast<float>(xoff + kPadding);
      // With xoff = -4 and w = 30, x0 is 2 and x1 is 20: the 30-pixel box less 6 on both sides.
      b.g.x1 = static_cast<float>(xoff + b.w - kPadding);
      b.g.y1 = static_cast<float>(-yoff - kPadding);
      b.g.y0 = static_cast<float>(-(yoff + b.h) + kPadding);
    }
    baked.push_back(b);
  }
  width_ = 1024;
  int x = 1, y = 1, shelf = 0;
  std::vector<std::pair<int, int>> places(baked.size());
  for (std::size_t i = 0; i < baked.size(); ++i) {
    if (!baked[i].bitmap) continue;
    // Bitmaps keep a one-pixel gap so that filtered sampling does not pick up a neighbour. At x =
    // 1000 a 30-wide bitmap would reach 1031, past 1024, so it opens a new shelf below the tallest
    // bitmap of the current one.
    if (x + baked[i].w + 1 > width_) {
      x = 1;
      y += shelf + 1;
      shelf = 0;
    }
    places[i] = {x, y};
    x += baked[i].w + 1;
    shelf = std::max(shelf, baked[i].h);
  }
  // Doubles until the last shelf fits: y = 150 with a shelf of 50 needs 201 rows and gets 256.
  height_ = 64;
  while (height_ < y + shelf + 1) height_ *= 2;
  pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0);
  const float fw = static_cast<float>(width_), fh = static_cast<float>(height_);
  for (std::size_t i = 0; i < baked.size(); ++i) {
    Baked& b = baked[i];
    if (b.bitmap) {
      const auto [px, py] = places[i];
      for (int row = 0; row < b.h; ++row) {
        std::copy_n(b.bitmap + row * b.w, b.w, &pixels_[static_cast<std::size_t>((py + row) * width_ + px)]);
      }
      // Rows run from the top of the atlas, so the glyph's bottom is the larger v.
      b.g.u0 = static_cast<float>(px) / fw;
      b.g.u1 = static_cast<float>(px + b.w) / fw;
      b.g.v0 = static_cast<float>(py + b.h) / fh;
      b.g.v1 = static_cast<float>(py) / fh;
      stbtt_FreeSDF(b.bitmap, nullptr);
    }
    glyphs_.push_back(b.g);
  }
  // Find's binary search needs this order, and ascii_ stores positions in it, so the table can
  // only be filled after sorting.
  std::sort(glyphs_.begin(), glyphs_.end(), [](const Glyph& a, const Glyph& b) { return a.code < b.code; });
  std::fill(std::begin(ascii_), std::end(ascii_), 0);
  for (std::size_t i = 0; i < glyphs_.size(); ++i) {
    if (glyphs_[i].code < 128) ascii_[glyphs_[i].code] = static_cast<int>(i) + 1;
  }
  // Entries are stored plus one, so a missing '?' gives 0 - 1 = -1 and the load fails.
  fallback_ = ascii_[static_cast<int>('?')] - 1;
  if (fallback_ < 0) {
    error = "font has no '?': " + path;
    return false;
  }
  return true;
}

const FontAtlas* FontAtlas::Shared(const std::string& path, std::string& error) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<FontAtlas>> atlases;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = atlases.find(path);
  if (it != atlases.end()) return it->second.get();
  auto atlas = std::make_unique<FontAtlas>();
  // A failed load is not cached, so a later call with the same path tries again.
  if (!atlas->Load(path, error)) return nullptr;
  return atlases.emplace(path, std::move(atlas)).first->second.get();
}

const FontAtlas::Glyph& FontAtlas::Find(char32_t code) const {
  if (code < 128) {
    const int i = ascii_[code];
    return glyphs_[static_cast<std::size_t>(i ? i - 1 : fallback_)];
  }
  auto it =
      std::lower_bound(glyphs_.begin(), glyphs_.end(), code, [](const Glyph& g, char32_t c) { return g.code < c; });
  if (it != glyphs_.end() && it->code == code) return *it;
  return glyphs_[static_cast<std::size_t>(fallback_)];
}

float FontAtlas::Kerning(char32_t left, char32_t right) const {
  if (!info_ || !info_->data) return 0;
  return static_cast<float>(
             stbtt_GetCodepointKernAdvance(info_.get(), static_cast<int>(left), static_cast<int>(right))) *
         scale_;
}

}  // namespace platform
