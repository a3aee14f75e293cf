#include "platform/sdl/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/sdl/Meshes.h"

namespace platform::sdl {
namespace {

const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
uniform mat4 u_model;
uniform mat3 u_normalMatrix;
uniform mat4 u_viewProjection;
out vec3 v_world;
out vec3 v_normal;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = u_normalMatrix * a_normal;
    gl_Position = u_viewProjection * world;
}
)";

// Shared by the mesh and sky shaders: black-and-white, then the tint mixed in by its alpha.
const char* kScreenEffect = R"(
uniform float u_grayscale;
uniform vec4 u_tint;
vec3 screenEffect(vec3 c) {
    if (u_grayscale > 0.5) c = vec3(dot(c, vec3(0.299, 0.587, 0.114)));
    return mix(c, u_tint.rgb, u_tint.a);
}
)";

const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
layout(location = 0) out vec4 o_color;
uniform vec4 u_color;
uniform float u_unlit;
uniform vec3 u_ambient;
uniform vec3 u_directionalDir[2];
uniform vec3 u_directionalColor[2];  // black in the slots no light uses
#if POINT_LIGHTS > 0
uniform vec4 u_pointPosRange[POINT_LIGHTS];  // position, and 1 / range squared
uniform vec3 u_pointColor[POINT_LIGHTS];
#endif
uniform vec3 u_eye;
uniform float u_fogOn;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
void main() {
    vec3 c = u_color.rgb;
    if (u_unlit < 0.5) {
        vec3 n = normalize(v_normal);
        vec3 light = u_ambient;
        light += u_directionalColor[0] * max(dot(n, -u_directionalDir[0]), 0.0);
        light += u_directionalColor[1] * max(dot(n, -u_directionalDir[1]), 0.0);
#if POINT_LIGHTS > 0
        for (int i = 0; i < POINT_LIGHTS; ++i) {
            vec3 d = u_pointPosRange[i].xyz - v_world;
            float dist2 = max(dot(d, d), 1e-6);
            // Falls off smoothly to nothing at the light's range.
            float f = clamp(1.0 - dist2 * u_pointPosRange[i].w, 0.0, 1.0);
            light += u_pointColor[i] * (f * f * max(dot(n, d), 0.0) * inversesqrt(dist2));
        }
#endif
        c *= light;
    }
    if (u_fogOn > 0.5) {
        float dist = length(v_world - u_eye);
        float k = clamp((u_fogRange.y - dist) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
        c = mix(u_fogColor, c, k);
    }
    o_color = vec4(screenEffect(c), u_color.a);
}
)";

// A triangle that covers the screen; the fragment knows its view direction.
const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    v_ndc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kSkyFragment = R"(
in vec2 v_ndc;
layout(location = 0) out vec4 o_color;
uniform vec3 u_forward;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_top;
uniform vec3 u_bottom;
void main() {
    vec3 dir = normalize(u_forward + v_ndc.x * u_right + v_ndc.y * u_up);
    float t = sqrt(clamp(dir.y, 0.0, 1.0));
    o_color = vec4(screenEffect(mix(u_bottom, u_top, t)), 1.0);
}
)";

constexpr float kOpaqueAlpha = 0.999f;  // at or above: drawn with the opaque pass

/// Planes of the view volume (inward normals in xyz, offset in w), from a view-projection matrix.
void frustumPlanes(const glm::mat4& m, glm::vec4 planes[6]) {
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
    for (int i = 0; i < 6; ++i) planes[i] /= glm::length(glm::vec3(planes[i]));
}

} // namespace

glm::vec3 applyScreenEffect(glm::vec3 c, bool grayscale, glm::vec4 tint) {
    if (grayscale) c = glm::vec3(glm::dot(c, glm::vec3(0.299f, 0.587f, 0.114f)));
    return glm::mix(c, glm::vec3(tint), tint.a);
}

SceneRenderer::~SceneRenderer() = default;

bool SceneRenderer::init(bool es, std::string* error) {
    for (int lights : kLightVariants) {
        const std::string define = "#define POINT_LIGHTS " + std::to_string(lights) + "\n";
        Variant v;
        v.lights = lights;
        v.program = buildProgram(kMeshVertex, define + kScreenEffect + kMeshFragment, es, error);
        if (v.program == 0) return false;
        auto loc = [&v](const char* name) { return glGetUniformLocation(v.program, name); };
        v.u = Uniforms{loc("u_model"), loc("u_normalMatrix"), loc("u_viewProjection"), loc("u_color"),
                       loc("u_unlit"), loc("u_ambient"), loc("u_directionalDir"), loc("u_directionalColor"),
                       loc("u_pointPosRange"), loc("u_pointColor"), loc("u_eye"), loc("u_fogOn"), loc("u_fogColor"),
                       loc("u_fogRange"), loc("u_grayscale"), loc("u_tint")};
        variants_.push_back(v);
    }
    skyProgram_ = buildProgram(kSkyVertex, std::string(kScreenEffect) + kSkyFragment, es, error);
    if (skyProgram_ == 0) return false;
    auto skyLoc = [this](const char* name) { return glGetUniformLocation(skyProgram_, name); };
    sky_ = SkyUniforms{skyLoc("u_forward"), skyLoc("u_right"), skyLoc("u_up"), skyLoc("u_top"),
                       skyLoc("u_bottom"), skyLoc("u_grayscale"), skyLoc("u_tint")};
    glGenVertexArrays(1, &skyVao_);

    const MeshShape shapes[5] = {MeshShape::Box, MeshShape::Sphere, MeshShape::Capsule, MeshShape::Cylinder,
                                 MeshShape::Plane};
    for (int i = 0; i < 5; ++i) {
        const MeshData data = buildMesh(shapes[i]);
        std::vector<float> interleaved;
        interleaved.reserve(data.positions.size() * 6);
        for (size_t v = 0; v < data.positions.size(); ++v) {
            interleaved.insert(interleaved.end(), {data.positions[v].x, data.positions[v].y, data.positions[v].z,
                                                   data.normals[v].x, data.normals[v].y, data.normals[v].z});
        }
        GpuMesh& m = meshes_[static_cast<int>(shapes[i])];
        glGenVertexArrays(1, &m.vao);
        glGenBuffers(1, &m.vbo);
        glGenBuffers(1, &m.ibo);
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                     interleaved.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                              reinterpret_cast<const void*>(3 * sizeof(float)));
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        m.halfExtents = data.halfExtents;
    }
    glBindVertexArray(0);
    return true;
}

void SceneRenderer::release() {
    for (GpuMesh& m : meshes_) {
        if (m.vao != 0) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo != 0) glDeleteBuffers(1, &m.vbo);
        if (m.ibo != 0) glDeleteBuffers(1, &m.ibo);
        m = GpuMesh{};
    }
    if (skyVao_ != 0) glDeleteVertexArrays(1, &skyVao_);
    for (const Variant& v : variants_) glDeleteProgram(v.program);
    variants_.clear();
    current_ = nullptr;
    if (skyProgram_ != 0) glDeleteProgram(skyProgram_);
    skyVao_ = skyProgram_ = 0;
}

void SceneRenderer::gatherScene() {
    items_.clear();
    for (MeshRenderer* r : Engine::findComponents<MeshRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        Item item;
        item.model = r->transform().localToWorld();
        const glm::mat3 linear(item.model);
        item.normalMatrix = glm::inverseTranspose(linear);
        item.mirrored = glm::determinant(linear) < 0;
        item.mesh = static_cast<int>(r->mesh);
        item.center = glm::vec3(item.model[3]);
        for (int a = 0; a < 3; ++a) {
            const float length = glm::length(linear[a]);
            item.axes[a] = length > 1e-8f ? linear[a] / length : glm::vec3(a == 0, a == 1, a == 2);
            item.extents[a] = meshes_[item.mesh].halfExtents[a] * length;
        }
        item.color = r->finalColor();
        item.unlit = r->unlit;
        item.layer = r->gameObject().layer;
        items_.push_back(item);
    }
    pointLights_.clear();
    directionalDirs_.clear();
    directionalColors_.clear();
    for (Light* l : Engine::findComponents<Light>()) {
        if (!l->isActiveAndEnabled() || l->intensity <= 0) continue;
        const glm::vec3 color = l->color * l->intensity;
        if (l->type == LightType::Directional) {
            if (static_cast<int>(directionalDirs_.size()) >= kMaxDirectionalLights) continue;
            directionalDirs_.push_back(l->transform().forward());
            directionalColors_.push_back(color);
        } else if (l->range > 0) {
            pointLights_.push_back(PointLight{l->transform().position(), l->range, color});
        }
    }
}

void SceneRenderer::render(int width, int height) {
    stats_ = Stats{};
    glViewport(0, 0, width, height);
    const std::vector<Camera*> cameras = Camera::allCameras();
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cameras.empty()) return;
    gatherScene();
    for (const Camera* c : cameras) drawCamera(*c, width, height);
    glBindVertexArray(0);
}

void SceneRenderer::clearFor(const Camera& camera, float aspect) {
    const RenderSettings& rs = Engine::renderSettings;
    glDepthMask(GL_TRUE);
    glm::vec3 background(camera.backgroundColor);
    switch (camera.clearFlags) {
        case CameraClear::Sky:
            if (rs.sky) {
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
    const glm::vec3 c = applyScreenEffect(background, camera.grayscale, camera.tint);
    glClearColor(c.r, c.g, c.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void SceneRenderer::drawSky(const Camera& camera, float aspect) {
    const RenderSettings& rs = Engine::renderSettings;
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const Transform& t = camera.transform();
    glUseProgram(skyProgram_);
    glUniform3fv(sky_.forward, 1, glm::value_ptr(t.forward()));
    glUniform3fv(sky_.right, 1, glm::value_ptr(t.right() * (tanHalf * aspect)));
    glUniform3fv(sky_.up, 1, glm::value_ptr(t.up() * tanHalf));
    glUniform3fv(sky_.top, 1, glm::value_ptr(rs.skyTop));
    glUniform3fv(sky_.bottom, 1, glm::value_ptr(rs.skyBottom));
    glUniform1f(sky_.grayscale, camera.grayscale ? 1.0f : 0.0f);
    glUniform4fv(sky_.tint, 1, glm::value_ptr(camera.tint));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

float SceneRenderer::distanceToBox(const Item& item, glm::vec3 point) {
    const glm::vec3 d = point - item.center;
    glm::vec3 closest = item.center;
    for (int a = 0; a < 3; ++a) closest += item.axes[a] * std::clamp(glm::dot(d, item.axes[a]), -item.extents[a], item.extents[a]);
    return glm::length(point - closest);
}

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

int SceneRenderer::selectLights(const Item& item, glm::vec4* posRange, glm::vec3* color) const {
    // The lights that reach the object, strongest (nearest for its range) first.
    struct Candidate {
        float score;
        int index;
    };
    Candidate found[64];
    int count = 0;
    for (size_t i = 0; i < pointLights_.size() && count < 64; ++i) {
        const PointLight& l = pointLights_[i];
        const float d = distanceToBox(item, l.position);
        if (d >= l.range) continue;
        found[count++] = Candidate{d / l.range, static_cast<int>(i)};
    }
    if (count > kMaxPointLights) {
        std::partial_sort(found, found + kMaxPointLights, found + count,
                          [](const Candidate& a, const Candidate& b) { return a.score < b.score; });
        count = kMaxPointLights;
    }
    for (int i = 0; i < count; ++i) {
        const PointLight& l = pointLights_[found[i].index];
        posRange[i] = glm::vec4(l.position, 1.0f / (l.range * l.range));
        color[i] = l.color;
    }
    return count;
}

void SceneRenderer::drawItem(const Item& item, bool viewMirrored) {
    glm::vec4 posRange[kMaxPointLights];
    glm::vec3 colors[kMaxPointLights];
    const int lights = item.unlit ? 0 : selectLights(item, posRange, colors);
    const Variant* v = &variants_.back();
    for (const Variant& candidate : variants_) {
        if (candidate.lights >= lights) {
            v = &candidate;
            break;
        }
    }
    if (v != current_) {
        glUseProgram(v->program);
        current_ = v;
    }
    const Uniforms& u = v->u;
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(item.normalMatrix));
    glUniform4fv(u.color, 1, glm::value_ptr(item.color));
    glUniform1f(u.unlit, item.unlit ? 1.0f : 0.0f);
    if (v->lights > 0) {
        for (int i = lights; i < v->lights; ++i) {  // the variant's spare slots add nothing
            posRange[i] = glm::vec4(0, 0, 0, 1);
            colors[i] = glm::vec3(0);
        }
        glUniform4fv(u.pointPosRange, v->lights, glm::value_ptr(posRange[0]));
        glUniform3fv(u.pointColor, v->lights, glm::value_ptr(colors[0]));
    }
    // Meshes wind counter-clockwise in a right-handed sense; a mirroring view or scale flips that.
    glFrontFace(item.mirrored != viewMirrored ? GL_CW : GL_CCW);
    const GpuMesh& m = meshes_[item.mesh];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
}

void SceneRenderer::setCameraUniforms(const Variant& v, const Camera& camera, const glm::mat4& viewProjection) {
    const RenderSettings& rs = Engine::renderSettings;
    const Uniforms& u = v.u;
    glUseProgram(v.program);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(u.ambient, 1, glm::value_ptr(rs.ambient));
    glm::vec3 dirs[kMaxDirectionalLights] = {glm::vec3(0, -1, 0), glm::vec3(0, -1, 0)};
    glm::vec3 colors[kMaxDirectionalLights] = {glm::vec3(0), glm::vec3(0)};
    for (size_t i = 0; i < directionalDirs_.size() && i < kMaxDirectionalLights; ++i) {
        dirs[i] = directionalDirs_[i];
        colors[i] = directionalColors_[i];
    }
    glUniform3fv(u.directionalDir, kMaxDirectionalLights, glm::value_ptr(dirs[0]));
    glUniform3fv(u.directionalColor, kMaxDirectionalLights, glm::value_ptr(colors[0]));
    glUniform3fv(u.eye, 1, glm::value_ptr(camera.transform().position()));
    // Fog ends at the camera's view distance at the latest.
    const float fogEnd = std::min(rs.fogEnd, camera.farClipPlane);
    const float fogStart = std::min(rs.fogStart, fogEnd);
    glUniform1f(u.fogOn, rs.fog ? 1.0f : 0.0f);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(rs.fogColor));
    glUniform2f(u.fogRange, fogStart, fogEnd);
    glUniform1f(u.grayscale, camera.grayscale ? 1.0f : 0.0f);
    glUniform4fv(u.tint, 1, glm::value_ptr(camera.tint));
}

void SceneRenderer::drawCamera(const Camera& camera, int width, int height) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(1, height));
    const glm::mat4 view = camera.viewMatrix();
    const glm::mat4 viewProjection = camera.projectionMatrix(aspect) * view;
    clearFor(camera, aspect);

    glm::vec4 planes[6];
    frustumPlanes(viewProjection, planes);
    const glm::vec3 eye = camera.transform().position();
    opaque_.clear();
    transparent_.clear();
    for (Item& item : items_) {
        const bool layerShown = item.layer >= 0 && item.layer < 32 && ((camera.cullingMask >> item.layer) & 1u) != 0;
        if (!layerShown || item.color.a <= 0 || !boxVisible(planes, item)) {
            ++stats_.culled;
            continue;
        }
        item.viewDistance = glm::length(item.center - eye);
        (item.color.a >= kOpaqueAlpha ? opaque_ : transparent_).push_back(&item);
    }
    // Near to far lets the depth test skip hidden fragments; blended ones go far to near.
    std::sort(opaque_.begin(), opaque_.end(), [](const Item* a, const Item* b) { return a->viewDistance < b->viewDistance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item* a, const Item* b) { return a->viewDistance > b->viewDistance; });

    for (const Variant& v : variants_) setCameraUniforms(v, camera, viewProjection);
    current_ = nullptr;

    const bool viewMirrored = glm::determinant(glm::mat3(view)) < 0;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (const Item* item : opaque_) drawItem(*item, viewMirrored);
    if (!transparent_.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const Item* item : transparent_) drawItem(*item, viewMirrored);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
}

} // namespace platform::sdl
