#include "platform/sdl/ScaledView.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

#include "platform/Log.h"

namespace platform::sdl {
namespace {

// A triangle that covers the screen, with the view's texture coordinates.
const char* kVertex = R"(
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Two triangles over the screen: a software rasteriser copies a rectangle with one texture read
// per pixel on its span path, where one big triangle goes through its general shading.
const char* kQuadVertex = R"(
out vec2 v_uv;
void main() {
    int corner = gl_VertexID < 3 ? gl_VertexID : gl_VertexID - 2;  // 0 1 2, then 1 2 3
    vec2 p = vec2(float(corner & 1), float(corner >> 1));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Only the read: anything more (a swizzle, a constant over 1) takes the rasteriser off that path.
const char* kCopyFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_scene;
void main() {
    o_color = texture(u_scene, v_uv);
}
)";

// Catmull-Rom in five bilinear fetches (the four corner taps weigh little and are left out).
const char* kFragment = R"(
in vec2 v_uv;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_scene;
uniform vec2 u_texel;
void main() {
    vec2 p = v_uv / u_texel;
    vec2 t1 = floor(p - 0.5) + 0.5;
    vec2 f = p - t1;
    vec2 w0 = f * (-0.5 + f * (1.0 - 0.5 * f));
    vec2 w1 = 1.0 + f * f * (-2.5 + 1.5 * f);
    vec2 w2 = f * (0.5 + f * (2.0 - 1.5 * f));
    vec2 w3 = f * f * (-0.5 + 0.5 * f);
    vec2 w12 = w1 + w2;
    vec2 t0 = (t1 - 1.0) * u_texel;
    vec2 t3 = (t1 + 2.0) * u_texel;
    vec2 t12 = (t1 + w2 / w12) * u_texel;
    vec3 c = texture(u_scene, vec2(t12.x, t0.y)).rgb * (w12.x * w0.y)
           + texture(u_scene, vec2(t0.x, t12.y)).rgb * (w0.x * w12.y)
           + texture(u_scene, t12).rgb * (w12.x * w12.y)
           + texture(u_scene, vec2(t3.x, t12.y)).rgb * (w3.x * w12.y)
           + texture(u_scene, vec2(t12.x, t3.y)).rgb * (w12.x * w3.y);
    float total = w12.x * w0.y + w0.x * w12.y + w12.x * w12.y + w3.x * w12.y + w12.x * w3.y;
    o_color = vec4(clamp(c / total, 0.0, 1.0), 1.0);
}
)";

} // namespace

bool isSoftwareRasteriser(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"}) {
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}

GLuint buildCopyProgram(bool es, std::string* error) { return buildProgram(kQuadVertex, kCopyFragment, es, error); }

float automaticRenderScale(const std::string& glRenderer, int threads) {
    if (!isSoftwareRasteriser(glRenderer)) return 1.0f;
    // On two threads the view's pixels are most of a fight's frame.
    if (threads <= 2) return 0.5f;
    if (threads <= 4) return 0.6f;
    return 0.75f;
}

UpscaleFilter automaticUpscaleFilter(const std::string& glRenderer) {
    // Five filtered reads per screen pixel cost a software rasteriser 2.5 to 3.5 ms a frame even on
    // 15 threads; one bilinear read runs on its fast copy path, and from three quarters of the size
    // up it looks much the same.
    return isSoftwareRasteriser(glRenderer) ? UpscaleFilter::Bilinear : UpscaleFilter::Sharp;
}

int rasterThreads() {
    if (const char* lp = std::getenv("LP_NUM_THREADS"); lp != nullptr && *lp != '\0') {
        const int n = std::atoi(lp);
        if (n > 0) return n;
    }
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

bool ScaledView::init(bool es, std::string* error) {
    es_ = es;
    program_ = buildProgram(kVertex, kFragment, es, error);
    if (program_ == 0) return false;
    copyProgram_ = buildCopyProgram(es, error);
    if (copyProgram_ == 0) return false;
    texelLoc_ = glGetUniformLocation(program_, "u_texel");
    sceneLoc_ = glGetUniformLocation(program_, "u_scene");
    copySceneLoc_ = glGetUniformLocation(copyProgram_, "u_scene");
    glGenVertexArrays(1, &vao_);
    return true;
}

void ScaledView::freeTarget() {
    if (framebuffer_ != 0) glDeleteFramebuffers(1, &framebuffer_);
    if (color_ != 0) glDeleteTextures(1, &color_);
    if (depth_ != 0) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = color_ = depth_ = 0;
    width_ = height_ = 0;
}

void ScaledView::release() {
    freeTarget();
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    if (program_ != 0) glDeleteProgram(program_);
    if (copyProgram_ != 0) glDeleteProgram(copyProgram_);
    vao_ = program_ = copyProgram_ = 0;
}

bool ScaledView::resize(int width, int height) {
    freeTarget();
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    // Unsized, so the driver stores it in the order of the data named (the screen's own, BGRA):
    // the copy up then needs no swizzle, which keeps a software rasteriser on its fast path.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, es_ ? GL_RGBA : GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    textureFilter_ = 0;  // set at the first finish
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        freeTarget();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

bool ScaledView::begin(int width, int height) {
    if (program_ == 0 || broken_) return false;
    if ((width != width_ || height != height_) && !resize(width, height)) {
        broken_ = true;  // said once; the view is drawn at full size from now on
        Log::warn("render scale: no offscreen buffer of " + std::to_string(width) + "x" + std::to_string(height) +
                  "; drawing at full size");
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

void ScaledView::useTextureFilter(GLint mode) {
    if (mode == textureFilter_) return;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mode);
    textureFilter_ = mode;
}

void ScaledView::finish(int screenWidth, int screenHeight, GLuint screen) {
    glBindFramebuffer(GL_FRAMEBUFFER, screen);
    glViewport(0, 0, screenWidth, screenHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    // Every pixel of the screen is written, so it is never cleared first.
    const bool sameSize = width_ == screenWidth && height_ == screenHeight;
    if (sameSize || filter == UpscaleFilter::Bilinear) {
        useTextureFilter(sameSize ? GL_NEAREST : GL_LINEAR);
        glUseProgram(copyProgram_);
        glUniform1i(copySceneLoc_, 0);
        glDrawArrays(GL_TRIANGLES, 0, 6);
    } else {
        useTextureFilter(GL_LINEAR);
        glUseProgram(program_);
        glUniform1i(sceneLoc_, 0);
        glUniform2f(texelLoc_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace platform::sdl
