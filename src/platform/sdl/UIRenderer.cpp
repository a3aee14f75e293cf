/*
 * Draws widgets, pictures and text as textured quads, gathered on the CPU and sent to GL as one
 * vertex buffer. After a one-time setup, each frame begins by clearing the lists, adds quads, then
 * ends by uploading them and issuing the draws. A batch stays open until the picture, glyph page,
 * blend or radial setting must change; closing it records the state it was built with. Batches are
 * drawn in the order they were made, so later quads cover earlier ones. Sprites come from the
 * sprite cache, and text goes through the layout code and the glyph atlas.
 */
#include "platform/sdl/UIRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "platform/sdl/Fonts.h"
#include "platform/sdl/TextLayout.h"

namespace platform::sdl {
namespace {

// Half a pixel of rounding either way is not an overflow a player could see.
bool spills(const Rect& drawn, const Rect& box) {
    // No width means that nothing, or only spaces, was placed.
    if (drawn.width <= 0) return false;
    constexpr float slack = 1.0f;
    // For a box from 0 to 100, text reaching 101 passes and text reaching 101.5 spills.
    return drawn.x < box.x - slack || drawn.x + drawn.width > box.x + box.width + slack ||
           drawn.y < box.y - slack || drawn.y + drawn.height > box.y + box.height + slack;
}

// Walks up the parents and puts each name in front, so the root comes first, as in
// "Canvas/Panel/Title".
std::string widgetPath(const GameObject& o) {
    std::string path = o.name;
    for (const GameObject* p = o.parent(); p != nullptr; p = p->parent()) path = p->name + "/" + path;
    return path;
}

// A quad's colour and shape are the same at its four corners, yet not passed flat: a software
// rasteriser draws a quad with flat inputs as two triangles, not as one rectangle.
const char* kVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in vec2 a_local;
layout(location = 4) in vec4 a_shape;
layout(location = 5) in float a_kind;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
out vec2 v_local;
out vec4 v_shape;
out float v_kind;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_local = a_local;
    v_shape = a_shape;
    v_kind = a_kind;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Built once for each mix of PICTURES, GLYPHS, CORNERS and RADIAL a batch can hold.
const char* kFragment = R"(
in vec2 v_uv;
in vec4 v_color;
in vec2 v_local;
in vec4 v_shape;
in float v_kind;
layout(location = 0) out vec4 o_color;
uniform sampler2D u_texture;
uniform sampler2D u_glyphs;
void main() {
#if defined(PICTURES) && defined(GLYPHS)
    // Pictures and glyphs have a texture unit each, so text between pictures needs no new draw.
    vec4 picture = texture(u_texture, v_uv);
    float glyph = texture(u_glyphs, v_uv).r;
    vec4 c = v_color * (v_kind > 0.5 ? vec4(1.0, 1.0, 1.0, glyph) : picture);
#elif defined(GLYPHS)
    vec4 c = v_color * vec4(1.0, 1.0, 1.0, texture(u_glyphs, v_uv).r);
#else
    vec4 c = v_color * texture(u_texture, v_uv);
#endif
#if defined(CORNERS) || defined(RADIAL)
    float coverage = 1.0;
#endif
#ifdef CORNERS
    if (v_shape.z > 0.0) {
        // Rounded rectangle: distance to its edge, smoothed over one pixel.
        vec2 q = abs(v_local) - (v_shape.xy - vec2(v_shape.z));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - v_shape.z;
        coverage = clamp(0.5 - d, 0.0, 1.0);
    }
#endif
#ifdef RADIAL
    if (v_shape.w >= 0.0 && v_shape.w < 1.0) {
        // Radial fill: clockwise from the top, its two edges smoothed over a pixel.
        float turn = atan(v_local.x, v_local.y) / 6.28318531;
        if (turn < 0.0) turn += 1.0;
        float inside = turn <= v_shape.w ? min(turn, v_shape.w - turn) : -min(turn - v_shape.w, 1.0 - turn);
        coverage *= clamp(0.5 + inside * 6.28318531 * length(v_local), 0.0, 1.0);
    }
#endif
#if defined(CORNERS) || defined(RADIAL)
    if (c.a * coverage <= 0.0) discard;
    o_color = vec4(c.rgb, c.a * coverage);
#else
    // No discard: a fully clear texel blends to what is there already.
    o_color = c;
#endif
}
)";

// The look of a button that cannot be pressed, as widget toolkits dim it.
const glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

} // namespace

// Builds a program for each usable mix of content flags, with the mix as its index, then records
// the vertex layout in the vertex array. On a failed build it returns at once; the programs made
// so far stay listed for release() to delete.
bool UIRenderer::init(bool es, std::string* error) {
    for (unsigned content = 1; content < kContentMixes; ++content) {
        if ((content & (kPictures | kGlyphs)) == 0) continue;  // every quad is one or the other
        Program& p = programs_[content];
        std::string defines;
        if ((content & kPictures) != 0) defines += "#define PICTURES\n";
        if ((content & kGlyphs) != 0) defines += "#define GLYPHS\n";
        if ((content & kCorners) != 0) defines += "#define CORNERS\n";
        if ((content & kRadial) != 0) defines += "#define RADIAL\n";
        p.id = buildProgram(kVertex, defines + kFragment, es, error);
        if (p.id == 0) return false;
        p.screen = glGetUniformLocation(p.id, "u_screen");
        glUseProgram(p.id);
        // Sampler units are kept in the program, so setting them once is enough. They must match
        // the units draw() binds. A mix without one of the samplers yields location -1, which GL
        // ignores.
        glUniform1i(glGetUniformLocation(p.id, "u_texture"), 0);
        glUniform1i(glGetUniformLocation(p.id, "u_glyphs"), 1);
    }
    glUseProgram(0);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    // Each attribute pointer captures the buffer bound at that moment, so this binding must come
    // first.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(Vertex);
    auto attribute = [stride](GLuint index, GLint size, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(Vertex, x));
    attribute(1, 2, offsetof(Vertex, u));
    // Reads r, g, b and a as one vec4, so they must stay adjacent floats in that order.
    attribute(2, 4, offsetof(Vertex, r));
    attribute(3, 2, offsetof(Vertex, localX));
    // The same holds for half width, half height, radius and fill, which the shader takes as
    // a_shape's x, y, z and w.
    attribute(4, 4, offsetof(Vertex, halfWidth));
    attribute(5, 1, offsetof(Vertex, kind));
    glBindVertexArray(0);
    return true;
}

void UIRenderer::release() {
    sprites_.release();
    atlas_.release();
    if (vbo_ != 0) glDeleteBuffers(1, &vbo_);
    // The capacity must go back to 0 with the buffer; otherwise a buffer made by a later init()
    // would be taken as large enough and never get storage.
    bufferBytes_ = 0;
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
    for (Program& p : programs_) {
        if (p.id != 0) glDeleteProgram(p.id);
        // Also forgets the screen size sent to the program, so a rebuilt one gets it again.
        p = Program{};
    }
    vbo_ = vao_ = 0;
}

// Starts a frame with no quads and no chosen textures. The size is in pixels and serves both the
// viewport and the shader's mapping of positions. Clipping is not reset here; drawWidgets() turns
// it off when it is done.
void UIRenderer::begin(int width, int height) {
    drawCalls_ = 0;
    atlas_.beginFrame();
    vertices_.clear();
    draws_.clear();
    batchStart_ = 0;
    sent_ = false;
    picture_ = glyphPage_ = 0;
    radial_ = false;
    content_ = 0;
    blend_ = Blend::Over;
    width_ = width;
    height_ = height;
}

void UIRenderer::end() {
    send();
    draw();
}

// Closes the open batch and uploads the whole frame's vertices, once. The call from draw() after
// an earlier send finds sent_ set and uploads nothing, so all quads must be added before the first
// send.
void UIRenderer::send() {
    flush();
    if (sent_ || vertices_.empty()) return;
    sent_ = true;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > bufferBytes_) {
        // Grows to twice the need, so a slowly growing interface does not reallocate each frame:
        // 1000 bytes against a capacity of 800 reserve 2000.
        bufferBytes_ = std::max(bytes * 2, bufferBytes_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_DYNAMIC_DRAW);
    }
    sendInPieces(GL_ARRAY_BUFFER, vertices_.data(), bytes);
}

// Issues the recorded batches in order. Afterwards blending is off and depth writes are on, but
// depth testing and face culling stay off, so a later pass that wants them must enable them.
void UIRenderer::draw() {
    send();
    if (draws_.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBindVertexArray(vao_);
    for (const Draw& d : draws_) {
        if (d.blend == Blend::Brighten) {
            glBlendFunc(GL_DST_COLOR, GL_ONE);  // dst + dst * colour
        } else {
            // Alpha has its own factors so that coverage builds up in the target: 0.5 over 0.5
            // gives 0.75, where the colour factors would give 0.5.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        }
        // Reference drawing uses the last mix for all batches instead of the one cut down to their
        // content.
        useProgramFor(generalOnly_ ? kContentMixes - 1 : d.content);
        // Unit 1 goes first so that unit 0 is the active one when the loop ends.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, d.glyphPage);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, d.picture);
        glDrawArrays(GL_TRIANGLES, d.first, d.count);
    }
    glBindVertexArray(0);
    draws_.clear();
    // The depth mask also governs clearing, so leaving it off would stop the next depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Turns the vertices since batchStart_ into one draw: from 6 to 18 vertices means first 6, count
// 12, two quads. An empty batch leaves no draw. The content flags restart from nothing, while
// textures, blend and radial setting carry over to the next batch.
void UIRenderer::flush() {
    if (vertices_.size() == batchStart_) return;
    draws_.push_back(Draw{static_cast<GLint>(batchStart_), static_cast<GLsizei>(vertices_.size() - batchStart_),
                          picture_, glyphPage_, content_ | (radial_ ? kRadial : 0u), blend_});
    batchStart_ = vertices_.size();
    content_ = 0;
    ++drawCalls_;
}

void UIRenderer::drawAsReference(bool on) {
    generalOnly_ = on;
    atlas_.filterSmoothly(on);
}

// Uniforms belong to a program, so each one remembers the size it was last given and is updated
// only when that differs. The program must be in use before the uniform is set.
void UIRenderer::useProgramFor(unsigned content) {
    Program& p = programs_[content];
    glUseProgram(p.id);
    if (p.screenWidth != width_ || p.screenHeight != height_) {
        glUniform2f(p.screen, static_cast<float>(width_), static_cast<float>(height_));
        p.screenWidth = width_;
        p.screenHeight = height_;
    }
}

void UIRenderer::useBlend(Blend blend) {
    if (blend == blend_) return;
    // The flush comes before the change, because it records the current values for the quads
    // already gathered. The other setters keep the same order.
    flush();
    blend_ = blend;
}

void UIRenderer::usePicture(GLuint texture) {
    if (texture == picture_) return;
    // Until a batch has a picture its quads read none, so it can take one on without a draw.
    if (picture_ != 0) flush();
    picture_ = texture;
}

// A batch is either all radial or not radial at all. Rounded corners differ: they may mix with
// square quads, and one of them is enough to add the flag.
void UIRenderer::useRadial(bool radial) {
    if (radial == radial_) return;
    flush();
    radial_ = radial;
}

void UIRenderer::useGlyphPage(GLuint texture) {
    if (texture == glyphPage_) return;
    // As with pictures, a batch that has no glyph page yet can adopt one without a new draw.
    if (glyphPage_ != 0) flush();
    glyphPage_ = texture;
}

// Adds one rectangle as two triangles. The caller must have chosen the texture first. A kind of 0
// reads the picture and 1 the glyph page; turn is in radians, anticlockwise about the shape's
// centre.
void UIRenderer::quad(float x0, float y0, float x1, float y1, float uLeft, float vBottom, float uRight, float vTop,
                      glm::vec4 color, const Shape& s, float kind, float turn) {
    if (clipping_) {
        // Cut on the CPU, the picture coordinates moved in step, so clipped cells batch with the rest.
        const float cx0 = std::max(x0, clip_.x);
        const float cy0 = std::max(y0, clip_.y);
        const float cx1 = std::min(x1, clip_.x + clip_.width);
        const float cy1 = std::min(y1, clip_.y + clip_.height);
        // Wholly outside the clip, or only touching it. Past this point the width and height are
        // above 0, so the divisions below hold.
        if (cx0 >= cx1 || cy0 >= cy1) return;
        const float w = x1 - x0;
        const float h = y1 - y0;
        // A quad from 10 to 30 cut at 15 starts a quarter of the way in, so u 0..1 becomes
        // 0.25..1. The shape's centre and half sizes stay those of the whole widget, so its
        // corners and fill do not shift.
        const float u0 = uLeft + (uRight - uLeft) * ((cx0 - x0) / w);
        const float u1 = uLeft + (uRight - uLeft) * ((cx1 - x0) / w);
        const float v0 = vBottom + (vTop - vBottom) * ((cy0 - y0) / h);
        const float v1 = vBottom + (vTop - vBottom) * ((cy1 - y0) / h);
        x0 = cx0, y0 = cy0, x1 = cx1, y1 = cy1;
        uLeft = u0, uRight = u1, vBottom = v0, vTop = v1;
    }
    // Must come before the content flags are set: it may flush, and a flush clears them. A fill of
    // -1 or of 1 needs no radial cut.
    useRadial(s.fill >= 0 && s.fill < 1);
    content_ |= (kind > 0.5f ? kGlyphs : kPictures) | (s.radius > 0 ? kCorners : 0u);
    const float cosTurn = std::cos(turn);
    const float sinTurn = std::sin(turn);
    auto vertex = [&](float x, float y, float u, float v) {
        // The shape's own coordinates stay unturned, so corners and fills turn with the picture.
        const float dx = x - s.centerX;
        const float dy = y - s.centerY;
        const float sx = turn == 0 ? x : s.centerX + dx * cosTurn - dy * sinTurn;
        const float sy = turn == 0 ? y : s.centerY + dx * sinTurn + dy * cosTurn;
        return Vertex{sx, sy, u, v, color.r, color.g, color.b, color.a, dx, dy,
                      s.halfWidth, s.halfHeight, s.radius, s.fill, kind};
    };
    const Vertex bl = vertex(x0, y0, uLeft, vBottom);
    const Vertex br = vertex(x1, y0, uRight, vBottom);
    const Vertex tr = vertex(x1, y1, uRight, vTop);
    const Vertex tl = vertex(x0, y1, uLeft, vTop);
    // Both triangles share the diagonal from bottom left to top right.
    vertices_.insert(vertices_.end(), {bl, br, tr, bl, tr, tl});
}

void UIRenderer::drawRect(const Rect& r, glm::vec4 color, float cornerRadius) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    const SpriteFrame white = sprites_.white();
    usePicture(white.texture);
    // The radius is capped at half the shorter side: 30 on a 100 x 20 rectangle becomes 10, giving
    // round ends. The -1 means no radial fill.
    Shape s{r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width * 0.5f, r.height * 0.5f,
            std::min(cornerRadius, std::min(r.width, r.height) * 0.5f), -1};
    // The bottom edge takes v1, since v0 is the picture's top row.
    quad(r.x, r.y, r.x + r.width, r.y + r.height, white.u0, white.v1, white.u1, white.v0, color, s, 0);
}

// Draws a picture, tinted, rounded, partly filled or turned. The shape always describes the full
// rectangle, so a partial straight fill keeps the rounded corners at its starting side and ends in
// a straight cut.
void UIRenderer::drawImage(const Image& image, const Rect& r, float scale, glm::vec4 color) {
    if (r.width <= 0 || r.height <= 0 || color.a <= 0) return;
    SpriteFrame sprite = sprites_.get(image.sprite);
    // With no picture to show, the white patch lets the tint appear as a plain colour.
    if (sprite.texture == 0) sprite = sprites_.white();
    usePicture(sprite.texture);
    Shape s{r.x + r.width * 0.5f, r.y + r.height * 0.5f, r.width * 0.5f, r.height * 0.5f,
            std::min(image.cornerRadius * scale, std::min(r.width, r.height) * 0.5f), -1};
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    float x1 = r.x + r.width;
    float y1 = r.y + r.height;
    float uRight = 1;
    float vTop = 0;  // picture rows run top to bottom
    switch (image.fillMethod) {
        case FillMethod::None: break;
        case FillMethod::Horizontal:  // from the left
            if (fill <= 0) return;
            // The picture is cut, not squeezed: at fill 0.25 a 200 wide image draws its left 50
            // pixels with u from 0 to 0.25.
            x1 = r.x + r.width * fill;
            uRight = fill;
            break;
        case FillMethod::Vertical:  // from the bottom
            if (fill <= 0) return;
            y1 = r.y + r.height * fill;
            // At fill 0.25 v runs from 1 at the bottom to 0.75, the picture's lowest quarter.
            vTop = 1 - fill;
            break;
        case FillMethod::Radial:
            if (fill <= 0) return;
            // The quad keeps its full size and the shader cuts it by angle.
            s.fill = fill;
            break;
    }
    // Degrees to radians. Clipping cuts upright rectangles before any turn is applied, so a
    // clipped picture is drawn unturned.
    const float turn = clipping_ ? 0.0f : image.rotation * 0.0174532925f;
    // From the picture's own 0..1 to where it sits on its page.
    const auto u = [&sprite](float t) { return sprite.u0 + (sprite.u1 - sprite.u0) * t; };
    const auto v = [&sprite](float t) { return sprite.v0 + (sprite.v1 - sprite.v0) * t; };
    quad(r.x, r.y, x1, y1, u(0), v(1), u(uRight), v(vTop), color, s, 0, turn);
}

void UIRenderer::drawRawImage(const RawImage& image, const Rect& r) {
    // Without a targetTexture callback there is no way to find the texture, so nothing is drawn.
    if (r.width <= 0 || r.height <= 0 || image.color.a <= 0 || !targetTexture) return;
    const GLuint picture = targetTexture(image.texture);
    if (picture == 0) return;
    usePicture(picture);
    // Drawn pictures have their first row at the bottom.
    quad(r.x, r.y, r.x + r.width, r.y + r.height, 0, 0, 1, 1, image.color, Shape{}, 0);
}

// Lays the text out, adds a quad for each visible glyph and returns the box of all placed glyphs,
// clear ones included. The box ignores clipping. It is empty for a size below 1, no spans or no
// usable fonts.
Rect UIRenderer::drawText(const std::vector<TextSpan>& spans, const Rect& rect, int pixelSize, TextAnchor alignment,
                          bool bold, bool wrap) {
    if (pixelSize < 1 || spans.empty()) return {};
    FontLibrary& fonts = FontLibrary::get();
    if (!fonts.ok()) return {};
    const LineMetrics metrics = fonts.metrics(pixelSize, bold);
    // Widths come from the same atlas glyphs that are drawn, so spacing and pictures agree.
    const auto advance = [&](std::uint32_t cp) { return atlas_.glyph(cp, pixelSize, bold).advance; };
    const std::vector<PlacedGlyph> placed = layoutText(spans, rect, alignment, wrap, metrics, advance);
    const Shape none;
    for (const PlacedGlyph& p : placed) {
        if (p.color.a <= 0) continue;
        const AtlasGlyph& g = atlas_.glyph(p.codepoint, pixelSize, bold);
        // A negative page means there is no picture to draw; the glyph's advance has already
        // counted in the layout.
        if (g.page < 0) continue;
        useGlyphPage(atlas_.pageTexture(g.page));
        // Rounds the fractional pen so that glyphs land on whole pixels; the baseline is whole
        // already.
        const float x0 = std::round(p.x) + static_cast<float>(g.left);
        const float y1 = p.baseline + static_cast<float>(g.top);
        // With baseline 50, top 12 and height 15 the quad runs from 47 to 62, 3 pixels below the
        // baseline.
        quad(x0, y1 - static_cast<float>(g.height), x0 + static_cast<float>(g.width), y1, g.u0, g.v1, g.u1, g.v0,
             p.color, none, 1);
    }
    return placedBounds(placed, metrics, advance);
}

// Sums the advances as one line: newlines do not break it and trailing spaces count, unlike in the
// layout.
float UIRenderer::textWidth(const std::string& text, int pixelSize, bool bold) {
    float w = 0;
    for (std::uint32_t cp : decodeUtf8(text)) w += atlas_.glyph(cp, pixelSize, bold).advance;
    return w;
}

void UIRenderer::drawTextWidget(const Text& text, const Rect& rect, float scale) {
    if (text.text.empty()) return;
    // Rasterised at the size it is drawn, so it stays sharp at any window size.
    const int pixelSize = static_cast<int>(std::lround(text.fontSize * scale));
    const std::vector<TextSpan> spans =
        text.richText ? parseRichText(text.text, text.color) : std::vector<TextSpan>{TextSpan{text.text, text.color}};
    const Rect drawn = drawText(spans, rect, pixelSize, text.alignment, text.bold, true);
    if (spills(drawn, rect)) UI::noteTextOverflow(TextOverflow{widgetPath(text.gameObject()), text.text, rect, drawn});
}

// Draws the items in the order the UI gives them. Within one object the image comes first, then
// the raw image, then the text, so a label lies on top of its background.
void UIRenderer::drawWidgets() {
    UI::clearTextOverflows();
    for (const DrawItem& item : UI::drawItems()) {
        GameObject* o = item.object;
        // quad() reads the clip from these members, so they must be set before the item draws
        // anything.
        clip_ = item.clip;
        clipping_ = item.clipped;
        const RectTransform* rt = o->getComponent<RectTransform>();
        if (rt == nullptr) continue;
        const Canvas* canvas = rt->canvas();
        const float scale = canvas != nullptr ? canvas->scaleFactor() : 1.0f;
        const Rect rect = rt->screenRect();
        if (const Image* image = o->getComponent<Image>(); image != nullptr && image->isActiveAndEnabled()) {
            glm::vec4 color = image->color;
            const Button* button = o->getComponent<Button>();
            // Tints a copy, leaving the widget's own colour alone: opaque white becomes 0.78 grey
            // at alpha 0.5.
            if (button != nullptr && !button->interactable) color *= kDisabledTint;
            drawImage(*image, rect, scale, color);
        }
        if (const RawImage* raw = o->getComponent<RawImage>(); raw != nullptr && raw->isActiveAndEnabled()) {
            drawRawImage(*raw, rect);
        }
        if (const Text* text = o->getComponent<Text>(); text != nullptr && text->isActiveAndEnabled()) {
            drawTextWidget(*text, rect, scale);
        }
    }
    clipping_ = false;  // the window's own panels are drawn whole
}

} // namespace platform::sdl
