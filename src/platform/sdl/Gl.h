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

/// A texture of `width` x `height` with storage and nothing in it, to draw into and read from:
/// sampled by `filter`, clamped at its edges, no mipmaps. Left unbound.
GLuint makeTargetTexture(int width, int height, GLint internalFormat, GLenum format, GLint filter);

/// Writes `bytes` of `data` to the start of the buffer bound to `target`, in pieces: a driver that
/// runs GL on a thread of its own queues a small write and goes on, but waits for that thread to
/// catch up before it takes a large one.
void sendInPieces(GLenum target, const void* data, size_t bytes);

} // namespace platform::sdl
