#pragma once
#include "platform/frontend/GlTypes.h"

#include <string>

namespace platform {

// One linked GLSL program of the front end, built from vertex and fragment sources written without
// a #version line (GLSL_PREAMBLE supplies the running GL's).
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Compiles and links; false with the compiler's log (prefixed by `name`) in `error`.
  bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
  // Makes it the current program.
  void Use() const;
  // Location of a uniform (-1 when the program does not use it).
  GlInt Uniform(const char* name) const;
  // The GL name (0 before a successful Build).
  GlName Id() const { return id_; }
  // Frees the program (needs the context that built it to be current).
  void Destroy();

 private:
  GlName id_ = 0;
};

}  // namespace platform
