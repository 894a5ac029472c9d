#pragma once

namespace platform {

// Registers every designer-described interface type (canvas, rects, images, texts, buttons)
// with the type registry. Safe to call more than once.
void RegisterUiTypes();

}  // namespace platform
