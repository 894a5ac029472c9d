/*
 * Builds GL textures from PNG files or from generated pixels and keeps them by name in byName_,
 * which owns them all. Init must run first, with the GL context current, because MainTexture falls
 * back on the two textures it makes. Both public look-ups go through Find, which loads on first
 * use and remembers failures as 0; they differ in what they return for a missing name.
 */
#include "platform/frontend/TextureLibrary.h"

#include "platform/frontend/Gl.h"

#include <stb_image.h>

#include <cstdint>
#include <vector>

#include "platform/log/Log.h"

namespace platform {
namespace {

// Expects tightly packed RGBA rows and leaves no 2D texture bound on the active unit. The mipmaps
// are generated from level 0, so the upload has to come first.
GLuint MakeTexture(int w, int h, const std::uint8_t* rgba) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

// A name safe to put in a path: letters, digits, '_', '-' and '.' not leading (no folders, no "..").
bool IsPlainName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '.') return false;
  for (char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace

void TextureLibrary::Init(std::string directory) {
  directory_ = std::move(directory);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  white_ = MakeTexture(1, 1, white);
  // Tread-like bands: two thirds light, one third dark, with a soft edge, across v.
  constexpr int kSize = 64;
  std::vector<std::uint8_t> px(kSize * kSize * 4);
  for (int y = 0; y < kSize; ++y) {
    const float t = static_cast<float>(y % 16) / 16.0f;
    // One band is 16 rows, so 64 rows hold four. Row 10 has t = 0.625, dark = 0.25 and a grey of
    // 217; row 12 is fully dark at 105; row 15 is on the way back at 161.
    const float dark = t < 0.6f ? 0.0f : (t < 0.7f ? (t - 0.6f) * 10.0f : (t < 0.9f ? 1.0f : (1.0f - t) * 10.0f));
    const auto v = static_cast<std::uint8_t>(255.0f - dark * 150.0f);
    for (int x = 0; x < kSize; ++x) {
      std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  }
  stripes_ = MakeTexture(kSize, kSize, px.data());
  // With the built-in textures in the map, Find returns them before it looks for a file, and Clear
  // frees them with the rest.
  byName_.emplace("white", white_);
  byName_.emplace("stripes", stripes_);
}

GLuint TextureLibrary::Find(std::string_view name) {
  auto it = byName_.find(name);
  if (it != byName_.end()) return it->second;
  GLuint t = 0;
  if (!directory_.empty() && IsPlainName(name)) {
    const std::string path = directory_ + "/" + std::string(name) + ".png";
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, as MakeTexture needs.
    if (std::uint8_t* data = stbi_load(path.c_str(), &w, &h, &n, 4)) {
      t = MakeTexture(w, h, data);
      stbi_image_free(data);
    }
  }
  if (!t) Log::Warning("texture \"" + std::string(name) + "\" not found; drawn without it");
  // A 0 is stored too, so a missing name costs one file access and one warning, not one per frame.
  byName_.emplace(std::string(name), t);
  return t;
}

GLuint TextureLibrary::MainTexture(std::string_view name) {
  if (name.empty()) return white_;
  const GLuint t = Find(name);
  return t ? t : stripes_;
}

GLuint TextureLibrary::Sprite(std::string_view name) {
  if (name.empty()) return 0;
  return Find(name);
}

void TextureLibrary::Clear() {
  for (auto& [name, t] : byName_) {
    if (t) glDeleteTextures(1, &t);
  }
  byName_.clear();
  white_ = stripes_ = 0;
}

}  // namespace platform
