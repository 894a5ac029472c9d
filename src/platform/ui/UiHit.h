#pragma once

namespace platform {

class Canvas;
class SceneObject;
class UiGraphic;

// One interface element under a pointer. Hits are ordered topmost first: the element drawn last
// (canvases by sort order, then elements in hierarchy order) comes first.
struct UiHit {
  UiGraphic* graphic = nullptr;
  SceneObject* object = nullptr;  // the graphic's scene object
  Canvas* canvas = nullptr;
  int sortOrder = 0;  // the canvas's sort order
  int depth = 0;      // place in the drawing order of all canvases (0 drawn first)
};

}  // namespace platform
