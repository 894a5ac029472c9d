#pragma once
#include "platform/math/Math.h"

namespace platform {

// Where the 3D pass looks from: the view and projection matrices, the eye and the clear colour.
struct SceneView {
  Mat4 view{1.0f};
  Mat4 projection{1.0f};
  Vec3 eye{0, 0, 0};
  Color clearColor{0.19f, 0.30f, 0.47f, 1};
  bool valid = false;  // false: there is nothing to look through (only the clear colour shows)

  // The view of the running world for a picture of `aspect` (width / height): the main camera,
  // which the camera brain has placed at the live virtual camera's view; without a main camera,
  // the brain's last view with the default lens; else an invalid view.
  static SceneView FromWorld(float aspect);
};

}  // namespace platform
