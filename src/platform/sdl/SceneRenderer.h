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
    static constexpr int kMaxPointLights = 4;
    static constexpr int kMaxDirectionalLights = 2;
    /// Shader variants by the number of point lights they add up, each a loop of fixed length (a
    /// software rasteriser runs those far faster than a loop to a uniform count); an object uses
    /// the smallest that holds its lights.
    static constexpr int kLightVariants[] = {0, 1, 2, 3, 4};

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
        glm::vec3 halfExtents{0};
    };
    /// One mesh renderer's state for this frame, shared by the cameras.
    struct Item {
        glm::mat4 model{1};
        glm::mat3 normalMatrix{1};
        glm::vec3 center{0};
        glm::vec3 axes[3];     // the object's axes in the world, unit length
        glm::vec3 extents{0};  // half sizes along them: the box that holds the mesh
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
        GLint directionalDir = -1, directionalColor = -1, pointPosRange = -1, pointColor = -1;
        GLint eye = -1, fogOn = -1, fogColor = -1, fogRange = -1, grayscale = -1, tint = -1;
    };
    struct Variant {
        GLuint program = 0;
        Uniforms u;
        int lights = 0;
    };
    struct SkyUniforms {
        GLint forward = -1, right = -1, up = -1, top = -1, bottom = -1, grayscale = -1, tint = -1;
    };

    void gatherScene();
    void drawCamera(const Camera& camera, int width, int height);
    void setCameraUniforms(const Variant& v, const Camera& camera, const glm::mat4& viewProjection);
    void clearFor(const Camera& camera, float aspect);
    void drawSky(const Camera& camera, float aspect);
    void drawItem(const Item& item, bool viewMirrored);
    int selectLights(const Item& item, glm::vec4* posRange, glm::vec3* color) const;
    static float distanceToBox(const Item& item, glm::vec3 point);
    static bool boxVisible(const glm::vec4 planes[6], const Item& item);

    GpuMesh meshes_[5];
    std::vector<Variant> variants_;
    const Variant* current_ = nullptr;  // in use for the draws of this camera
    GLuint skyProgram_ = 0;
    GLuint skyVao_ = 0;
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
