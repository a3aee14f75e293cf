#pragma once
#include <string>

#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// How the smaller view is brought up to the screen: Catmull-Rom (sharp) or one bilinear read.
enum class UpscaleFilter { Sharp, Bilinear };

/// The 3D view drawn into an offscreen buffer with its own depth, at the screen's size or a fraction
/// of it, then copied or filtered up to the whole screen (Catmull-Rom, sharper than bilinear, or
/// bilinear where that costs too much) before the widgets go on top at full resolution. The screen
/// itself has no depth buffer: without one a software rasteriser draws plain textured rectangles
/// (this copy, and the widgets' pictures) on its fast span path. The buffers live as long as the
/// size stays the same.
class ScaledView {
public:
    ScaledView() = default;
    ~ScaledView() = default;
    ScaledView(const ScaledView&) = delete;
    ScaledView& operator=(const ScaledView&) = delete;

    UpscaleFilter filter = UpscaleFilter::Sharp;

    bool init(bool es, std::string* error);
    /// Frees the GL objects; the context must still be current.
    void release();
    /// Binds the offscreen buffer for a view of `width` x `height` pixels (made or remade when the
    /// size changed). False, and the screen stays bound, when the buffer cannot be made (the view
    /// is then drawn without depth testing).
    bool begin(int width, int height);
    /// Draws the offscreen view over the whole screen of `screenWidth` x `screenHeight`, which is
    /// `screen` (0 for the window, or a picture standing in for it).
    void finish(int screenWidth, int screenHeight, GLuint screen = 0);

private:
    bool resize(int width, int height);
    void freeTarget();
    /// Sets the view texture's (bound) sampling when it differs from what it has.
    void useTextureFilter(GLint mode);

    bool es_ = false;
    GLuint program_ = 0;      // Catmull-Rom
    GLuint copyProgram_ = 0;  // one read per pixel: bilinear up, or nearest at the same size
    GLint copySceneLoc_ = -1;
    GLint textureFilter_ = 0;
    GLuint vao_ = 0;
    GLint texelLoc_ = -1;
    GLint sceneLoc_ = -1;
    GLuint framebuffer_ = 0;
    GLuint color_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool broken_ = false;  // the buffer could not be made at this size: draw straight to the screen
};

/// The automatic scale of the 3D view per side: 1 on a GPU; lower on a software rasteriser, the
/// lower the fewer threads it shades with.
float automaticRenderScale(const std::string& glRenderer, int rasterThreads);

/// Sharp on a GPU, bilinear on a software rasteriser.
UpscaleFilter automaticUpscaleFilter(const std::string& glRenderer);

/// True for the renderer names of software rasterisers.
bool isSoftwareRasteriser(const std::string& glRenderer);

/// A program that draws a texture (unit 0, sampler u_scene) over the whole target with one read
/// per pixel, from six vertices made in the shader (no buffers). 0, with the reason, on failure.
GLuint buildCopyProgram(bool es, std::string* error);

/// Threads a software rasteriser shades with: LP_NUM_THREADS when set, else the machine's cores.
int rasterThreads();

} // namespace platform::sdl
