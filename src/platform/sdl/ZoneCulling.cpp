#include "platform/sdl/ZoneCulling.h"

#include <algorithm>
#include <deque>
#include <glm/vec4.hpp>

namespace platform::sdl {
namespace {

/// A part of the screen in normalised device coordinates.
struct ScreenRect {
    float x0 = 1, y0 = 1, x1 = -1, y1 = -1;  // empty
    bool empty() const { return x0 >= x1 || y0 >= y1; }
    static ScreenRect whole() { return {-1, -1, 1, 1}; }
};

ScreenRect intersect(const ScreenRect& a, const ScreenRect& b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

bool covers(const ScreenRect& outer, const ScreenRect& inner) {
    return outer.x0 <= inner.x0 && outer.y0 <= inner.y0 && outer.x1 >= inner.x1 && outer.y1 >= inner.y1;
}

ScreenRect unite(const ScreenRect& a, const ScreenRect& b) {
    if (a.empty()) return b;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

/// Where the doorway falls on the screen: its corners' bounds, the whole screen when the eye is
/// at the doorway (a corner behind or at the eye), empty when it is wholly behind.
ScreenRect project(const RenderZones::Portal& p, const glm::mat4& viewProjection) {
    constexpr float kNear = 1e-3f;
    ScreenRect r{1e9f, 1e9f, -1e9f, -1e9f};
    int behind = 0;
    for (const glm::vec3& c : p.corners) {
        const glm::vec4 clip = viewProjection * glm::vec4(c, 1);
        if (clip.w <= kNear) {
            ++behind;
            continue;
        }
        const float x = clip.x / clip.w;
        const float y = clip.y / clip.w;
        r = ScreenRect{std::min(r.x0, x), std::min(r.y0, y), std::max(r.x1, x), std::max(r.y1, y)};
    }
    if (behind == 4) return {};
    if (behind > 0) return ScreenRect::whole();
    return r;
}

} // namespace

std::vector<char> visibleZones(const RenderZones& zones, const glm::vec3& eye, const glm::mat4& viewProjection) {
    const int start = zones.zoneAt(eye);
    if (start < 0) return {};
    const size_t n = zones.zones.size();
    std::vector<ScreenRect> seen(n);
    std::vector<char> visible(n, 0);
    seen[static_cast<size_t>(start)] = ScreenRect::whole();
    visible[static_cast<size_t>(start)] = 1;
    std::deque<int> open{start};
    // Each zone's part of the screen only grows, so this ends; the cap guards against rounding.
    size_t budget = 8 * (n + zones.portals.size()) + 8;
    while (!open.empty() && budget-- > 0) {
        const int z = open.front();
        open.pop_front();
        for (const RenderZones::Portal& p : zones.portals) {
            if (p.a != z && p.b != z) continue;
            const int other = p.a == z ? p.b : p.a;
            if (other < 0 || static_cast<size_t>(other) >= n) continue;
            const ScreenRect through = intersect(project(p, viewProjection), seen[static_cast<size_t>(z)]);
            if (through.empty()) continue;
            ScreenRect& known = seen[static_cast<size_t>(other)];
            if (visible[static_cast<size_t>(other)] && covers(known, through)) continue;
            known = visible[static_cast<size_t>(other)] ? unite(known, through) : through;
            visible[static_cast<size_t>(other)] = 1;
            open.push_back(other);
        }
    }
    return visible;
}

} // namespace platform::sdl
