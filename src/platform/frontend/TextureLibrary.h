#pragma once
#include "platform/frontend/GlTypes.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

// Named textures for materials and interface images. A name is looked up once: a PNG file
// "<dir>/<name>.png" when a folder is set, else a built-in one ("white", "stripes"). Materials
// whose main texture cannot be found draw with the procedural stripes (tracks that scroll still
// show their motion); interface images whose sprite cannot be found draw in plain colour. Every
// texture repeats and is mip-mapped.
class TextureLibrary {
 public:
  // Makes the built-in textures (the GL context must be current).
  void Init(std::string directory);
  // The texture of a material's main texture name (white for an empty name, stripes for a
  // missing one).
  GlName MainTexture(std::string_view name);
  // The texture of a sprite name (0 for an empty or missing one: plain colour).
  GlName Sprite(std::string_view name);
  // A 1 x 1 white texture.
  GlName White() const { return white_; }
  // The procedural stripes: light and dark bands across the texture's v axis.
  GlName Stripes() const { return stripes_; }
  // Frees every texture (the context must be current).
  void Clear();

 private:
  // The texture loaded for a name, or 0 (each name is tried once).
  GlName Find(std::string_view name);

  // Looks names up by view, so a frame's look-ups build no strings.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
  };

  std::string directory_;
  std::unordered_map<std::string, GlName, NameHash, std::equal_to<>> byName_;
  GlName white_ = 0;
  GlName stripes_ = 0;
};

}  // namespace platform
