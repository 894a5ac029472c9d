#pragma once
#include "platform/math/Math.h"

namespace platform {

class MaterialPropertyBlock;
class MeshRenderer;

// One mesh renderer to draw this frame: its world matrix, the colour it is drawn in (its block's
// "_BaseColor", else its material's colour) and its whole block for the other properties.
struct RenderItem {
  const MeshRenderer* renderer = nullptr;
  Mat4 world{1.0f};
  Color color = Color::White();
  const MaterialPropertyBlock* block = nullptr;
};

}  // namespace platform
