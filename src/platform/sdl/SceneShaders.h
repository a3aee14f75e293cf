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
    GLint eye = -1, fogOn = -1, fogColor = -1, fogRange = -1, grayscale = -1, tint = -1;
};

/// Where the per-instance attributes of the moving meshes start (model matrix in four, normal
/// matrix in three, colour, unlit); 0 and 1 are the mesh's position and normal.
constexpr GLuint kInstanceAttribute = 4;
constexpr int kInstanceFloats = 16 + 9 + 4 + 1;

/// One variant of the mesh shader. Baked: the static geometry of a level, its light already in
/// its vertices. Otherwise instances of a moving mesh, each under its own model matrix and colour,
/// lit per vertex by `vertexLights` still lights. Both add `pixelLights` moving lights per pixel. Each loop has a fixed length (a
/// software rasteriser runs those far faster than a loop to a uniform count).
struct MeshProgram {
    GLuint program = 0;
    MeshUniforms u;
    bool baked = false;
    int vertexLights = 0;
    int pixelLights = 0;
};

/// Compiles the variant; program 0, with the compiler's log in `error`, when it fails.
MeshProgram buildMeshProgram(bool baked, int vertexLights, int pixelLights, bool es, std::string* error);

/// The sky: a gradient from the horizon up, under the screen effects.
GLuint buildSkyProgram(bool es, std::string* error);

} // namespace platform::sdl
