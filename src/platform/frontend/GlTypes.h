#pragma once
#include <cstdint>

namespace platform {

// GL object names and counts as plain integers, so the front end's headers need no GL header
// (GlProgram.cpp checks that they are the driver's own types).
using GlName = std::uint32_t;  // GLuint
using GlInt = std::int32_t;    // GLint, GLsizei

}  // namespace platform
