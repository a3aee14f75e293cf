#pragma once
#include <functional>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/UI.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/Textures.h"

namespace platform::sdl {

/// Draws the widget tree and the window's own panels (console, frame times) in screen pixels,
/// origin lower-left, batched into as few draws as the textures allow. Needs a current GL context.
class UIRenderer {
public:
    UIRenderer() = default;
    UIRenderer(const UIRenderer&) = delete;
    UIRenderer& operator=(const UIRenderer&) = delete;

    bool init(bool es, std::string* error);
    void release();

    /// Starts gathering a pass over a `width` x `height` screen. The quads are only gathered until
    /// `send` puts them all in the vertex buffer in one go and `draw` draws them; `end` does both.
    /// Sending before the 3D view is drawn spares a driver that runs GL on a thread of its own from
    /// waiting, mid-frame, for that thread to catch up (it must, to take a large upload or a map).
    void begin(int width, int height);
    void send();
    void draw();
    void end();

    /// How the quads that follow are laid on what is drawn: over it by their alpha, or brightening
    /// it (what is there plus what is there times the quad's colour).
    enum class Blend { Over, Brighten };
    void useBlend(Blend blend);

    /// Every widget of `UI::drawList()`, in that order.
    void drawWidgets();
    /// A plain rectangle, optionally with rounded corners (pixels).
    void drawRect(const Rect& rect, glm::vec4 color, float cornerRadius = 0);
    /// Coloured runs of text laid out in `rect` at `pixelSize`; returns the box the text covers.
    Rect drawText(const std::vector<TextSpan>& spans, const Rect& rect, int pixelSize, TextAnchor alignment,
                  bool bold, bool wrap);
    /// The width a single line of `text` takes at `pixelSize`.
    float textWidth(const std::string& text, int pixelSize, bool bold);

    int drawCalls() const { return drawCalls_; }
    /// Draws every batch with the one program that handles every kind of quad, and glyphs
    /// filtered smoothly: the reference the lighter programs picked by what a batch holds, and
    /// the unfiltered glyphs, are checked against.
    void drawAsReference(bool on);

    /// Where `RawImage` widgets find the pictures cameras drew (0: none drawn, the widget is skipped).
    std::function<GLuint(const std::string&)> targetTexture;

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
        float localX, localY;  // pixels from the shape's centre
        float halfWidth, halfHeight, radius, fill;  // fill < 0: no radial fill
        float kind;  // 0 colour times picture, 1 colour with the glyph's coverage
    };
    struct Shape {
        float centerX = 0, centerY = 0, halfWidth = 0, halfHeight = 0, radius = 0, fill = -1;
    };
    /// The picture (unit 0) and glyph page (unit 1) of the quads that follow; a change sends the batch.
    void usePicture(GLuint texture);
    void useGlyphPage(GLuint texture);
    /// Whether the quads that follow need the program with the radial fill.
    void useRadial(bool radial);
    /// What the quads of a batch hold, as bits; each mix has its program, so a software
    /// rasteriser works out for every pixel only what the batch can need.
    enum Content : unsigned { kPictures = 1, kGlyphs = 2, kCorners = 4, kRadial = 8, kContentMixes = 16 };
    /// `turn`: radians counter-clockwise about the shape's centre (not with clipping).
    void quad(float x0, float y0, float x1, float y1, float uLeft, float vBottom, float uRight, float vTop,
              glm::vec4 color, const Shape& shape, float kind, float turn = 0);
    void drawImage(const Image& image, const Rect& rect, float scale, glm::vec4 color);
    void drawRawImage(const RawImage& image, const Rect& rect);
    void drawTextWidget(const Text& text, const Rect& rect, float scale);
    /// Closes the batch being gathered into a draw.
    void flush();

    struct Program {
        GLuint id = 0;
        GLint screen = -1;
        int screenWidth = 0;  // what u_screen holds (0: not set yet)
        int screenHeight = 0;
    };
    /// Makes the program for a batch of `content` current, its screen size brought up to date.
    void useProgramFor(unsigned content);

    Program programs_[kContentMixes];  // by Content bits; 0: none (a batch holds pictures or glyphs)
    GLuint vao_ = 0;
    struct Draw {
        GLint first;
        GLsizei count;
        GLuint picture;
        GLuint glyphPage;
        unsigned content;  // Content bits
        Blend blend;
    };
    GLuint vbo_ = 0;
    size_t bufferBytes_ = 0;  // kept from pass to pass; it only grows
    GLuint picture_ = 0;    // of the batch being gathered (0: none yet)
    GLuint glyphPage_ = 0;
    bool radial_ = false;
    unsigned content_ = 0;  // Content bits of the batch being gathered
    bool generalOnly_ = false;
    Blend blend_ = Blend::Over;
    std::vector<Vertex> vertices_;  // the whole pass
    size_t batchStart_ = 0;         // where the batch being gathered starts in it
    std::vector<Draw> draws_;
    bool sent_ = false;
    int width_ = 0;
    int height_ = 0;
    SpriteCache sprites_;
    GlyphAtlas atlas_;
    int drawCalls_ = 0;
    // Quads are cut to this while a widget inside a scrolling list is drawn.
    Rect clip_;
    bool clipping_ = false;
};

} // namespace platform::sdl
