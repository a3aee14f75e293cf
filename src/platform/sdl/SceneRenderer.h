#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// Draws the engine's scene: every enabled camera in depth order, each with its clear, culling
/// mask, fog, sky and screen effects, over the primitive meshes of the active mesh renderers, lit
/// by the active lights. Needs a current GL context.
class SceneRenderer {
public:
    /// Most point lights that light one object (the nearest that reach it win).
    static constexpr int kMaxPointLights = 8;
    static constexpr int kMaxDirectionalLights = 2;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(bool es, std::string* error);
    /// Frees the GL objects; the context must still be current.
    void release();
    /// Draws into the bound framebuffer of `width` x `height` pixels. With no camera the screen is
    /// cleared to black.
    void render(int width, int height);

    struct Stats {
        int drawCalls = 0;
        int culled = 0;  // outside a camera's view or masked out
    };
    const Stats& stats() const { return stats_; }

private:
    struct GpuMesh {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        float radius = 0;
    };
    /// One mesh renderer's state for this frame, shared by the cameras.
    struct Item {
        glm::mat4 model{1};
        glm::mat3 normalMatrix{1};
        glm::vec3 center{0};
        float radius = 0;
        glm::vec4 color{1};
        bool unlit = false;
        bool mirrored = false;  // negative scale: the winding flips
        int layer = 0;
        int mesh = 0;
        float viewDistance = 0;  // to the current camera
    };
    struct PointLight {
        glm::vec3 position{0};
        float range = 0;
        glm::vec3 color{0};
    };
    struct Uniforms {
        GLint model = -1, normalMatrix = -1, viewProjection = -1, color = -1, unlit = -1, ambient = -1;
        GLint directionalCount = -1, directionalDir = -1, directionalColor = -1;
        GLint pointCount = -1, pointPosRange = -1, pointColor = -1;
        GLint eye = -1, fogOn = -1, fogColor = -1, fogRange = -1, grayscale = -1, tint = -1;
    };
    struct SkyUniforms {
        GLint forward = -1, right = -1, up = -1, top = -1, bottom = -1, grayscale = -1, tint = -1;
    };

    void gatherScene();
    void drawCamera(const Camera& camera, int width, int height);
    void clearFor(const Camera& camera, const glm::mat4& view, float aspect);
    void drawSky(const Camera& camera, float aspect);
    void drawItem(const Item& item, bool viewMirrored);
    int selectLights(const Item& item, glm::vec4* posRange, glm::vec3* color) const;

    GpuMesh meshes_[5];
    GLuint program_ = 0;
    GLuint skyProgram_ = 0;
    GLuint skyVao_ = 0;
    Uniforms u_;
    SkyUniforms sky_;
    std::vector<Item> items_;
    std::vector<PointLight> pointLights_;
    std::vector<glm::vec3> directionalDirs_;
    std::vector<glm::vec3> directionalColors_;
    std::vector<const Item*> opaque_;
    std::vector<const Item*> transparent_;
    Stats stats_;
};

/// The screen effects of a camera on one colour: black-and-white first, then the tint mixed in by
/// its alpha (the renderer does the same on the GPU).
glm::vec3 applyScreenEffect(glm::vec3 color, bool grayscale, glm::vec4 tint);

} // namespace platform::sdl
