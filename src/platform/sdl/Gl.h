#pragma once
// The one place that includes the GL headers; libepoxy resolves the functions at run time.
#include <epoxy/gl.h>

#include <string>

namespace platform::sdl {

/// The first line of every shader: desktop GL 3.3 core, or OpenGL ES 3.0 with its precision
/// line. The shader bodies keep to what both accept.
std::string glslHeader(bool es);

/// Compiles and links a program from shader bodies (without the version line). 0, with the
/// compiler's log in `error`, when it fails.
GLuint buildProgram(const std::string& vertexBody, const std::string& fragmentBody, bool es, std::string* error);

/// True when the current context is OpenGL ES.
bool contextIsEs();

} // namespace platform::sdl
