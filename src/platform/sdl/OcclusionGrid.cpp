#include "platform/sdl/OcclusionGrid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::sdl {
namespace {

constexpr float kNothing = std::numeric_limits<float>::infinity();

float cross(const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

/// The convex outline of the points, counter-clockwise; its point count (fewer than 3: no area).
int convexHull(const glm::vec2 (&points)[8], glm::vec2 (&hull)[9]) {
    glm::vec2 sorted[8];
    std::copy(std::begin(points), std::end(points), sorted);
    std::sort(std::begin(sorted), std::end(sorted),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    int k = 0;
    for (const glm::vec2& p : sorted) {  // lower chain
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
        hull[k++] = p;
    }
    const int lower = k + 1;
    for (int i = 6; i >= 0; --i) {  // upper chain
        while (k >= lower && cross(hull[k - 2], hull[k - 1], sorted[i]) <= 0) --k;
        hull[k++] = sorted[i];
    }
    return k - 1;  // the last point repeats the first
}

bool insideHull(const glm::vec2* hull, int count, const glm::vec2& p) {
    for (int i = 0; i < count; ++i) {
        if (cross(hull[i], hull[(i + 1) % count], p) < 0) return false;
    }
    return true;
}

} // namespace

void OcclusionGrid::begin(const glm::mat4& viewProjection, int width, int height) {
    viewProjection_ = viewProjection;
    width_ = static_cast<float>(std::max(width, 1));
    height_ = static_cast<float>(std::max(height, 1));
    columns_ = (std::max(width, 1) + kCellPixels - 1) / kCellPixels;
    rows_ = (std::max(height, 1) + kCellPixels - 1) / kCellPixels;
    depth_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), kNothing);
}

OcclusionGrid::Projected OcclusionGrid::project(const OrientedBox& box) const {
    Projected out;
    out.nearest = kNothing;
    out.farthest = -kNothing;
    out.inDepth = true;
    for (int corner = 0; corner < 8; ++corner) {
        glm::vec3 p = box.center;
        for (int a = 0; a < 3; ++a) p += box.axes[a] * (((corner >> a) & 1) != 0 ? box.extents[a] : -box.extents[a]);
        const glm::vec4 clip = viewProjection_ * glm::vec4(p, 1);
        if (!(clip.w > 1e-6f) || clip.z < -clip.w || clip.z > clip.w) {
            out.inDepth = false;
            return out;
        }
        out.points[corner] = glm::vec2((clip.x / clip.w * 0.5f + 0.5f) * width_, (clip.y / clip.w * 0.5f + 0.5f) * height_);
        out.nearest = std::min(out.nearest, clip.w);
        out.farthest = std::max(out.farthest, clip.w);
    }
    return out;
}

void OcclusionGrid::addOccluder(const OrientedBox& inner) {
    const Projected p = project(inner);
    if (!p.inDepth) return;
    glm::vec2 hull[9];
    const int count = convexHull(p.points, hull);
    if (count < 3) return;
    glm::vec2 lo = hull[0], hi = hull[0];
    for (int i = 1; i < count; ++i) {
        lo = glm::min(lo, hull[i]);
        hi = glm::max(hi, hull[i]);
    }
    // Only whole cells within the outline: their four corners inside it (it is convex).
    const float cell = static_cast<float>(kCellPixels);
    const int x0 = std::max(0, static_cast<int>(std::ceil(lo.x / cell)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(lo.y / cell)));
    const int x1 = std::min(columns_, static_cast<int>(std::floor(hi.x / cell)));
    const int y1 = std::min(rows_, static_cast<int>(std::floor(hi.y / cell)));
    if (x1 <= x0 || y1 <= y0) return;
    // Along a row the corners inside a convex outline are one run (each edge's test only turns
    // once along the row, rounding included), so each row is searched from both ends only.
    cornerRuns_.resize(static_cast<size_t>(y1 - y0 + 1));
    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) * cell;
        auto inside = [&](int x) { return insideHull(hull, count, glm::vec2(static_cast<float>(x) * cell, py)); };
        int first = x0;
        while (first <= x1 && !inside(first)) ++first;
        int last = x1;
        while (last > first && !inside(last)) --last;
        cornerRuns_[static_cast<size_t>(y - y0)] = glm::ivec2(first, last);  // none when first > x1
    }
    for (int y = y0; y < y1; ++y) {
        const glm::ivec2 top = cornerRuns_[static_cast<size_t>(y - y0)];
        const glm::ivec2 bottom = cornerRuns_[static_cast<size_t>(y - y0 + 1)];
        // A cell whose four corners are inside: its left corners and right corners in both runs.
        const int from = std::max(top.x, bottom.x);
        const int to = std::min(top.y, bottom.y);
        for (int x = from; x < to; ++x) {
            float& d = depth_[static_cast<size_t>(y * columns_ + x)];
            d = std::min(d, p.farthest);
        }
    }
}

bool OcclusionGrid::hidden(const OrientedBox& outer) const {
    const Projected p = project(outer);
    if (!p.inDepth) return false;
    glm::vec2 lo = p.points[0], hi = p.points[0];
    for (const glm::vec2& q : p.points) {
        lo = glm::min(lo, q);
        hi = glm::max(hi, q);
    }
    if (hi.x < 0 || hi.y < 0 || lo.x > width_ || lo.y > height_) return false;
    const float cell = static_cast<float>(kCellPixels);
    const int x0 = std::clamp(static_cast<int>(std::floor(lo.x / cell)), 0, columns_ - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(lo.y / cell)), 0, rows_ - 1);
    const int x1 = std::clamp(static_cast<int>(std::floor(hi.x / cell)), 0, columns_ - 1);
    const int y1 = std::clamp(static_cast<int>(std::floor(hi.y / cell)), 0, rows_ - 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!(depth_[static_cast<size_t>(y * columns_ + x)] < p.nearest)) return false;
        }
    }
    return true;
}

int OcclusionGrid::coveredCells() const {
    return static_cast<int>(std::count_if(depth_.begin(), depth_.end(), [](float d) { return d < kNothing; }));
}

OrientedBox innerBox(MeshShape shape, const OrientedBox& outer) {
    // The coarsest cuts (eight sides round) stay outside 0.85 of the true radius; within that
    // circle lies a square of 0.6 of the radius per half side, within that sphere a cube of 0.49.
    OrientedBox inner = outer;
    switch (shape) {
        case MeshShape::Box: break;
        case MeshShape::Sphere: inner.extents *= 0.49f; break;
        case MeshShape::Cylinder: inner.extents *= glm::vec3(0.6f, 1.0f, 0.6f); break;
        // Only the straight middle: the rounded ends are half the capsule's height.
        case MeshShape::Capsule: inner.extents *= glm::vec3(0.6f, 0.5f, 0.6f); break;
        case MeshShape::Plane: inner.extents = glm::vec3(0); break;
    }
    return inner;
}

} // namespace platform::sdl
