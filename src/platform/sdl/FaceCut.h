#pragma once
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/sdl/Baking.h"

namespace platform::sdl {

/// How far baked light may stray from the true light, in the screen's 0..1 colour: two of its 255
/// steps, which no one sees on stone. A bound of one step cut the lit walls about twice as finely,
/// and the baked triangles are much of a frame's work on a software rasteriser.
constexpr float kBakeLightError = 2.0f / 255;

/// How far light `baked` shows from the true light `truth` on a surface of `albedo`, in the
/// screen's 0..1 colour, the worst channel. Colour over white shows only as far as fog can pull it
/// back under white: at most the difference over the brighter of the two.
float shownLightError(const glm::vec3& albedo, const glm::vec3& truth, const glm::vec3& baked);

/// How far `p` is from the quad from `origin` along `u` and `v`.
float distanceToQuad(const glm::vec3& p, const glm::vec3& origin, const glm::vec3& u, const glm::vec3& v);

/// A flat face lit by still lights, cut into rectangular cells just fine enough that the light
/// worked out at their corners and spread linearly over their triangles strays at most
/// `kBakeLightError` from the true light anywhere on them: fine where a light is close, one cell
/// where the light is flat. Cells meet without cracks: where a neighbour is cut finer, a cell's triangles
/// take in the neighbour's corners on their common side.
class FaceCut {
public:
    /// The face runs from `origin` along `u` and `v`; `albedo` is its colour, `lights` the still
    /// lights that reach it (kept by pointer: they must outlive the cut).
    FaceCut(const glm::vec3& origin, const glm::vec3& u, const glm::vec3& v, const glm::vec3& normal,
            const glm::vec3& albedo, const BakeSky& sky, std::vector<const BakeLight*> lights);

    /// Appends the cut's vertices and triangles to `out`, counter-clockwise in (u, v) unless `flip`.
    void emit(bool flip, const glm::vec4& color, BakedMesh& out);
    /// The cells the face was cut into.
    size_t cells() const { return cells_.size(); }

private:
    /// A cell between two corners, in steps of the face's lattice.
    struct Cell {
        int s0, t0, s1, t1;
        bool otherDiagonal = false;  // its two triangles meet along (s1, t0)-(s0, t1), not (s0, t0)-(s1, t1)
        bool fresh = false;          // cut from a cell whose fan strayed: not checked yet
    };
    /// A point of a cell's outline or its middle, in lattice steps, with its light.
    struct Corner {
        glm::vec2 at;
        glm::vec3 light;
        std::int64_t key;  // one for each lattice point and each cell's middle
    };
    enum class Split { None, AlongU, AlongV };

    glm::vec3 pointAt(glm::vec2 at) const;
    glm::vec3 trueLight(glm::vec2 at) const;
    Corner latticeCorner(int s, int t);
    float side(const Cell& c, bool alongU) const;
    Split halving(const Cell& c) const;
    static void halve(const Cell& c, Split split, std::vector<Cell>& into);
    bool mustCut(Cell& c);
    bool fits(Cell& c, const std::vector<const BakeLight*>& on);
    std::vector<const BakeLight*> lightsOn(const Cell& c) const;
    bool strays(const Corner& a, const Corner& b, const Corner& c, const std::vector<const BakeLight*>& on) const;
    void cut(const Cell& root);
    void addCorners(const std::vector<Cell>& cells);
    /// Whether finer neighbours' corners lie on the cell's sides.
    bool takesInCorners(const Cell& c) const;
    std::vector<Corner> outline(const Cell& c);
    std::vector<Corner> triangles(const Cell& c);
    bool settle(std::vector<Cell>& cutLast);
    /// Whether two cells meet, side or corner, or overlap.
    static bool touch(const Cell& a, const Cell& b);

    glm::vec3 origin_, u_, v_, normal_, albedo_;
    const BakeSky& sky_;
    std::vector<const BakeLight*> lights_;
    std::vector<Cell> cells_;
    std::unordered_map<std::int64_t, glm::vec3> cornerLights_;
    std::vector<std::pair<int, int>> rows_;     // the cells' corners as (t, s), sorted
    std::vector<std::pair<int, int>> columns_;  // and as (s, t)
};

} // namespace platform::sdl
