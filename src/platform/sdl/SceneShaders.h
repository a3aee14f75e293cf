#pragma once
#include <string>

#include "platform/sdl/Gl.h"

namespace platform::sdl {

/// Most lights a moving object takes per vertex (the nearest of the lights that stand still) and
/// per pixel (the nearest of those that move: flashes, shots, effects).
constexpr int kMaxVertexLights = 4;
constexpr int kMaxPixelLights = 2;

/// The uniforms of one mesh program; -1 where the variant has none.
struct MeshUniforms {
    GLint viewProjection = -1, ambient = -1;
    GLint directionalDir = -1, directionalColor = -1, vertexPosRange = -1, vertexColor = -1;
    GLint pixelPosRange = -1, pixelColor = -1;
    GLint eye = -1, fogColor = -1, fogRange = -1, grayscale = -1, tint = -1;
};

/// What one mesh program is built for. Baked: the static geometry of a level, its light already in
/// its vertices. Otherwise instances of a moving mesh, each under its own model matrix and colour,
/// lit per vertex by `vertexLights` still lights. Both add `pixelLights` moving lights per pixel.
/// Fog and the screen effects (grey, tint) are compiled in only when on, since a software
/// rasteriser pays for both sides of a branch; a moving mesh takes its fog per vertex unless
/// `fogPerPixel` (big against its distance), baked geometry always per pixel.
struct MeshVariant {
    bool baked = false;
    int vertexLights = 0;  // moving meshes only
    int pixelLights = 0;
    bool fog = false;
    bool fogPerPixel = false;
    bool screenEffect = false;  // black-and-white or a tint
};

/// The variant's place among all of them (0 .. kMeshVariants - 1); variants that build the same
/// program (e.g. vertex lights on baked geometry) share one.
int meshVariantIndex(const MeshVariant& variant);
constexpr int kMeshVariants = 2 * (kMaxVertexLights + 1) * (kMaxPixelLights + 1) * 3 * 2;

/// Where the per-instance attributes of the moving meshes start (model matrix in four, normal
/// matrix in three, colour, unlit); 0 and 1 are the mesh's position and normal.
constexpr GLuint kInstanceAttribute = 4;
constexpr int kInstanceFloats = 16 + 9 + 4 + 1;

/// One variant of the mesh shader. Each loop has a fixed length (a software rasteriser runs those
/// far faster than a loop to a uniform count).
struct MeshProgram {
    GLuint program = 0;
    MeshUniforms u;
    MeshVariant variant;
};

/// Compiles the variant; program 0, with the compiler's log in `error`, when it fails.
MeshProgram buildMeshProgram(const MeshVariant& variant, bool es, std::string* error);

/// The sky: a gradient from the horizon up, under the screen effects.
GLuint buildSkyProgram(bool es, std::string* error);

} // namespace platform::sdl
