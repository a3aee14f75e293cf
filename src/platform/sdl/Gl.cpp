/*
 * Helpers for building shader programs, creating render textures and uploading buffers.
 * `buildProgram` puts the matching header before each body, compiles both through `compile` and
 * links them, releasing what it made when a step fails. All of it acts on the current GL context.
 */
#include "platform/sdl/Gl.h"

#include <algorithm>
#include <vector>

namespace platform::sdl {
namespace {

// Returns 0 on failure, after copying the driver's log and deleting the shader. `error` may be
// null.
GLuint compile(GLenum kind, const std::string& source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the log is a valid empty string when the driver reports no
    // length.
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error != nullptr) {
        *error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    }
    glDeleteShader(shader);
    return 0;
}

} // namespace

std::string glslHeader(bool es) {
    // GLSL wants the version directive ahead of any other code, which is why bodies come without
    // one.
    if (es) return "#version 300 es\nprecision highp float;\nprecision mediump int;\n";
    return "#version 330 core\n";
}

bool contextIsEs() { return !epoxy_is_desktop_gl(); }

GLuint makeTargetTexture(int width, int height, GLint internalFormat, GLenum format, GLint filter) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    // With only level 0 allocated, the default mipmapping filter would leave the texture
    // incomplete, so `filter` must be a non-mipmap one.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return texture;
}

void sendInPieces(GLenum target, const void* data, size_t bytes) {
    constexpr size_t kPiece = 4096;  // well inside the 8 KB such a queue takes in one command
    const auto* from = static_cast<const unsigned char*>(data);
    for (size_t done = 0; done < bytes; done += kPiece) {
        // The last piece takes the remainder: 10000 bytes go out as 4096, 4096 and 1808.
        const size_t piece = std::min(kPiece, bytes - done);
        glBufferSubData(target, static_cast<GLintptr>(done), static_cast<GLsizeiptr>(piece), from + done);
    }
}

GLuint buildProgram(const std::string& vertexBody, const std::string& fragmentBody, bool es, std::string* error) {
    const GLuint vs = compile(GL_VERTEX_SHADER, glslHeader(es) + vertexBody, error);
    if (vs == 0) return 0;
    const GLuint fs = compile(GL_FRAGMENT_SHADER, glslHeader(es) + fragmentBody, error);
    if (fs == 0) {
        // The vertex shader already exists here and would leak otherwise.
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go away with the program, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(log.size()), nullptr, log.data());
    if (error != nullptr) *error = std::string("link: ") + log.data();
    glDeleteProgram(program);
    return 0;
}

} // namespace platform::sdl
