/*
 * Keeps a named set of offscreen pictures, each a colour texture with its own depth buffer, alive
 * for as long as cameras use them. A frame runs from beginFrame, which clears the drawn flags,
 * through reserve, bind or keep, which set them again, to endFrame, which drops the entries left
 * unset. The flag is set when a picture is reserved, not when its pixels are written, so texture
 * can answer before the drawing.
 */
#include "platform/sdl/RenderTargets.h"

#include "platform/Log.h"

namespace platform::sdl {

void RenderTargets::beginFrame() {
    for (auto& [name, t] : targets_) t.drawn = false;
}

bool RenderTargets::make(Target& t, glm::ivec2 size) {
    // Remaking starts from an empty target, so a change of size does not leak the old objects.
    free(t);
    t.color = makeTargetTexture(size.x, size.y, GL_RGBA8, GL_RGBA, GL_LINEAR);
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    // Made while the frame is being worked out: whatever is bound stays bound.
    GLint bound = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    glGenFramebuffers(1, &t.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    if (!complete) {
        // The size goes back to 0 by 0, so the next reserve of a real size tries again.
        free(t);
        return false;
    }
    t.size = size;
    return true;
}

void RenderTargets::free(Target& t) {
    if (t.framebuffer != 0) glDeleteFramebuffers(1, &t.framebuffer);
    if (t.color != 0) glDeleteTextures(1, &t.color);
    if (t.depth != 0) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

bool RenderTargets::reserve(const std::string& name, glm::ivec2 size) {
    Target& t = targets_[name];
    if (t.size != size && !make(t, size)) {
        if (warned_.insert(name).second) Log::warn("stand picture '" + name + "': no offscreen buffer of " + std::to_string(size.x) + "x" +
                             std::to_string(size.y));
        return false;
    }
    t.drawn = true;
    return true;
}

bool RenderTargets::bind(const std::string& name, glm::ivec2 size) {
    if (!reserve(name, size)) return false;
    glBindFramebuffer(GL_FRAMEBUFFER, targets_[name].framebuffer);
    glViewport(0, 0, size.x, size.y);
    return true;
}

bool RenderTargets::keep(const std::string& name, glm::ivec2 size) {
    const auto it = targets_.find(name);
    // Kept pixels are of use only at the same size; on false the caller has to draw the picture
    // anew.
    if (it == targets_.end() || it->second.size != size || it->second.framebuffer == 0) return false;
    it->second.drawn = true;
    return true;
}

void RenderTargets::endFrame() {
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.drawn) {
            ++it;
            continue;
        }
        free(it->second);
        // erase returns the next entry, which keeps the loop valid while it removes.
        it = targets_.erase(it);
    }
}

GLuint RenderTargets::texture(const std::string& name) const {
    const auto it = targets_.find(name);
    return it != targets_.end() && it->second.drawn ? it->second.color : 0;
}

void RenderTargets::release() {
    for (auto& [name, t] : targets_) free(t);
    targets_.clear();
}

} // namespace platform::sdl
