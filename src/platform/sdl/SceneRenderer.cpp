/*
 * Draws the scene for each camera in two steps: prepare reads the engine and works out what each
 * camera sees, and submit sends it to GL. Each mesh renderer has a track that counts the frames it
 * stayed unchanged; settled opaque meshes are merged with their still lighting into batches, and
 * the rest are drawn as instances grouped by key. Plans point into batches_ and at the cameras, so
 * submit has to follow its prepare before either changes. Program, camera and light state is
 * remembered between draws and has to be reset for each plan.
 */
#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <tuple>
#include <utility>

#include "platform/Animation.h"
#include "platform/CharacterController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/VecMath.h"
#include "platform/sdl/Meshes.h"
#include "platform/sdl/ZoneCulling.h"

namespace platform::sdl {
namespace {

constexpr float kOpaqueAlpha = 0.999f;  // at or above: drawn with the opaque pass
// Fog per vertex is used where it strays at most this share of the fog's depth (about a step
// of 255 colour levels).
constexpr float kVertexFogStray = 0.004f;
constexpr int kRejoinFrames = 30;  // newly still meshes join the bake at most this often
constexpr float kBakeSquare = 5;  // metres a side: still geometry is baked in squares of the ground

/// Planes of the view volume (inward normals in xyz, offset in w), from a view-projection matrix.
void frustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
    // glm stores columns, so m[column][row] with a fixed second index gathers a row. A point is
    // inside the left plane when x >= -w in clip space, which is row 3 plus row 0 dotted with the
    // point being at least 0; the other five planes follow the same way.
    const glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes[0] = r3 + r0;
    planes[1] = r3 - r0;
    planes[2] = r3 + r1;
    planes[3] = r3 - r1;
    planes[4] = r3 + r2;
    planes[5] = r3 - r2;
    // With unit normals the plane gives distances in world units, which the box tests compare with
    // a reach in the same units.
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

bool aabbVisible(const glm::vec4 planes[6], const glm::vec3& lo, const glm::vec3& hi) {
    const glm::vec3 center = (lo + hi) * 0.5f;
    const glm::vec3 half = (hi - lo) * 0.5f;
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 n(planes[i]);
        const float reach = std::fabs(n.x) * half.x + std::fabs(n.y) * half.y + std::fabs(n.z) * half.z;
        if (glm::dot(n, center) + planes[i].w < -reach) return false;
    }
    return true;
}

OrientedBox boxAround(const glm::vec3& lo, const glm::vec3& hi) {
    OrientedBox box;
    box.center = (lo + hi) * 0.5f;
    box.extents = (hi - lo) * 0.5f;
    return box;
}

// Exact comparison on purpose of the callers: the slightest change in a light counts as a change
// and makes the geometry lit by it out of date.
bool sameLight(const BakeLight& a, const BakeLight& b) {
    return a.position == b.position && a.range == b.range && a.color == b.color;
}

bool sameSky(const BakeSky& a, const BakeSky& b) {
    return a.ambient == b.ambient && a.directionalDir[0] == b.directionalDir[0] &&
           a.directionalDir[1] == b.directionalDir[1] && a.directionalColor[0] == b.directionalColor[0] &&
           a.directionalColor[1] == b.directionalColor[1];
}

// Leaves the vertex array and the vertex buffer bound, because the attribute calls that follow
// record into that array and take their data from that buffer. The index buffer binding is part of
// the vertex array, so it must be bound while the array is.
void uploadMesh(GLuint& vao, GLuint& vbo, GLuint& ibo, const void* vertices, size_t vertexBytes, const void* indices,
                size_t indexBytes) {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), indices, GL_STATIC_DRAW);
}

void attribute(GLuint index, GLint size, GLsizei stride, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

/// The instance attributes (model matrix, normal matrix, colour, unlit), one step per instance.
void enableInstanceAttributes() {
    // Nine slots: four columns of the model matrix, three of the normal matrix, the colour and the
    // unlit flag. Their pointers are left unset here, since drawRun points them at its own run
    // before each draw.
    for (GLuint i = 0; i < 9; ++i) {
        glEnableVertexAttribArray(kInstanceAttribute + i);
        glVertexAttribDivisor(kInstanceAttribute + i, 1);
    }
}

/// Points the instance attributes of the bound vertex array at `first` in the bound buffer.
void pointInstanceAttributes(int first) {
    // An instanced draw starts at the first instance the pointers name, so the start of a run is
    // chosen by moving the pointers. The float offsets follow the layout instanceOf writes: 16 for
    // the model, 9 for the normal matrix from 16, the colour from 25 and the flag at 29. The
    // second column of the normal matrix, for example, starts at float 19.
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = static_cast<size_t>(first) * sizeof(Instance);
    auto point = [&](GLuint index, GLint size, size_t floatOffset) {
        glVertexAttribPointer(kInstanceAttribute + index, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + floatOffset * sizeof(float)));
    };
    for (GLuint column = 0; column < 4; ++column) point(column, 4, column * 4);
    for (GLuint column = 0; column < 3; ++column) point(4 + column, 3, 16 + column * 3);
    point(7, 4, 25);
    point(8, 1, 29);
}

// Packs an item into the flat floats the vertex attributes read. The offsets here and in
// pointInstanceAttributes have to change together.
Instance instanceOf(const glm::mat4& model, const glm::mat3& normalMatrix, const glm::vec4& color, bool unlit) {
    Instance in;
    std::copy_n(glm::value_ptr(model), 16, in.values);
    std::copy_n(glm::value_ptr(normalMatrix), 9, in.values + 16);
    std::copy_n(glm::value_ptr(color), 4, in.values + 25);
    in.values[29] = unlit ? 1.0f : 0.0f;
    return in;
}

} // namespace

glm::vec3 applyScreenEffect(glm::vec3 c, bool grayscale, glm::vec4 tint) {
    // Gray comes before the tint, so the tint keeps its colour. Pure red turns to 0.299 in each
    // channel, and a black tint with alpha 0.5 then halves that to about 0.15; a tint alpha of 0
    // changes nothing, and 1 replaces the colour.
    if (grayscale) c = glm::vec3(glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)));
    return glm::mix(c, glm::vec3(tint), tint.a);
}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::init(bool es, std::string* error) {
    es_ = es;
    // The table gets its full size once, with a slot for each variant, and is filled as variants
    // are first needed. current_ and the index sums in useProgram rely on the slots staying where
    // they are while drawing.
    programs_.assign(static_cast<size_t>(kMeshVariants), MeshProgram{});
    cameraSet_.assign(programs_.size(), 0);
    // The fullest variant is built now, so a broken shader shows at start.
    MeshVariant fullest;
    fullest.vertexLights = kMaxVertexLights;
    fullest.pixelLights = kMaxPixelLights;
    fullest.fog = fullest.screenEffect = true;
    if (program(fullest).program == 0) {
        std::string why;
        // program has logged the reason but does not return it, so the build is run again to get
        // the text for the caller.
        buildMeshProgram(fullest, es, &why);
        if (error != nullptr) *error = why;
        return false;
    }
    skyProgram_ = buildSkyProgram(es, error);
    if (skyProgram_ == 0) return false;
    auto skyLoc = [this](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    sky_ = SkyUniforms{skyLoc("u_forward"), skyLoc("u_right"), skyLoc("u_up"), skyLoc("u_top"),
                       skyLoc("u_bottom"), skyLoc("u_grayscale"), skyLoc("u_tint")};
    // The sky's three vertices have no attributes, but a core profile still wants a vertex array
    // bound to draw.
    glGenVertexArrays(1, &skyVao_);

    const MeshShape shapes[5] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                                 MeshShape::Plane};
    for (MeshShape shape : shapes) {
        const int s = static_cast<int>(shape);
        // The finest shape also stays in main memory: baking transforms its vertices on the CPU.
        unitMeshes_[s] = buildMesh(shape);
        for (int lod = 0; lod < kMeshDetails; ++lod) {
            // Each detail gets its own buffers, with position and normal interleaved as six floats
            // a vertex.
            const MeshData data = lod == 0 ? unitMeshes_[s] : buildMesh(shape, static_cast<MeshDetail>(lod));
            std::vector<float> interleaved;
            interleaved.reserve(data.positions.size() * 6);
            for (size_t v = 0; v < data.positions.size(); ++v) {
                interleaved.insert(interleaved.end(), {data.positions[v].x, data.positions[v].y, data.positions[v].z,
                                                       data.normals[v].x, data.normals[v].y, data.normals[v].z});
            }
            GpuMesh& m = meshes_[s][lod];
            uploadMesh(m.vao, m.vbo, m.ibo, interleaved.data(), interleaved.size() * sizeof(float), data.indices.data(),
                       data.indices.size() * sizeof(std::uint16_t));
            attribute(0, 3, 6 * sizeof(float), 0);
            attribute(1, 3, 6 * sizeof(float), 3 * sizeof(float));
            enableInstanceAttributes();
            m.indexCount = static_cast<GLsizei>(data.indices.size());
            m.halfExtents = data.halfExtents;
        }
    }
    glBindVertexArray(0);
    return true;
}

// Drops the merged geometry and the lists that describe it, but leaves bakedParts_, from which
// bake can put most of the next batches together again. It empties baked_ too, so a caller that
// still needs the members has to copy them first.
void SceneRenderer::freeBatches() {
    for (Batch& b : batches_) {
        glDeleteVertexArrays(1, &b.vao);
        glDeleteBuffers(1, &b.vbo);
        glDeleteBuffers(1, &b.ibo);
    }
    batches_.clear();
    bakedOccluders_.clear();
    baked_.clear();
    bakedLights_.clear();
}

// The GL context must be current. The handles and caches are reset along with the objects, so a
// later init starts from nothing.
void SceneRenderer::release() {
    for (auto& shape : meshes_) {
        for (GpuMesh& m : shape) {
            if (m.vao != 0) glDeleteVertexArrays(1, &m.vao);
            if (m.vbo != 0) glDeleteBuffers(1, &m.vbo);
            if (m.ibo != 0) glDeleteBuffers(1, &m.ibo);
            m = GpuMesh{};
        }
    }
    freeBatches();
    bakedParts_.clear();
    targets_.release();
    for (InstanceBuffer& b : instanceBuffers_) glDeleteBuffers(1, &b.buffer);
    instanceBuffers_.clear();
    tracks_.clear();
    trackedRenderers_.clear();
    lightTracks_.clear();
    if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
    for (const MeshProgram& p : programs_) {
        if (p.program != 0) glDeleteProgram(p.program);
    }
    programs_.clear();
    cameraSet_.clear();
    current_ = nullptr;
    if (skyProgram_ != 0) glDeleteProgram(skyProgram_);
    skyVao_ = skyProgram_ = 0;
}

// Builds a variant at its first use and then hands out the same slot. After a failed build the
// slot's program is still 0, so callers test for that before they draw.
const MeshProgram& SceneRenderer::program(const MeshVariant& variant) {
    MeshProgram& p = programs_[static_cast<size_t>(meshVariantIndex(variant))];
    if (p.program == 0) {
        std::string why;
        p = buildMeshProgram(variant, es_, &why);
        if (p.program == 0) Log::error("scene shader: " + why);
    }
    return p;
}

// Walks from the object itself up through its parents, because a mesh under a walking character
// moves with it even while it has no mover of its own. Anything that passes here is kept out of
// the bake, even if it happens to stand still.
bool SceneRenderer::movesWithSomething(const GameObject& object) const {
    for (const GameObject* o = &object; o != nullptr; o = o->parent()) {
        if (o->getComponent<NavAgent>() != nullptr || o->getComponent<CharacterController>() != nullptr ||
            o->getComponent<Animation>() != nullptr) {
            return true;
        }
    }
    return false;
}

// Sorts the active lights into those that can be baked and those that must be worked out each
// frame. A light counts as still after kSettleFrames unchanged frames, and not at all when
// something above it can move it; until then it goes with the moving ones, so a new light shows at
// once.
void SceneRenderer::gatherLights() {
    stillLights_.clear();
    movingLights_.clear();
    bakeSky_ = BakeSky{};
    bakeSky_.ambient = Engine::renderSettings.ambient;
    int directional = 0;
    for (auto& [light, track] : lightTracks_) track.seen = false;
    for (Light* l : Engine::findComponents<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        const glm::vec3 color = l->color * l->intensity;
        if (l->type == LightType::Directional) {
            // There is room for two directional lights, and the first two listed win; further ones
            // are passed over.
            if (directional >= 2) continue;
            bakeSky_.directionalDir[directional] = l->transform().forward();
            bakeSky_.directionalColor[directional] = color;
            ++directional;
            continue;
        }
        // Written as a negation so that a range that is not a number is turned away as well as
        // zero and below.
        if (!(l->range > 0)) continue;
        const BakeLight now{l->transform().position(), l->range, color};
        auto [it, added] = lightTracks_.try_emplace(l);
        LightTrack& t = it->second;
        if (added) t.movable = movesWithSomething(l->gameObject());
        // Any change sets the count back to zero, so a flickering light stays among the moving
        // ones.
        t.still = !added && sameLight(t.light, now) ? t.still + 1 : 0;
        t.light = now;
        t.seen = true;
        (t.still >= kSettleFrames && !t.movable ? stillLights_ : movingLights_).push_back(now);
    }
    // Tracks of lights not met this frame are dropped. A light that was switched off thus starts
    // its count again when it returns, and no entry outlives its light into a later frame.
    for (auto it = lightTracks_.begin(); it != lightTracks_.end();) {
        it = it->second.seen ? std::next(it) : lightTracks_.erase(it);
    }
    // One order for the same lights, however the engine lists them.
    std::sort(stillLights_.begin(), stillLights_.end(), [](const BakeLight& a, const BakeLight& b) {
        return std::tie(a.position.x, a.position.y, a.position.z) < std::tie(b.position.x, b.position.y, b.position.z);
    });
}

// Keeps tracks_ in step with the renderer list, index for index. If the list was A, B, C and is
// now A, C, D, the tracks of A and C move to places 0 and 1 and D starts with an empty one. The
// old pointers are compared but not followed, since their renderers may be gone.
void SceneRenderer::alignTracks(const std::vector<MeshRenderer*>& renderers) {
    if (std::equal(renderers.begin(), renderers.end(), trackedRenderers_.begin(), trackedRenderers_.end())) return;
    std::unordered_map<const MeshRenderer*, size_t> was;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].live) was.emplace(trackedRenderers_[i], i);
    }
    std::vector<Track> aligned(renderers.size());
    for (size_t i = 0; i < renderers.size(); ++i) {
        if (auto it = was.find(renderers[i]); it != was.end()) aligned[i] = std::move(tracks_[it->second]);
    }
    tracks_ = std::move(aligned);
    trackedRenderers_.assign(renderers.begin(), renderers.end());
}

// Derives what the culling, the baking and the instance data need from the model matrix, once per
// change instead of once per frame.
void SceneRenderer::makeItem(Item& item) const {
    const glm::mat3 linear(item.model);
    // The inverse transpose keeps normals at right angles to their surface under uneven scale,
    // where the model matrix itself would tilt them.
    item.normalMatrix = glm::inverseTranspose(linear);
    // A negative determinant means the scale mirrors the mesh and turns its winding round, which
    // drawRun makes up for.
    item.mirrored = glm::determinant(linear) < 0;
    item.center = glm::vec3(item.model[3]);
    for (int a = 0; a < 3; ++a) {
        const float length = glm::length(linear[a]);
        // An axis scaled to nothing has no direction left, and dividing by its length would give
        // values that are not numbers. The world axis stands in, with an extent of almost zero.
        item.axes[a] = length > 1e-8f ? linear[a] / length : glm::vec3(a == 0, a == 1, a == 2);
        item.extents[a] = meshes_[item.mesh][0].halfExtents[a] * length;
    }
    item.instance = instanceOf(item.model, item.normalMatrix, item.color, item.unlit);
}

// Rebuilds items_, the list of meshes to draw one by one, and brings the bake up to date. Zones
// and lights are read first, because updateBakes compares both with what the batches were made
// from.
void SceneRenderer::gatherScene() {
    RenderZones::current().refresh(Engine::activeSceneName());
    gatherLights();
    items_.clear();
    const Transform::Steady steady;  // nothing moves while the scene is read
    const std::vector<MeshRenderer*> renderers = Engine::findComponents<MeshRenderer>();
    alignTracks(renderers);
    for (size_t i = 0; i < renderers.size(); ++i) {
        MeshRenderer* r = renderers[i];
        Track& t = tracks_[i];
        if (!r->isActiveAndEnabled()) {
            // An empty track is not live, so a baked mesh that was switched off falls out of the
            // ready list and forces a new bake this same frame.
            t = Track{};
            continue;
        }
        const glm::mat4 model = r->transform().localToWorld();
        const glm::vec4 color = r->finalColor();
        const int mesh = static_cast<int>(r->mesh);
        Item& item = t.item;
        const bool same = t.live && item.model == model && item.color == color && item.unlit == r->unlit &&
                          item.mesh == mesh;
        // A value that compares equal but fails sameBits is taken over without restarting the
        // still count, so the mesh can stay in the bake.
        if (!same || !sameBits(item.model, model) || !sameBits(item.color, color)) {
            item = Item{};
            item.model = model;
            item.color = color;
            item.unlit = r->unlit;
            item.mesh = mesh;
            makeItem(item);
        }
        // These are set each frame because a kept item skips the rebuild above. The distance
        // belongs to a camera and is filled in by planCamera.
        item.renderer = r;
        item.layer = r->gameObject().layer;
        item.viewDistance = 0;
        t.still = same ? t.still + 1 : 0;
        // Whether anything above it moves is asked once, as it settles.
        if (t.still == kSettleFrames) t.canBake = item.color.a >= kOpaqueAlpha && !movesWithSomething(r->gameObject());
        // Movement takes back the permission to bake at once, while gaining it takes the full
        // count again.
        if (t.still < kSettleFrames) t.canBake = false;
        t.live = true;
        // What the batches hold is not drawn again one by one.
        if (!t.inBake) items_.push_back(item);
    }
    // The loop above goes by the old bake and leaves out a baked mesh that has just moved. Its
    // permission is gone by now, so updateBakes takes it out of the batches, and this second pass
    // puts it back into the list in the same frame.
    if (updateBakes()) {
        // Other meshes are baked now: the ones left to draw one by one, in the same order.
        items_.clear();
        for (size_t i = 0; i < tracks_.size(); ++i) {
            Track& t = tracks_[i];
            t.inBake = t.live && std::binary_search(baked_.begin(), baked_.end(), trackedRenderers_[i]);
            if (t.live && !t.inBake) items_.push_back(t.item);
        }
    }
}

// Decides whether the batches still match the scene and makes new ones if not; true tells
// gatherScene that the members may have changed.
bool SceneRenderer::updateBakes() {
    ++framesSinceBake_;
    std::vector<const MeshRenderer*> ready;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (tracks_[i].live && tracks_[i].canBake && bakesBetter(tracks_[i].item)) ready.push_back(trackedRenderers_[i]);
    }
    // Ordered by address, which std::includes here and the binary searches on baked_ elsewhere
    // depend on.
    std::sort(ready.begin(), ready.end());
    // A baked mesh that changed or went, a still light that changed, other zones or another sky:
    // the bake is wrong now. Newly still meshes only join now and then.
    const bool lost = !std::includes(ready.begin(), ready.end(), baked_.begin(), baked_.end());
    const bool lightsChanged = !std::equal(stillLights_.begin(), stillLights_.end(), bakedLights_.begin(),
                                           bakedLights_.end(), sameLight);
    const bool zonesChanged = bakedZones_ != RenderZones::current().generation;
    const bool skyChanged = !sameSky(bakeSky_, bakedSky_);
    const bool joined = ready.size() > baked_.size() && framesSinceBake_ >= kRejoinFrames;
    if (!(lost || lightsChanged || zonesChanged || skyChanged || joined)) return false;
    // Nothing was baked and nothing would be, so a change of light or sky costs no empty bake.
    if (ready.empty() && baked_.empty()) return false;
    baked_ = std::move(ready);
    bake();
    return true;
}

// Says whether merging a settled mesh pays. Boxes and planes join without further question; a
// round shape joins when more still lights reach it than the vertex shader takes, since drawn on
// its own it would lose some of them.
bool SceneRenderer::bakesBetter(const Item& item) const {
    if (item.mesh == static_cast<int>(MeshShape::Box) || item.mesh == static_cast<int>(MeshShape::Plane)) return true;
    // Round shapes drawn one by one take the cut their size on the screen needs, not the finest;
    // and the same light, as long as no more still lights reach them than they take per vertex.
    if (item.unlit) return false;
    glm::vec3 half(0);
    // Half the size of the world-aligned box around the turned one: the extents along the mesh's
    // own axes, added up per world axis.
    for (int a = 0; a < 3; ++a) half += glm::abs(item.axes[a]) * item.extents[a];
    const glm::vec3 lo = item.center - half;
    const glm::vec3 hi = item.center + half;
    int reaching = 0;
    for (const BakeLight& l : stillLights_) {
        // Measured from the light to the nearest point of that box, so a light inside it has
        // distance 0 and counts. The search stops at the first light too many.
        if (glm::distance(l.position, glm::clamp(l.position, lo, hi)) < l.range && ++reaching > kMaxVertexLights) return true;
    }
    return false;
}

// Returns the lit geometry of one mesh, worked out again only when something that went into it
// differs. It reads bakedLights_ and bakedSky_, so bake has to set both before it calls this; the
// result is a reference into the cache.
const BakedMesh& SceneRenderer::bakedPart(const MeshRenderer* renderer, const Item& item, const BakeItem& b) {
    std::vector<BakeLight> near;
    const float reach = glm::length(item.extents);
    for (const BakeLight& l : bakedLights_) {
        // A generous test by spheres: with extents of (3, 0, 4) the reach is 5, so a light of
        // range 8 is taken when it is closer than 13 to the centre. Lights further off stay out of
        // the comparison below, so a change in them does not cost this part its cached geometry.
        if (glm::distance(l.position, item.center) < l.range + reach) near.push_back(l);
    }
    BakedPart& part = bakedParts_[renderer];
    const bool same = part.mesh == item.mesh && part.model == item.model && part.color == item.color &&
                      part.unlit == item.unlit && part.hiddenFaces == b.hiddenFaces &&
                      std::equal(near.begin(), near.end(), part.lights.begin(), part.lights.end(), sameLight);
    if (!same) {
        // The inputs are stored beside the geometry, as the next bake compares against them.
        // Hidden faces belong to them, because a neighbour that leaves can uncover a face of a
        // mesh that did not change itself.
        part = BakedPart{item.model, item.color, item.unlit, item.mesh, b.hiddenFaces, near, {}};
        bakeItem(b, unitMeshes_[item.mesh], bakedSky_, near, part.geometry);
    }
    return part.geometry;
}

void SceneRenderer::bake() {
    // A copy, because freeBatches empties baked_ before the members are needed again.
    const std::vector<const MeshRenderer*> members = baked_;
    // Most of a new bake is the old one: a part is baked again only if it or a light on it changed.
    if (!sameSky(bakeSky_, bakedSky_)) bakedParts_.clear();
    freeBatches();
    baked_ = members;
    // From here to the generation below, the state the bake is made from is written down;
    // updateBakes compares the live state with it in later frames.
    bakedLights_ = stillLights_;
    bakedSky_ = bakeSky_;
    bakedZones_ = RenderZones::current().generation;
    framesSinceBake_ = 0;
    ++stats_.bakes;
    const RenderZones& zones = RenderZones::current();
    // By zone, layer and square of the ground, so that what is behind the camera or hidden is left
    // out in parts.
    using BatchKey = std::tuple<int, int, int, int>;
    // The members are added up per key in main memory first, so each batch is uploaded once, in
    // its final size.
    std::map<BatchKey, BakedMesh> meshes;
    std::map<BatchKey, std::pair<glm::vec3, glm::vec3>> bounds;
    std::vector<size_t> tracks;
    std::vector<BakeItem> items;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        if (!tracks_[i].live || !std::binary_search(baked_.begin(), baked_.end(), trackedRenderers_[i])) continue;
        const Item& item = tracks_[i].item;
        BakeItem b;
        b.model = item.model;
        b.color = item.color;
        b.unlit = item.unlit;
        b.shape = static_cast<MeshShape>(item.mesh);
        tracks.push_back(i);
        items.push_back(b);
    }
    // Which faces are covered depends on the neighbours, so the members are all collected before
    // the first one is lit.
    const std::vector<std::uint32_t> hidden = hiddenFaces(items, unitMeshes_);
    for (size_t m = 0; m < tracks.size(); ++m) {
        const Item& item = tracks_[tracks[m]].item;
        // The floor matters left of zero: x = -2 gives -0.4 and so square -1, where a plain cast
        // would give 0 and join the squares on both sides of the axis. A mesh belongs to the
        // square of its centre and may stick out of it.
        const BatchKey key(zones.zoneAt(item.center), item.layer,
                           static_cast<int>(std::floor(item.center.x / kBakeSquare)),
                           static_cast<int>(std::floor(item.center.z / kBakeSquare)));
        items[m].hiddenFaces = hidden[m];
        appendBaked(bakedPart(trackedRenderers_[tracks[m]], item, items[m]), meshes[key]);
        // Occluders stay one per mesh, since the box of a whole batch would also cover the gaps
        // between its meshes.
        bakedOccluders_.push_back(BakedOccluder{innerBox(items[m].shape, boxOf(item)), std::get<0>(key), std::get<1>(key)});
        glm::vec3 half(0);
        for (int a = 0; a < 3; ++a) half += glm::abs(item.axes[a]) * item.extents[a];
        // The first mesh sets the bounds and later ones widen them. They come from the meshes
        // themselves and not from the square, so culling does not cut off what reaches beyond it.
        auto [it, added] = bounds.try_emplace(key, item.center - half, item.center + half);
        it->second.first = glm::min(it->second.first, item.center - half);
        it->second.second = glm::max(it->second.second, item.center + half);
    }
    // Cached parts of meshes that left the bake go, which keeps the cache from growing and from
    // holding renderers that no longer exist.
    std::erase_if(bakedParts_, [this](const auto& part) {
        return !std::binary_search(baked_.begin(), baked_.end(), part.first);
    });
    for (const auto& [key, mesh] : meshes) {
        // A group whose faces are all hidden gets no batch and no GL objects.
        if (mesh.indices.empty()) continue;
        Batch batch;
        batch.zone = std::get<0>(key);
        batch.layer = std::get<1>(key);
        batch.min = bounds[key].first;
        batch.max = bounds[key].second;
        uploadMesh(batch.vao, batch.vbo, batch.ibo, mesh.vertices.data(), mesh.vertices.size() * sizeof(BakedVertex),
                   mesh.indices.data(), mesh.indices.size() * sizeof(std::uint32_t));
        // The attribute slots and sizes have to match both BakedVertex and what the baked shader
        // variants read.
        const auto stride = static_cast<GLsizei>(sizeof(BakedVertex));
        attribute(0, 3, stride, offsetof(BakedVertex, position));
        attribute(1, 3, stride, offsetof(BakedVertex, normal));
        attribute(2, 4, stride, offsetof(BakedVertex, albedo));
        attribute(3, 4, stride, offsetof(BakedVertex, light));
        batch.indexCount = static_cast<GLsizei>(mesh.indices.size());
        batch.vertexCount = static_cast<int>(mesh.vertices.size());
        batches_.push_back(batch);
    }
    glBindVertexArray(0);
}

void SceneRenderer::render(int width, int height) {
    prepare(width, height);
    submit();
}

// Does the reading and sorting for a frame without drawing it. Afterwards the textures of reserved
// pictures can be asked for, though their pixels are not written until submit.
void SceneRenderer::prepare(int width, int height) {
    // The number of bakes runs on from frame to frame; the other figures start again at zero.
    const int bakes = stats_.bakes;
    stats_ = Stats{};
    stats_.bakes = bakes;
    preparedWidth_ = width;
    preparedHeight_ = height;
    plansUsed_ = 0;
    targets_.beginFrame();
    const std::vector<Camera*> cameras = Camera::allCameras();
    // With no camera there are no plans, and submit just clears the screen to black.
    if (cameras.empty()) return;
    gatherScene();
    stats_.bakedBatches = static_cast<int>(batches_.size());
    stats_.bakedMeshes = static_cast<int>(baked_.size());
    for (const Batch& b : batches_) {
        stats_.bakedTriangles += b.indexCount / 3;
        stats_.bakedVertices += b.vertexCount;
    }
    // Pictures first: the screen's cameras may show them.
    ++targetFrame_;
    for (const Camera* c : cameras) {
        if (c->targetTexture.empty()) continue;
        // With targetEvery at 3 the picture is drawn at counts 3, 6, 9 and kept in between. When
        // there is nothing of the right size to keep, as at its first showing, it is drawn
        // regardless of the count.
        const bool skip = c->targetEvery > 1 && targetFrame_ % static_cast<unsigned>(c->targetEvery) != 0;
        if (skip && targets_.keep(c->targetTexture, c->targetSize)) continue;
        // Made now, so the widgets gathered before the drawing know the picture.
        if (!targets_.reserve(c->targetTexture, c->targetSize)) continue;
        planCamera(*c, c->targetSize.x, c->targetSize.y, true);
    }
    for (const Camera* c : cameras) {
        if (c->targetTexture.empty()) planCamera(*c, width, height, false);
    }
}

// Draws the plans in the order prepare made them, and binds the framebuffer it was called with
// again at the end.
void SceneRenderer::submit() {
    GLint screen = 0;  // the screen, or the smaller view's buffer
    // Asked from GL rather than taken as 0, because the caller may have bound a smaller view's
    // buffer to stand in for the screen.
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screen);
    glViewport(0, 0, preparedWidth_, preparedHeight_);
    // Clearing depth obeys the depth mask, so a mask left off would keep the old depths.
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Tracks whether the screen is bound, so that several cameras on it in a row cost no extra
    // binding.
    bool onScreen = true;
    for (size_t i = 0; i < plansUsed_; ++i) {
        CameraPlan& plan = plans_[i];
        if (plan.target) {
            if (!targets_.bind(plan.camera->targetTexture, plan.camera->targetSize)) continue;
            onScreen = false;
        } else if (!onScreen) {
            glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
            glViewport(0, 0, preparedWidth_, preparedHeight_);
            onScreen = true;
        }
        // The plan's index also picks its instance buffer, so it has to differ between the cameras
        // of a frame.
        drawPlan(plan, i);
    }
    if (!onScreen) {
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
        glViewport(0, 0, preparedWidth_, preparedHeight_);
    }
    glBindVertexArray(0);
    // Comes after the last draw, since a camera of the screen may still have used a picture; those
    // neither reserved nor kept this frame are freed here.
    targets_.endFrame();
    // The plans count as spent, but their storage stays for the next frame.
    plansUsed_ = 0;
}

void SceneRenderer::clearFor(const Camera& camera, float aspect) {
    const RenderSettings& rs = Engine::renderSettings;
    glDepthMask(GL_TRUE);
    glm::vec3 background(camera.backgroundColor);
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            if (rs.sky) {
                // The sky covers the whole target, so clearing the colour first would be wasted
                // work.
                glClear(GL_DEPTH_BUFFER_BIT);
                drawSky(camera, aspect);
                return;
            }
            // No sky: the fog's colour, so the view distance ends without a seam.
            if (rs.fog) background = rs.fogColor;
            break;
        case CameraClear::SolidColor: break;
        case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); return;
        case CameraClear::Nothing: return;
    }
    // A clear does not run through a shader, so the effect the meshes get there is worked out here
    // for the background.
    const glm::vec3 c = applyScreenEffect(background, camera.grayscale, camera.tint);
    // A stand's picture keeps the background's alpha, so the panel shows around the model.
    glClearColor(c.r, c.g, c.b, camera.targetTexture.empty() ? 1.0f : camera.backgroundColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::drawSky(const Camera& camera, float aspect) {
    const RenderSettings& rs = Engine::renderSettings;
    // Half the height of the view one unit ahead. At 60 degrees it is about 0.577, and with an
    // aspect of 16 to 9 the half width is about 1.026; right and up are scaled by these, so
    // forward plus shares of them gives the ray through a pixel.
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Transform& t = camera.transform();
    glUseProgram(skyProgram_);
    // The sky's program has replaced the mesh program, so the remembered one must not let
    // useProgram skip its switch.
    current_ = nullptr;
    glUniform3fv(sky_.forward, 1, glm::value_ptr(t.forward()));
    glUniform3fv(sky_.right, 1, glm::value_ptr(t.right() * (tanHalf * aspect)));
    glUniform3fv(sky_.up, 1, glm::value_ptr(t.up() * tanHalf));
    glUniform3fv(sky_.top, 1, glm::value_ptr(rs.skyTop));
    glUniform3fv(sky_.bottom, 1, glm::value_ptr(rs.skyBottom));
    glUniform1f(sky_.grayscale, camera.grayscale ? 1.0f : 0.0f);
    glUniform4fv(sky_.tint, 1, glm::value_ptr(camera.tint));
    glDisable(GL_DEPTH_TEST);
    // The sky leaves the depth buffer as cleared, so whatever is drawn next passes in front of it.
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

// Answers for the camera planned last. A negative zone, an empty list or a zone beyond its end
// counts as not hidden, so doubt leads to drawing.
bool SceneRenderer::zoneHidden(int zone) const {
    return zone >= 0 && !visibleZones_.empty() && static_cast<size_t>(zone) < visibleZones_.size() &&
           !visibleZones_[static_cast<size_t>(zone)];
}

bool SceneRenderer::layerShown(const Camera& camera, int layer) {
    // The range is tested first, because shifting a 32-bit mask by a negative amount or by 32 and
    // more is undefined. With a mask of binary 101, layers 0 and 2 show and layer 1 does not.
    return layer >= 0 && layer < 32 && ((camera.cullingMask >> layer) & 1u) != 0;
}

OrientedBox SceneRenderer::boxOf(const Item& item) {
    OrientedBox box;
    box.center = item.center;
    for (int a = 0; a < 3; ++a) box.axes[a] = item.axes[a];
    box.extents = item.extents;
    return box;
}

// Thins the lists planCamera has filled, and leaves occlusion_ set up for this camera so that the
// batches can be tested against it afterwards.
void SceneRenderer::cullOccluded(const Camera& camera, const glm::mat4& viewProjection, int width, int height) {
    occlusion_.begin(viewProjection, width, height);
    for (const BakedOccluder& o : bakedOccluders_) {
        if (layerShown(camera, o.layer) && !zoneHidden(o.zone)) occlusion_.addOccluder(o.inner);
    }
    // Transparent items are tested but do not hide anything, as what lies behind them shows
    // through. An occluder goes in as the box innerBox gives for its shape, while the test takes
    // the whole box: a sphere, say, does not cover the corners of its box.
    for (const Item* item : opaque_) occlusion_.addOccluder(innerBox(static_cast<MeshShape>(item->mesh), boxOf(*item)));
    if (occlusion_.coveredCells() == 0) return;
    auto hidden = [this](const Item* item) { return occlusion_.hidden(boxOf(*item)); };
    const size_t before = opaque_.size() + transparent_.size();
    std::erase_if(opaque_, hidden);
    std::erase_if(transparent_, hidden);
    stats_.occluded += static_cast<int>(before - opaque_.size() - transparent_.size());
}

float SceneRenderer::distanceToBox(const Item& item, glm::vec3 point) {
    const glm::vec3 d = point - item.center;
    glm::vec3 closest = item.center;
    for (int a = 0; a < 3; ++a) closest += item.axes[a] * std::clamp(glm::dot(d, item.axes[a]), -item.extents[a], item.extents[a]);
    return glm::length(point - closest);
}

// The same test as aabbVisible, but along the item's own axes: a long wall standing at an angle is
// judged by its real box and not by the much larger upright one around it.
bool SceneRenderer::boxVisible(const glm::vec4 planes[6], const Item& item) {
    for (int i = 0; i < 6; ++i) {
        const glm::vec3 n(planes[i]);
        const float reach = std::fabs(glm::dot(n, item.axes[0])) * item.extents[0] +
                            std::fabs(glm::dot(n, item.axes[1])) * item.extents[1] +
                            std::fabs(glm::dot(n, item.axes[2])) * item.extents[2];
        if (glm::dot(n, item.center) + planes[i].w < -reach) return false;
    }
    return true;
}

// Writes the list positions of at most `most` lights into `chosen`, which must have room for them,
// and returns how many there are.
int SceneRenderer::nearestLights(const std::vector<BakeLight>& lights, const glm::vec3& lo, const glm::vec3& hi,
                                 int most, std::uint16_t* chosen) {
    // The lights that reach the box, strongest (nearest for its range) first.
    struct Candidate {
        float score;
        int index;
    };
    // A fixed array avoids an allocation per mesh; once 64 lights that reach the box are found,
    // the rest of the list is not looked at.
    Candidate found[64];
    int count = 0;
    for (size_t i = 0; i < lights.size() && count < 64; ++i) {
        const BakeLight& l = lights[i];
        const float d = glm::length(l.position - glm::clamp(l.position, lo, hi));
        if (d >= l.range) continue;
        // Distance as a share of the range, so 0 stands for a light inside the box. A light 5 away
        // with range 10 scores 0.5 and goes before one 3 away with range 4, which scores 0.75.
        found[count++] = Candidate{d / l.range, static_cast<int>(i)};
    }
    if (count > most) {
        std::partial_sort(found, found + most, found + count,
                          [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        count = most;
    }
    for (int i = 0; i < count; ++i) chosen[i] = static_cast<std::uint16_t>(found[i].index);
    // In list order, so meshes lit by the same lights share a draw.
    std::sort(chosen, chosen + count);
    return count;
}

void SceneRenderer::setLightUniforms(const std::vector<BakeLight>& lights, const std::uint16_t* chosen, int count,
                                     GLint posRangeLocation, GLint colorLocation) {
    if (count == 0) return;
    glm::vec4 posRange[std::max(kMaxVertexLights, kMaxPixelLights)];
    glm::vec3 color[std::max(kMaxVertexLights, kMaxPixelLights)];
    for (int i = 0; i < count; ++i) {
        const BakeLight& l = lights[chosen[i]];
        // The last component is one over the squared range: for a range of 5 it is 0.04, and the
        // squared distance times it reaches 1 just where the light ends.
        posRange[i] = glm::vec4(l.position, 1.0f / (l.range * l.range));
        color[i] = l.color;
    }
    glUniform4fv(posRangeLocation, count, glm::value_ptr(posRange[0]));
    glUniform3fv(colorLocation, count, glm::value_ptr(color[0]));
}

MeshVariant SceneRenderer::variantFor(bool baked, int vertexLights, int pixelLights, bool fogPerPixel) const {
    MeshVariant v;
    v.baked = baked;
    v.vertexLights = vertexLights;
    v.pixelLights = pixelLights;
    v.fog = Engine::renderSettings.fog;
    v.fogPerPixel = fogPerPixel;
    // Reads the current camera, so drawPlan has to set camera_ before it draws anything.
    v.screenEffect = camera_ != nullptr && (camera_->grayscale || camera_->tint.a > 0);
    return v;
}

// Switches programs only when needed and gives each one the camera's values at its first use in a
// plan. Uniforms stay with their program, so coming back to it later in the same plan needs no
// second upload.
void SceneRenderer::useProgram(const MeshProgram& p) {
    if (&p == current_) return;
    glUseProgram(p.program);
    current_ = &p;
    // Found from the address, so `p` has to be an element of programs_ and not a copy.
    const size_t index = static_cast<size_t>(&p - programs_.data());
    if (!cameraSet_[index]) {
        setCameraUniforms(p, *camera_, viewProjection_);
        cameraSet_[index] = 1;
    }
}
void SceneRenderer::setCameraUniforms(const MeshProgram& p, const Camera& camera, const glm::mat4& viewProjection) {
    const RenderSettings& rs = Engine::renderSettings;
    const MeshUniforms& u = p.u;
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Baked vertices carry the sky and still light already, so those variants are not sent it
    // again.
    if (!p.variant.baked) {
        glUniform3fv(u.ambient, 1, glm::value_ptr(bakeSky_.ambient));
        glUniform3fv(u.directionalDir, 2, glm::value_ptr(bakeSky_.directionalDir[0]));
        glUniform3fv(u.directionalColor, 2, glm::value_ptr(bakeSky_.directionalColor[0]));
    }
    glUniform3fv(u.eye, 1, glm::value_ptr(camera.transform().position()));
    // Fog ends at the camera's view distance at the latest.
    const float fogEnd = std::min(rs.fogEnd, camera.farClipPlane);
    // Kept from passing the end: with fog from 20 to 80 and a view distance of 60 the range
    // becomes 20 to 60.
    const float fogStart = std::min(rs.fogStart, fogEnd);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(rs.fogColor));
    glUniform2f(u.fogRange, fogStart, fogEnd);
    glUniform1f(u.grayscale, camera.grayscale ? 1.0f : 0.0f);
    glUniform4fv(u.tint, 1, glm::value_ptr(camera.tint));
}

// Works out all that must agree for two meshes to share a draw: winding, lights, the kind of fog,
// shape and detail. An unlit mesh keeps an empty light choice, so lights nearby do not split it
// from others like it.
DrawKey SceneRenderer::keyFor(const Item& item, float pixelsPerUnit) const {
    DrawKey key;
    key.mirrored = item.mirrored;
    if (!item.unlit) {
        // The item's own box, as an axis-aligned one in the world, for choosing its lights.
        glm::vec3 half(0);
        for (int a = 0; a < 3; ++a) half += glm::abs(item.axes[a]) * item.extents[a];
        key.lights.vertexCount = nearestLights(stillLights_, item.center - half, item.center + half, kMaxVertexLights,
                                               key.lights.vertex.data());
        key.lights.pixelCount = nearestLights(movingLights_, item.center - half, item.center + half, kMaxPixelLights,
                                              key.lights.pixel.data());
    }
    const RenderSettings& rs = Engine::renderSettings;
    if (rs.fog) {
        // Fog worked out at the corners of a face of half size e seen d away strays from the true
        // one by about e * e / 2d: small meshes take it per vertex, big ones (walls not yet baked)
        // per pixel.
        const float e = std::max({item.extents.x, item.extents.y, item.extents.z});
        // With fog 60 deep the limit is 0.24. A mesh of half size 2 seen from 50 away strays 4 /
        // 100 = 0.04 and takes fog per vertex; a wall of half size 20 at 30 strays 400 / 60, about
        // 6.7, and takes it per pixel. The distance counts as at least e, which keeps the division
        // sound close up.
        const float stray = e * e / (2 * std::max(item.viewDistance, e));
        key.fogPerPixel = stray > kVertexFogStray * std::max(rs.fogEnd - rs.fogStart, 1e-3f);
    }
    MeshDetail detail = MeshDetail::Fine;
    const bool round = item.mesh != static_cast<int>(MeshShape::Box) && item.mesh != static_cast<int>(MeshShape::Plane);
    if (round) {
        // How far the cut strays from the curve goes with the width across the round: for
        // capsules and cylinders that is not their length (along their own Y).
        const glm::vec3& e = item.extents;
        const float across = item.mesh == static_cast<int>(MeshShape::Sphere) ? std::max({e.x, e.y, e.z}) : std::max(e.x, e.z);
        // At 1080 lines and 60 degrees a unit spans about 935 pixels one unit away, so a sphere of
        // half size 0.5 at distance 10 is about 94 pixels wide.
        const float pixels = 2 * across * pixelsPerUnit / std::max(item.viewDistance, 1e-3f);
        // Worked out once, at the first round mesh, because the limits depend on constants alone.
        static const float widest[kMeshDetails] = {
            widestAcross(MeshDetail::Fine, kOutlineStrayPixels), widestAcross(MeshDetail::Medium, kOutlineStrayPixels),
            widestAcross(MeshDetail::Coarse, kOutlineStrayPixels), widestAcross(MeshDetail::Tiny, kOutlineStrayPixels),
            widestAcross(MeshDetail::Least, kOutlineStrayPixels)};
        // Tried from the coarsest up, and the first cut whose limit holds the width is taken; when
        // none does, the finest stays.
        for (int d = kMeshDetails - 1; d > 0; --d) {
            if (pixels <= widest[d]) {
                detail = static_cast<MeshDetail>(d);
                break;
            }
        }
    }
    // Shape and detail in one number, which drawRun takes apart again: with five details, shape 2
    // at detail 3 is 13, and 13 / 5 = 2 with 3 left over.
    key.mesh = item.mesh * kMeshDetails + static_cast<int>(detail);
    return key;
}

void SceneRenderer::collectRuns(InstanceRuns& runs, int targetHeight, float fieldOfView) {
    // Pixels a unit spans one unit away, vertically in the buffer drawn into.
    const float pixelsPerUnit =
        static_cast<float>(targetHeight) * 0.5f / std::tan(glm::radians(std::clamp(fieldOfView, 1.0f, 179.0f)) * 0.5f);
    runs.clear();
    // The distance goes along because the opaque ones have yet to be put in order while they are
    // grouped.
    for (const Item* item : opaque_) runs.addOpaque(keyFor(*item, pixelsPerUnit), item->instance, item->viewDistance);
    // Has to come between the two loops: drawPlan expects the opaque runs in front of the blended
    // ones. The blended items are added in the far to near order planCamera gave them.
    runs.finishOpaque();
    for (const Item* item : transparent_) runs.addBlended(keyFor(*item, pixelsPerUnit), item->instance);
    stats_.meshesDrawn += static_cast<int>(runs.instances().size());
}

// Each plan of a frame writes to a buffer of its own, so filling one does not touch data that the
// draws of an earlier camera may still be reading.
void SceneRenderer::uploadInstances(const InstanceRuns& runs, size_t cameraIndex) {
    if (instanceBuffers_.size() <= cameraIndex) instanceBuffers_.resize(cameraIndex + 1);
    InstanceBuffer& b = instanceBuffers_[cameraIndex];
    if (b.buffer == 0) glGenBuffers(1, &b.buffer);
    instanceBuffer_ = b.buffer;
    glBindBuffer(GL_ARRAY_BUFFER, b.buffer);
    const size_t bytes = runs.instances().size() * sizeof(Instance);
    if (bytes == 0) return;
    // Kept from frame to frame; it only grows, with room to spare.
    if (bytes > b.capacity) {
        // 100 instances get room for 200, and the smallest buffer holds 64, so a scene that grows
        // slowly does not ask for new storage each frame.
        b.capacity = std::max(bytes * 2, size_t{64} * sizeof(Instance));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(b.capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    sendInPieces(GL_ARRAY_BUFFER, runs.instances().data(), bytes);
}

// Draws one group of instances that share a key, in one or more parts. The key's light positions
// point into the still and moving lists of this frame, so those lists must not change between
// prepare and submit.
void SceneRenderer::drawRun(const InstanceRuns::Run& run, bool viewMirrored, SendBudget& budget) {
    const LightPick& lights = run.key.lights;
    const MeshProgram& p = program(variantFor(false, lights.vertexCount, lights.pixelCount, run.key.fogPerPixel));
    if (p.program == 0) return;
    useProgram(p);
    setLightUniforms(stillLights_, lights.vertex.data(), lights.vertexCount, p.u.vertexPosRange, p.u.vertexColor);
    setLightUniforms(movingLights_, lights.pixel.data(), lights.pixelCount, p.u.pixelPosRange, p.u.pixelColor);
    // Meshes wind counter-clockwise in a right-handed sense; a mirroring view or scale flips that.
    glFrontFace(run.key.mirrored != viewMirrored ? GL_CW : GL_CCW);
    const GpuMesh& m = meshes_[run.key.mesh / kMeshDetails][run.key.mesh % kMeshDetails];
    glBindVertexArray(m.vao);
    // Attribute pointers take the buffer bound at the time they are set, and another draw or
    // upload may have bound a different one.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const int perInstance = m.indexCount / 3;
    // With 200 triangles an instance and room for 1000, a run of 12 starts with a part of 5. At
    // least one instance goes each time, so the loop ends even when there is no room for a whole
    // one.
    for (int first = run.first, left = run.count; left > 0;) {
        // A long run is cut where the part sent so far is big enough to hand over.
        const int count = std::clamp(budget.room() / std::max(perInstance, 1), 1, left);
        // Set for each part, as the draw itself cannot be told to begin at a later instance.
        pointInstanceAttributes(first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
        ++stats_.drawCalls;
        stats_.triangles += perInstance * count;
        budget.sent(perInstance * count);
        first += count;
        left -= count;
    }
}

// Draws one merged square. The still light is in its vertices, so just the moving lights are
// chosen, for the batch's whole box.
void SceneRenderer::drawBatch(const Batch& batch, bool viewMirrored, SendBudget& budget) {
    std::uint16_t chosen[kMaxPixelLights];
    const int count = nearestLights(movingLights_, batch.min, batch.max, kMaxPixelLights, chosen);
    const MeshProgram& p = program(variantFor(true, 0, count, true));
    if (p.program == 0) return;
    useProgram(p);
    setLightUniforms(movingLights_, chosen, count, p.u.pixelPosRange, p.u.pixelColor);
    // Unlike in drawRun no mesh can ask for its own winding: a batch is one draw, so its triangles
    // all have to wind the same way.
    glFrontFace(viewMirrored ? GL_CW : GL_CCW);
    glBindVertexArray(batch.vao);
    // 32-bit indices, since many meshes joined can pass the 65536 vertices that the 16-bit ones of
    // the single shapes can reach.
    glDrawElements(GL_TRIANGLES, batch.indexCount, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += batch.indexCount / 3;
    budget.sent(batch.indexCount / 3);
}

// Works out what one camera sees and stores it in the next plan. The member lists it fills on the
// way are shared by all cameras, so whatever submit needs has to end up in the plan.
void SceneRenderer::planCamera(const Camera& camera, int width, int height, bool target) {
    // Growing may move the plans, so the reference is taken after it.
    if (plans_.size() <= plansUsed_) plans_.resize(plansUsed_ + 1);
    CameraPlan& plan = plans_[plansUsed_++];
    plan.camera = &camera;
    plan.target = target;
    plan.aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    plan.view = camera.viewMatrix();
    plan.viewProjection = camera.projectionMatrix(plan.aspect) * plan.view;

    glm::vec4 planes[6];
    frustumPlanes(plan.viewProjection, planes);
    const glm::vec3 eye = camera.transform().position();
    const RenderZones& zones = RenderZones::current();
    visibleZones_ = visibleZones(zones, eye, plan.viewProjection);
    opaque_.clear();
    transparent_.clear();
    for (Item& item : items_) {
        if (!layerShown(camera, item.layer) || item.color.a <= 0 || !boxVisible(planes, item) ||
            zoneHidden(zones.zoneAt(item.center))) {
            ++stats_.culled;
            continue;
        }
        // Overwritten for each camera in turn; the sorting and collectRuns below use it up before
        // the next camera is planned.
        item.viewDistance = glm::length(item.center - eye);
        (item.color.a >= kOpaqueAlpha ? opaque_ : transparent_).push_back(&item);
    }
    // Comes after the view test, so that meshes out of view are not spent on as occluders, and
    // before the batches, which are tested against its result.
    cullOccluded(camera, plan.viewProjection, width, height);
    plan.batches.clear();
    for (Batch& b : batches_) {
        if (!layerShown(camera, b.layer) || zoneHidden(b.zone) || !aabbVisible(planes, b.min, b.max) ||
            occlusion_.hidden(boxAround(b.min, b.max))) {
            ++stats_.culled;
            continue;
        }
        // Measured to the nearest point of the box and 0 when the eye is inside it, so the batch
        // the camera stands in comes first.
        b.viewDistance = glm::length(glm::clamp(eye, b.min, b.max) - eye);
        // Points into batches_, which stays as it is until the next bake; that happens in
        // gatherScene, before any camera is planned.
        plan.batches.push_back(&b);
    }
    // Blended ones go far to near; the opaque ones are put near to far as they are grouped, and
    // so are the batches, so the depth test skips hidden fragments.
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item* a, const Item* b) { return a->viewDistance > b->viewDistance; });
    std::sort(plan.batches.begin(), plan.batches.end(),
              [](const Batch* a, const Batch* b) { return a->viewDistance < b->viewDistance; });
    collectRuns(plan.runs, height, camera.fieldOfView);
}

// Sends one plan to the bound framebuffer, whose viewport must already be set. The sky or the
// clear comes first, then the opaque runs, the batches and last the blended runs.
void SceneRenderer::drawPlan(const CameraPlan& plan, size_t planIndex) {
    const Camera& camera = *plan.camera;
    clearFor(camera, plan.aspect);
    uploadInstances(plan.runs, planIndex);

    camera_ = &camera;
    viewProjection_ = plan.viewProjection;
    // The programs still hold the last camera's values. The remembered program is forgotten as
    // well, because useProgram returns early when it meets the same one and would then draw with
    // the old camera.
    std::fill(cameraSet_.begin(), cameraSet_.end(), 0);
    current_ = nullptr;

    const bool viewMirrored = glm::determinant(glm::mat3(plan.view)) < 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    const std::vector<InstanceRuns::Run>& runs = plan.runs.runs();
    // Opaque runs come first in the list, so this one position divides it; without blended runs it
    // is the end, and the blend state is left alone.
    auto firstBlended = std::find_if(runs.begin(), runs.end(), [](const InstanceRuns::Run& r) { return r.blended; });
    // Moving things first: they stand in front of the walls far more often than behind them.
    SendBudget budget(trianglesPerPart_);
    for (auto r = runs.begin(); r != firstBlended; ++r) drawRun(*r, viewMirrored, budget);
    for (const Batch* b : plan.batches) drawBatch(*b, viewMirrored, budget);
    if (firstBlended != runs.end()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Blended meshes still test depth against the opaque scene but do not write it, so one of
        // them does not cut out another that is drawn later.
        glDepthMask(GL_FALSE);
        for (auto r = firstBlended; r != runs.end(); ++r) drawRun(*r, viewMirrored, budget);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Culling and winding go back to GL's defaults, so what is drawn after the scene does not lose
    // triangles to them.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

} // namespace platform::sdl
