#include "platform/sdl/SceneShaders.h"

#include <algorithm>

namespace platform::sdl {
namespace {

// Every switch of the mesh shader is compiled in: a software rasteriser works out both sides of a
// branch for every pixel. The fragment starts from v_color, albedo times the light known per vertex;
// what is affine in the colour (fog at a vertex, grey and tint) is done per vertex where exact enough.
const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
#if BAKED
layout(location = 2) in vec4 a_albedo;
layout(location = 3) in vec4 a_light;  // the baked light (white for unlit glow), and 0 for unlit glow
#else
// One instance per mesh: its model and normal matrices, colour, and 1 for unlit glow.
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec3 a_normal0;
layout(location = 9) in vec3 a_normal1;
layout(location = 10) in vec3 a_normal2;
layout(location = 11) in vec4 a_color;
layout(location = 12) in float a_unlit;
uniform vec3 u_ambient;
uniform vec3 u_directionalDir[2];
uniform vec3 u_directionalColor[2];  // black in the slots no light uses
#if VERTEX_LIGHTS > 0
uniform vec4 u_vertexPosRange[VERTEX_LIGHTS];  // position, and 1 / range squared
uniform vec3 u_vertexColor[VERTEX_LIGHTS];
#endif
#endif
uniform mat4 u_viewProjection;
out vec4 v_color;
#if PIXEL_LIGHTS > 0
out vec3 v_world;
out vec3 v_normal;
out vec3 v_pixelAlbedo;  // what the pixel lights' light is multiplied by: 0 for unlit glow
#elif FOG_PER_PIXEL
out vec3 v_world;
#endif
void main() {
#if BAKED
    vec3 world = a_position;
    vec3 normal = a_normal;
    vec4 albedo = a_albedo;
    vec3 light = a_light.rgb;
    float lit = a_light.a;
#else
    vec3 world = (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0)).xyz;
    vec3 normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
    vec4 albedo = a_color;
    float lit = 1.0 - a_unlit;
    vec3 n = normalize(normal);
    vec3 light = u_ambient;
    light += u_directionalColor[0] * max(dot(n, -u_directionalDir[0]), 0.0);
    light += u_directionalColor[1] * max(dot(n, -u_directionalDir[1]), 0.0);
#if VERTEX_LIGHTS > 0
    for (int i = 0; i < VERTEX_LIGHTS; ++i) light += pointLight(u_vertexPosRange[i], u_vertexColor[i], n, world);
#endif
    light = lit > 0.5 ? light : vec3(1.0);
#endif
    vec3 c = albedo.rgb * light;
#if PIXEL_LIGHTS > 0
    v_world = world;
    v_normal = normal;
    v_pixelAlbedo = albedo.rgb * lit;
#elif FOG_PER_PIXEL
    v_world = world;
#endif
#if FOG && !FOG_PER_PIXEL
    // Mixed at the corners: (1 - k) fog + k (base + pixel light) splits into the base colour's
    // mix and the pixel light's share scaled by k.
    float k = fogFactor(length(world - u_eye));
    c = mix(u_fogColor, c, k);
#if PIXEL_LIGHTS > 0
    v_pixelAlbedo *= k;
#endif
#endif
#if SCREEN_EFFECT && !SCREEN_PER_PIXEL
    c = screenEffect(c);
#endif
    v_color = vec4(c, albedo.a);
    gl_Position = u_viewProjection * vec4(world, 1.0);
}
)";

// A point light at a surface point with normal n: falls off smoothly to nothing at its range
// (posRange.w is 1 / range squared). Shared by both stages of the mesh shader.
const char* kPointLight = R"(
vec3 pointLight(vec4 posRange, vec3 color, vec3 n, vec3 p) {
    vec3 d = posRange.xyz - p;
    float dist2 = max(dot(d, d), 1e-6);
    float f = clamp(1.0 - dist2 * posRange.w, 0.0, 1.0);
    return color * (f * f * max(dot(n, d), 0.0) * inversesqrt(dist2));
}
)";

// How much of a surface `dist` away still shows through the fog: 1 before it starts, 0 past its end.
const char* kFog = R"(
uniform vec3 u_eye;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
float fogFactor(float dist) {
    return clamp((u_fogRange.y - dist) / max(u_fogRange.y - u_fogRange.x, 1e-4), 0.0, 1.0);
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
in vec4 v_color;
#if PIXEL_LIGHTS > 0
in vec3 v_world;
in vec3 v_normal;
in vec3 v_pixelAlbedo;
uniform vec4 u_pixelPosRange[PIXEL_LIGHTS];
uniform vec3 u_pixelColor[PIXEL_LIGHTS];
#elif FOG_PER_PIXEL
in vec3 v_world;
#endif
layout(location = 0) out vec4 o_color;
void main() {
    vec3 c = v_color.rgb;
#if PIXEL_LIGHTS > 0
    vec3 n = normalize(v_normal);
    vec3 light = vec3(0.0);
    for (int i = 0; i < PIXEL_LIGHTS; ++i) light += pointLight(u_pixelPosRange[i], u_pixelColor[i], n, v_world);
    c += v_pixelAlbedo * light;
#endif
#if FOG_PER_PIXEL
    c = mix(u_fogColor, c, fogFactor(length(v_world - u_eye)));
#endif
#if SCREEN_PER_PIXEL
    c = screenEffect(c);
#endif
    o_color = vec4(c, v_color.a);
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

} // namespace

MeshVariant normalized(MeshVariant v) {
    v.vertexLights = v.baked ? 0 : std::clamp(v.vertexLights, 0, kMaxVertexLights);
    v.pixelLights = std::clamp(v.pixelLights, 0, kMaxPixelLights);
    // Baked squares are metres across: per vertex, their fog would stray.
    v.fogPerPixel = v.fog && (v.baked || v.fogPerPixel);
    return v;
}

int meshVariantIndex(const MeshVariant& variant) {
    const MeshVariant v = normalized(variant);
    int index = v.baked ? 1 : 0;
    index = index * (kMaxVertexLights + 1) + v.vertexLights;
    index = index * (kMaxPixelLights + 1) + v.pixelLights;
    index = index * 3 + (!v.fog ? 0 : v.fogPerPixel ? 2 : 1);
    return index * 2 + (v.screenEffect ? 1 : 0);
}

MeshProgram buildMeshProgram(const MeshVariant& variant, bool es, std::string* error) {
    MeshProgram p;
    p.variant = normalized(variant);
    const MeshVariant& v = p.variant;
    const bool screenPerPixel = v.screenEffect && (v.pixelLights > 0 || v.fogPerPixel);
    auto define = [](const char* name, int value) { return std::string("#define ") + name + " " + std::to_string(value) + "\n"; };
    const std::string defines = define("BAKED", v.baked) + define("VERTEX_LIGHTS", v.vertexLights) +
                                define("PIXEL_LIGHTS", v.pixelLights) + define("FOG", v.fog) +
                                define("FOG_PER_PIXEL", v.fogPerPixel) + define("SCREEN_EFFECT", v.screenEffect) +
                                define("SCREEN_PER_PIXEL", screenPerPixel);
    const std::string shared = defines + kPointLight + kFog + kScreenEffect;
    p.program = buildProgram(shared + kMeshVertex, shared + kMeshFragment, es, error);
    if (p.program == 0) return p;
    auto loc = [&p](const char* name) { return glGetUniformLocation(p.program, name); };
    p.u = MeshUniforms{loc("u_viewProjection"), loc("u_ambient"),       loc("u_directionalDir"),
                       loc("u_directionalColor"), loc("u_vertexPosRange"), loc("u_vertexColor"),
                       loc("u_pixelPosRange"),  loc("u_pixelColor"),    loc("u_eye"),
                       loc("u_fogColor"),       loc("u_fogRange"),      loc("u_grayscale"),
                       loc("u_tint")};
    return p;
}

GLuint buildSkyProgram(bool es, std::string* error) {
    return buildProgram(kSkyVertex, std::string(kScreenEffect) + kSkyFragment, es, error);
}

} // namespace platform::sdl
