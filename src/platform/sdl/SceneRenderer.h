#pragma once
#include <algorithm>
#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Camera.h"
#include "platform/Render.h"
#include "platform/sdl/Baking.h"
#include "platform/sdl/Gl.h"
#include "platform/sdl/RenderTargets.h"
#include "platform/sdl/InstanceRuns.h"
#include "platform/sdl/Meshes.h"
#include "platform/sdl/OcclusionGrid.h"
#include "platform/sdl/SceneShaders.h"

namespace platform::sdl {

/// Draws the engine's scene: every enabled camera in depth order, each with its clear, culling
/// mask, fog, sky and screen effects, over the primitive meshes of the active mesh renderers, lit
/// by the active lights.
///
/// What stands still (meshes and point lights unchanged for a few frames, under nothing that
/// walks or animates) is baked: the meshes of each room (or outside rooms), square by square of
/// the ground, go into buffers with the light of the still lights in their vertices, made again
/// only when one of them changes. Still round shapes stay out of the bake (their cut follows their
/// size on the screen) unless more still lights reach them than a moving mesh takes. Moving meshes take the nearest still lights per vertex. Lights that
/// move (flashes, shots, effects) light per pixel, the nearest one or two per object. Moving meshes
/// of one shape lit by the same lights are drawn together, as instances. Rooms are drawn only when
/// seen through their doorways; round shapes small on the screen use coarser meshes; moving meshes
/// and squares of still geometry wholly behind opaque ones (the back of a crowd, what lies beyond a
/// wall) are left out.
/// Needs a current GL context.
class SceneRenderer {
public:
    /// Frames a mesh or light must stay unchanged before it counts as still.
    static constexpr int kSettleFrames = 20;
    /// A view goes to the rasterisers in parts of about this many triangles (see `SendBudget`).
    /// Each hand-over wakes every rasteriser thread; with the frames shown from a thread of their
    /// own, nothing waits for the first part, and bigger ones did a little better.
    static constexpr int kTrianglesPerPart = 20000;
    /// Where the game's thread waits for the rasterisers at the swap (a software rasteriser with
    /// few threads, no presenter), small parts keep them busy while the rest is sent: on 2 threads
    /// the fight's 90th percentile frame was shorter with 4,000 than with 20,000 in 11 of 12
    /// interleaved rounds, by up to 4 ms; 2,000 was no better than 20,000, 8,000 in between.
    static constexpr int kTrianglesPerPartFewThreads = 4000;
    /// Round shapes take the coarsest cut whose outline strays from the true curve by at most this
    /// many pixels of the buffer drawn into. One and a half is not seen on a moving body; one drew
    /// a crowd's heads and skirts with a third more triangles, and on a software rasteriser the
    /// triangles set the frame's time.
    static constexpr float kOutlineStrayPixels = 1.5f;

    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool init(bool es, std::string* error);
    /// Frees the GL objects; the context must still be current.
    void release();
    /// Draws into the bound framebuffer of `width` x `height` pixels. With no camera the screen is
    /// cleared to black.
    /// Cameras with a target picture draw into it first (see `targetTexture`).
    void render(int width, int height);
    /// `render` in two halves. `prepare` does what needs no drawing: it gathers the scene, culls
    /// for each camera and sorts the draws (and bakes, which only makes new buffers). So it can run
    /// while the last frame is still being rasterised. `submit` then draws that into the bound
    /// framebuffer; nothing may change in the scene between the two.
    void prepare(int width, int height);
    void submit();
    /// The size of the parts a view goes to the rasterisers in (`kTrianglesPerPart` until set).
    void setTrianglesPerPart(int triangles) { trianglesPerPart_ = std::max(triangles, 1); }
    /// The picture a camera with that target name drew in the last frame, or 0.
    GLuint targetTexture(const std::string& name) const { return targets_.texture(name); }

    struct Stats {
        int drawCalls = 0;
        int meshesDrawn = 0;   // moving meshes, however many draws they took
        int triangles = 0;     // sent to be drawn, before culling of back faces
        int culled = 0;        // outside a camera's view, masked out or in a room out of sight
        int occluded = 0;      // moving meshes in view but wholly behind opaque ones
        int bakedBatches = 0;  // buffers of still geometry
        int bakedMeshes = 0;   // meshes in them
        int bakedTriangles = 0;  // in them, seen or not
        int bakedVertices = 0;
        int bakes = 0;         // times the still geometry was baked since init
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
        const MeshRenderer* renderer = nullptr;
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
        Instance instance;       // its attributes for the instanced draw
    };
    /// How long a mesh renderer has stood as it is, and its item as last made (made again only
    /// when its placement, colour or shape changed).
    struct Track {
        Item item;
        int still = 0;          // frames unchanged
        bool canBake = false;   // still, opaque, and nothing above it walks or animates
        bool live = false;      // drawn last frame (active): else it starts again
        bool inBake = false;    // in the batches: not drawn one by one
    };
    struct LightTrack {
        BakeLight light;
        int still = 0;
        bool movable = false;  // something above it walks or animates
        bool seen = false;
    };
    /// The baked geometry of one room (or outside rooms) on one layer, in one square of the ground.
    struct Batch {
        GLuint vao = 0;
        GLuint vbo = 0;
        GLuint ibo = 0;
        GLsizei indexCount = 0;
        int vertexCount = 0;
        int zone = -1;
        int layer = 0;
        glm::vec3 min{0};
        glm::vec3 max{0};
        float viewDistance = 0;
    };
    /// What a baked mesh hides of the moving ones behind it.
    struct BakedOccluder {
        OrientedBox inner;
        int zone = -1;
        int layer = 0;
    };
    struct SkyUniforms {
        GLint forward = -1, right = -1, up = -1, top = -1, bottom = -1, grayscale = -1, tint = -1;
    };
    /// The kept buffer of one camera's instances (a camera's draws may still be queued when the
    /// next camera fills its own).
    struct InstanceBuffer {
        GLuint buffer = 0;
        size_t capacity = 0;  // bytes
    };

    void gatherScene();
    void alignTracks(const std::vector<MeshRenderer*>& renderers);
    void makeItem(Item& item) const;
    void gatherLights();
    /// True when it baked again (the baked meshes may have changed).
    bool updateBakes();
    /// Whether a still mesh is better baked than drawn one by one.
    bool bakesBetter(const Item& item) const;
    void bake();
    /// A baked mesh's geometry under the still lights, baked again only if it or they changed.
    const BakedMesh& bakedPart(const MeshRenderer* renderer, const Item& item, const BakeItem& b);
    void freeBatches();
    /// One camera's draws for this frame, worked out by `prepare`.
    struct CameraPlan {
        const Camera* camera = nullptr;
        bool target = false;  // into its picture rather than the screen
        float aspect = 1;
        glm::mat4 view{1};
        glm::mat4 viewProjection{1};
        InstanceRuns runs;
        std::vector<const Batch*> batches;  // in view, near to far
    };
    /// A view is handed to the rasterisers in parts as it is sent, so that they start on each
    /// part while the next is sent (a software rasteriser does its vertex work on this thread,
    /// and would otherwise wait for the whole view).
    class SendBudget {
    public:
        explicit SendBudget(int part) : part_(part) {}
        int room() const { return part_ - unflushed_; }
        void sent(int triangles) {
            unflushed_ += triangles;
            if (unflushed_ < part_) return;
            glFlush();
            unflushed_ = 0;
        }

    private:
        int part_;
        int unflushed_ = 0;
    };
    void planCamera(const Camera& camera, int width, int height, bool target);
    void drawPlan(const CameraPlan& plan, size_t planIndex);
    void setCameraUniforms(const MeshProgram& p, const Camera& camera, const glm::mat4& viewProjection);
    void clearFor(const Camera& camera, float aspect);
    void drawSky(const Camera& camera, float aspect);
    void cullOccluded(const Camera& camera, const glm::mat4& viewProjection, int width, int height);
    bool zoneHidden(int zone) const;
    static bool layerShown(const Camera& camera, int layer);
    static OrientedBox boxOf(const Item& item);
    void collectRuns(InstanceRuns& runs, int targetHeight, float fieldOfView);
    DrawKey keyFor(const Item& item, float pixelsPerUnit) const;
    void uploadInstances(const InstanceRuns& runs, size_t cameraIndex);
    void drawRun(const InstanceRuns::Run& run, bool viewMirrored, SendBudget& budget);
    void drawBatch(const Batch& batch, bool viewMirrored, SendBudget& budget);
    const MeshProgram& program(const MeshVariant& variant);
    /// The variant for the current camera and the scene's fog.
    MeshVariant variantFor(bool baked, int vertexLights, int pixelLights, bool fogPerPixel) const;
    void useProgram(const MeshProgram& p);
    static int nearestLights(const std::vector<BakeLight>& lights, const glm::vec3& lo, const glm::vec3& hi, int most,
                             std::uint16_t* chosen);
    static void setLightUniforms(const std::vector<BakeLight>& lights, const std::uint16_t* chosen, int count,
                                 GLint posRangeLocation, GLint colorLocation);
    static float distanceToBox(const Item& item, glm::vec3 point);
    static bool boxVisible(const glm::vec4 planes[6], const Item& item);
    bool movesWithSomething(const GameObject& object) const;

    bool es_ = false;
    GpuMesh meshes_[5][kMeshDetails];  // by shape and detail
    MeshData unitMeshes_[5];
    std::vector<MeshProgram> programs_;  // built when first needed, by variant
    const MeshProgram* current_ = nullptr;
    // The camera's uniforms for this camera, set on each program as it is first used.
    const Camera* camera_ = nullptr;
    glm::mat4 viewProjection_{1};
    std::vector<char> cameraSet_;  // per program: the camera's uniforms are in
    GLuint skyProgram_ = 0;
    GLuint skyVao_ = 0;
    SkyUniforms sky_;
    std::vector<Item> items_;  // what is drawn one by one this frame
    // The tracks by the renderers' order of the last frame: that list seldom changes, so each
    // renderer mostly finds its track at its own index.
    std::vector<const MeshRenderer*> trackedRenderers_;
    std::vector<Track> tracks_;
    std::unordered_map<const Light*, LightTrack> lightTracks_;
    std::vector<BakeLight> stillLights_;
    std::vector<BakeLight> movingLights_;
    BakeSky bakeSky_;
    std::vector<Batch> batches_;
    std::vector<const MeshRenderer*> baked_;  // sorted: what the batches hold
    std::vector<BakeLight> bakedLights_;      // the still lights they were lit by
    BakeSky bakedSky_;
    /// A baked mesh's geometry as it was last baked, for the next bake while it and the lights on it
    /// stay the same.
    struct BakedPart {
        glm::mat4 model{1};
        glm::vec4 color{1};
        bool unlit = false;
        int mesh = -1;
        std::uint32_t hiddenFaces = 0;
        std::vector<BakeLight> lights;  // the still lights that reach it
        BakedMesh geometry;
    };
    std::unordered_map<const MeshRenderer*, BakedPart> bakedParts_;
    unsigned bakedZones_ = 0;
    int framesSinceBake_ = 0;
    std::vector<char> visibleZones_;
    std::vector<const Item*> opaque_;
    std::vector<const Item*> transparent_;
    std::vector<CameraPlan> plans_;  // kept from frame to frame; the first plansUsed_ are this frame's
    size_t plansUsed_ = 0;
    int preparedWidth_ = 0;
    int preparedHeight_ = 0;
    int trianglesPerPart_ = kTrianglesPerPart;
    std::vector<InstanceBuffer> instanceBuffers_;  // by camera, in drawing order
    GLuint instanceBuffer_ = 0;                    // the current camera's
    std::vector<BakedOccluder> bakedOccluders_;
    OcclusionGrid occlusion_;
    RenderTargets targets_;
    unsigned targetFrame_ = 0;  // frames that drew pictures, for cameras that draw every few
    Stats stats_;
};

/// The screen effects of a camera on one colour: black-and-white first, then the tint mixed in by
/// its alpha (the renderer does the same on the GPU).
glm::vec3 applyScreenEffect(glm::vec3 color, bool grayscale, glm::vec4 tint);

} // namespace platform::sdl
