#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/sdl/SceneShaders.h"

namespace platform::sdl {

/// The lights one moving mesh is drawn with: indices into the frame's still lights (per vertex) and
/// moving lights (per pixel), each list ascending so that meshes lit alike compare equal.
struct LightPick {
    int vertexCount = 0;
    int pixelCount = 0;
    std::array<std::uint16_t, kMaxVertexLights> vertex{};
    std::array<std::uint16_t, kMaxPixelLights> pixel{};
};

/// What meshes must share to go into one instanced draw: the mesh (shape and detail), the lights,
/// the winding and where the fog is worked out.
struct DrawKey {
    int mesh = 0;
    LightPick lights;
    bool mirrored = false;
    bool fogPerPixel = false;
};
bool operator==(const DrawKey& a, const DrawKey& b);
bool operator<(const DrawKey& a, const DrawKey& b);

/// One mesh's instance attributes: model matrix, normal matrix, colour, unlit.
struct Instance {
    float values[kInstanceFloats] = {};
};

/// The moving meshes of one camera sorted into instanced draws. Opaque meshes are grouped by key
/// whatever order they come in, each draw holding its meshes near to far and the draws ordered by
/// their nearest mesh (so the depth test still skips most hidden pixels). Blended meshes keep the
/// order they are given (far to near); only neighbours with the same key share a draw.
class InstanceRuns {
public:
    struct Run {
        DrawKey key;
        int first = 0;  // instance index
        int count = 0;
        bool blended = false;
    };

    void clear();
    void addOpaque(const DrawKey& key, const Instance& instance, float viewDistance);
    void addBlended(const DrawKey& key, const Instance& instance);
    /// Groups the opaque meshes; call once, after the last `addOpaque` and before `addBlended`.
    void finishOpaque();

    const std::vector<Run>& runs() const { return runs_; }
    /// The instances, run after run.
    const std::vector<Instance>& instances() const { return instances_; }

private:
    struct Pending {
        DrawKey key;
        float viewDistance;
        int instance;  // into pendingInstances_
    };
    std::vector<Pending> pending_;
    std::vector<Instance> pendingInstances_;
    std::vector<Run> runs_;
    std::vector<Instance> instances_;
    std::vector<float> runNearest_;
};

} // namespace platform::sdl
