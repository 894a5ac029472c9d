/*
 * Builds a GLSL program in two steps, compiling both shaders and then linking them, and hands the
 * driver's log back as text when a step fails. The program's name is stored only after a
 * successful link, and the intermediate objects are deleted on the failure paths too. A current GL
 * context is needed throughout.
 */
#include "platform/frontend/GlProgram.h"

#include "platform/frontend/Gl.h"

#include <type_traits>
#include <vector>

namespace platform {

// The headers pass these integers straight to GL, by pointer in places, so a differing type must
// stop the build.
static_assert(std::is_same_v<GlName, GLuint> && std::is_same_v<GlInt, GLint> && std::is_same_v<GlInt, GLsizei>);

void GlProgram::Use() const { glUseProgram(id_); }

GlInt GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  // The preamble goes first because #version must precede the rest of the source; null lengths
  // mean both strings are zero-terminated.
  const char* parts[] = {GLSL_PREAMBLE, source};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
    // At least one zeroed char, so a driver that reports no log yields an empty string.
    std::vector<char> text(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetShaderInfoLog(s, len, nullptr, text.data());
    log = text.data();
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GlProgram::~GlProgram() = default;  // GL objects die with their context; Destroy frees them early

bool GlProgram::Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  // Frees the earlier program first, so a failed rebuild leaves id 0, not the old program.
  Destroy();
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  if (!vs) {
    error = std::string(name) + " vertex shader: " + log;
    return false;
  }
  const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, log);
  if (!fs) {
    glDeleteShader(vs);
    error = std::string(name) + " fragment shader: " + log;
    return false;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Once attached, a shader marked for deletion lives until its program is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    GLint len = 0;
    glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
    std::vector<char> text(static_cast<std::size_t>(len > 1 ? len : 1));
    glGetProgramInfoLog(p, len, nullptr, text.data());
    error = std::string(name) + " link: " + text.data();
    glDeleteProgram(p);
    return false;
  }
  id_ = p;
  return true;
}

void GlProgram::Destroy() {
  if (id_) glDeleteProgram(id_);
  id_ = 0;
}

}  // namespace platform
