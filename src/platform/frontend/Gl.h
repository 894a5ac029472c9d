#pragma once
// The GL both front ends draw with: OpenGL 3.3 core through libepoxy on the desktop, OpenGL ES 3.0
// (WebGL 2) in the browser. The drawing code keeps to what the two have in common.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform {

// Put ahead of every shader source: the running GL's dialect of GLSL (ES wants its precisions
// said), so one source serves both.
#ifdef __EMSCRIPTEN__
inline constexpr const char* GLSL_PREAMBLE =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2D;\n";
#else
inline constexpr const char* GLSL_PREAMBLE = "#version 330 core\n";
#endif

}  // namespace platform
