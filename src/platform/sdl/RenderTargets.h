#pragma once
#include <glm/vec2.hpp>
#include <map>
#include <set>
#include <string>

#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// The pictures cameras draw into instead of the screen (a model's stand inside a panel), by
/// name. A picture no camera drew into in the last frame is freed, so a closed panel costs
/// nothing and a widget showing it draws nothing.
class RenderTargets {
public:
    RenderTargets() = default;
    ~RenderTargets() = default;
    RenderTargets(const RenderTargets&) = delete;
    RenderTargets& operator=(const RenderTargets&) = delete;

    /// Starts a frame: every picture counts as not drawn yet.
    void beginFrame();
    /// Makes the picture `name` of `size` pixels ready to draw into this frame (made, or remade
    /// when the size changed), so that its texture is known before it is drawn. False when the
    /// buffer cannot be made.
    bool reserve(const std::string& name, glm::ivec2 size);
    /// Binds the picture `name` of `size` pixels for drawing (reserved first if it was not).
    /// False, and nothing bound, when the buffer cannot be made.
    bool bind(const std::string& name, glm::ivec2 size);
    /// Keeps the picture `name` of `size` as it is for this frame; false when there is none to keep.
    bool keep(const std::string& name, glm::ivec2 size);
    /// Frees the pictures not drawn this frame.
    void endFrame();
    /// The colour texture of `name` drawn this frame, or 0.
    GLuint texture(const std::string& name) const;
    /// Frees every buffer; the context must still be current.
    void release();

private:
    struct Target {
        GLuint framebuffer = 0;
        GLuint color = 0;
        GLuint depth = 0;
        glm::ivec2 size{0, 0};
        bool drawn = false;
    };
    static bool make(Target& t, glm::ivec2 size);
    static void free(Target& t);
    std::map<std::string, Target> targets_;
    std::set<std::string> warned_;  // said once per name
};

} // namespace platform::sdl
