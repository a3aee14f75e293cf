#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "platform/Render.h"

namespace platform::sdl {

/// A box in the world along its own axes (unit length), `extents` its half sizes along them.
struct OrientedBox {
    glm::vec3 center{0};
    glm::vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    glm::vec3 extents{0};
};

/// A coarse screen of depths, for leaving out what stands behind solid things before it is sent
/// to be drawn: in a crowd most parts of the enemies at the back are hidden by those in front, and
/// a software rasteriser pays for each of their triangles and pixels all the same.
///
/// It is filled with boxes that lie wholly inside opaque meshes; a cell of the screen takes the
/// depth of the farthest corner of a box whose outline covers the whole cell. A mesh is hidden
/// when every cell its outer box touches on the screen is covered nearer than the box's nearest
/// corner. Both ends err towards drawing, so nothing that shows is left out, whatever the order
/// of the calls: the nearest box over a cell is never itself hidden, since its own box touches
/// that cell.
class OcclusionGrid {
public:
    /// Screen pixels per cell side.
    static constexpr int kCellPixels = 8;

    /// Empties the grid for a view of `width` x `height` pixels.
    void begin(const glm::mat4& viewProjection, int width, int height);
    /// A box wholly inside something opaque that is drawn in this view.
    void addOccluder(const OrientedBox& inner);
    /// Whether every point of `outer` is behind what the occluders cover. False for a box that
    /// reaches past the camera's near or far plane or lies off the screen. Occluders reaching past
    /// either plane hide nothing.
    bool hidden(const OrientedBox& outer) const;

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    /// Cells covered by at least one occluder.
    int coveredCells() const;

private:
    struct Projected {
        glm::vec2 points[8];  // in pixels
        float nearest = 0;    // depth along the view (clip w)
        float farthest = 0;
        bool inDepth = false;  // every corner between the near and far planes
    };
    Projected project(const OrientedBox& box) const;

    glm::mat4 viewProjection_{1};
    float width_ = 0;
    float height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::vector<float> depth_;  // by row, then column; infinity where nothing covers
    // Scratch: per row of cell corners, the first and last corner an occluder's outline holds.
    std::vector<glm::ivec2> cornerRuns_;
};

/// The box that lies within a primitive mesh at any of its details, given the box around it
/// (`outer`, its axes and half sizes as the mesh is scaled): the whole box for a box, a smaller
/// one inside the cut sphere, cylinder or capsule. Planes hide nothing (seen from below they are
/// not drawn): their inner box is empty.
OrientedBox innerBox(MeshShape shape, const OrientedBox& outer);

} // namespace platform::sdl
