#include "platform/sdl/FaceCut.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <iterator>
#include <utility>

namespace platform::sdl {
namespace {

constexpr int kLattice = 1 << 16;   // steps along each side of a face that cells are cut on
constexpr float kFinestCell = 0.1f;  // world units: the least side a cut goes down to
// A cell no wider than this many times its distance from the nearest light: over wider ones the
// samples below could step over the peak of a light's pool.
constexpr float kNearCut = 2;
constexpr int kSampleSteps = 4;  // per side of a triangle, for the samples that check its light
// A cell's samples on its grid of kSampleSteps a side, all but the corners (exact), the middle and
// the sides' middles first: a cell that strays mostly shows it there, so it is cut sooner.
constexpr std::pair<int, int> kCellSamples[] = {{2, 2}, {2, 0}, {4, 2}, {2, 4}, {0, 2}, {1, 1}, {3, 1},
                                                {3, 3}, {1, 3}, {1, 0}, {3, 0}, {4, 1}, {4, 3}, {3, 4},
                                                {1, 4}, {0, 3}, {0, 1}, {2, 1}, {3, 2}, {2, 3}, {1, 2}};
static_assert(std::size(kCellSamples) == (kSampleSteps + 1) * (kSampleSteps + 1) - 4);
constexpr int kSettleRounds = 16;  // at most, of cutting cells whose fans stray

std::int64_t latticeKey(int s, int t) {
    return static_cast<std::int64_t>(s) * (kLattice + 1) + t;
}

/// The corners on the line `at` of `lines` (sorted pairs of the line and the place along it)
/// strictly between `from` and `to`, in the order from `from` to `to`.
std::vector<int> between(const std::vector<std::pair<int, int>>& lines, int at, int from, int to) {
    const int lo = std::min(from, to);
    const int hi = std::max(from, to);
    const auto first = std::upper_bound(lines.begin(), lines.end(), std::make_pair(at, lo));
    const auto last = std::lower_bound(first, lines.end(), std::make_pair(at, hi));
    std::vector<int> inside;
    for (auto it = first; it != last; ++it) inside.push_back(it->second);
    if (from > to) std::reverse(inside.begin(), inside.end());
    return inside;
}

} // namespace

float distanceToQuad(const glm::vec3& p, const glm::vec3& origin, const glm::vec3& u, const glm::vec3& v) {
    const float uu = glm::dot(u, u);
    const float vv = glm::dot(v, v);
    const glm::vec3 d = p - origin;
    const float s = uu > 0 ? std::clamp(glm::dot(d, u) / uu, 0.0f, 1.0f) : 0;
    const float t = vv > 0 ? std::clamp(glm::dot(d, v) / vv, 0.0f, 1.0f) : 0;
    return glm::length(p - (origin + u * s + v * t));
}

float shownLightError(const glm::vec3& albedo, const glm::vec3& truth, const glm::vec3& baked) {
    float worst = 0;
    for (int c = 0; c < 3; ++c) {
        const float hi = albedo[c] * std::max(truth[c], baked[c]);
        const float lo = albedo[c] * std::min(truth[c], baked[c]);
        worst = std::max(worst, (hi - lo) / std::max(hi, 1.0f));
    }
    return worst;
}

FaceCut::FaceCut(const glm::vec3& origin, const glm::vec3& u, const glm::vec3& v, const glm::vec3& normal,
                 const glm::vec3& albedo, const BakeSky& sky, std::vector<const BakeLight*> lights)
    : origin_(origin), u_(u), v_(v), normal_(normal), albedo_(albedo), sky_(sky), lights_(std::move(lights)) {
    cut(Cell{0, 0, kLattice, kLattice});
    addCorners(cells_);
    std::vector<Cell> cutLast;
    for (int round = 0; round < kSettleRounds && settle(cutLast); ++round) {}
}

glm::vec3 FaceCut::pointAt(glm::vec2 at) const {
    return origin_ + u_ * (at.x / kLattice) + v_ * (at.y / kLattice);
}

glm::vec3 FaceCut::trueLight(glm::vec2 at) const {
    return lightAt(pointAt(at), normal_, sky_, lights_);
}

std::vector<const BakeLight*> FaceCut::lightsOn(const Cell& c) const {
    const glm::vec3 from = pointAt(glm::vec2(static_cast<float>(c.s0), static_cast<float>(c.t0)));
    const glm::vec3 cu = u_ * (static_cast<float>(c.s1 - c.s0) / kLattice);
    const glm::vec3 cv = v_ * (static_cast<float>(c.t1 - c.t0) / kLattice);
    std::vector<const BakeLight*> on;
    for (const BakeLight* l : lights_) {
        if (distanceToQuad(l->position, from, cu, cv) < l->range) on.push_back(l);
    }
    return on;
}

FaceCut::Corner FaceCut::latticeCorner(int s, int t) {
    const std::int64_t key = latticeKey(s, t);
    const glm::vec2 at(static_cast<float>(s), static_cast<float>(t));
    auto [it, added] = cornerLights_.try_emplace(key);
    if (added) it->second = trueLight(at);
    return Corner{at, it->second, key};
}

float FaceCut::side(const Cell& c, bool alongU) const {
    return alongU ? glm::length(u_) * static_cast<float>(c.s1 - c.s0) / kLattice
                  : glm::length(v_) * static_cast<float>(c.t1 - c.t0) / kLattice;
}

FaceCut::Split FaceCut::halving(const Cell& c) const {
    const float su = side(c, true);
    const float sv = side(c, false);
    const bool canU = c.s1 - c.s0 >= 2 && su > kFinestCell;
    const bool canV = c.t1 - c.t0 >= 2 && sv > kFinestCell;
    if (!canU && !canV) return Split::None;
    // The longer side is halved, so cells stay near square.
    return canU && (!canV || su >= sv) ? Split::AlongU : Split::AlongV;
}

void FaceCut::halve(const Cell& c, Split split, std::vector<Cell>& into) {
    if (split == Split::AlongU) {
        const int mid = (c.s0 + c.s1) / 2;
        into.push_back({c.s0, c.t0, mid, c.t1});
        into.push_back({mid, c.t0, c.s1, c.t1});
    } else {
        const int mid = (c.t0 + c.t1) / 2;
        into.push_back({c.s0, c.t0, c.s1, mid});
        into.push_back({c.s0, mid, c.s1, c.t1});
    }
}

bool FaceCut::mustCut(Cell& c) {
    const std::vector<const BakeLight*> on = lightsOn(c);
    // Out of every light's reach the light is the sky's alone: the same all over a flat face.
    if (on.empty()) return false;
    const glm::vec3 from = pointAt(glm::vec2(static_cast<float>(c.s0), static_cast<float>(c.t0)));
    const glm::vec3 cu = u_ * (static_cast<float>(c.s1 - c.s0) / kLattice);
    const glm::vec3 cv = v_ * (static_cast<float>(c.t1 - c.t0) / kLattice);
    const float widest = std::max(side(c, true), side(c, false));
    for (const BakeLight* l : on) {
        // A light too faint to show a step anywhere on the cell has no pool to step over.
        const float d = distanceToQuad(l->position, from, cu, cv);
        const glm::vec3 peak = albedo_ * l->color / std::max(d, 1e-3f);
        if (widest > kNearCut * d && std::max({peak.r, peak.g, peak.b}) > kBakeLightError) return true;
    }
    return !fits(c, on);
}

bool FaceCut::fits(Cell& c, const std::vector<const BakeLight*>& on) {
    // Checked on a grid over the cell, for both ways of parting it in two triangles: the light
    // bends one way or the other across a cell.
    const glm::vec3 a = latticeCorner(c.s0, c.t0).light;
    const glm::vec3 b = latticeCorner(c.s1, c.t0).light;
    const glm::vec3 cc = latticeCorner(c.s1, c.t1).light;
    const glm::vec3 d = latticeCorner(c.s0, c.t1).light;
    const glm::vec2 from(static_cast<float>(c.s0), static_cast<float>(c.t0));
    const glm::vec2 size(static_cast<float>(c.s1 - c.s0), static_cast<float>(c.t1 - c.t0));
    bool mainFits = true;   // the triangles a-b-c and a-c-d
    bool otherFits = true;  // a-b-d and b-c-d
    for (const auto& [i, j] : kCellSamples) {
        const float x = static_cast<float>(i) / kSampleSteps;
        const float y = static_cast<float>(j) / kSampleSteps;
        const glm::vec3 truth = lightAt(pointAt(from + size * glm::vec2(x, y)), normal_, sky_, on);
        if (mainFits) {
            const glm::vec3 baked = x >= y ? a + x * (b - a) + y * (cc - b) : a + y * (d - a) + x * (cc - d);
            mainFits = shownLightError(albedo_, truth, baked) <= kBakeLightError;
        }
        if (otherFits) {
            const glm::vec3 baked =
                x + y <= 1 ? a + x * (b - a) + y * (d - a) : cc + (1 - x) * (d - cc) + (1 - y) * (b - cc);
            otherFits = shownLightError(albedo_, truth, baked) <= kBakeLightError;
        }
        if (!mainFits && !otherFits) return false;
    }
    c.otherDiagonal = !mainFits;
    return true;
}

bool FaceCut::strays(const Corner& a, const Corner& b, const Corner& c, const std::vector<const BakeLight*>& on) const {
    for (int i = 0; i <= kSampleSteps; ++i) {
        for (int j = 0; i + j <= kSampleSteps; ++j) {
            const int k = kSampleSteps - i - j;
            if (i == kSampleSteps || j == kSampleSteps || k == kSampleSteps) continue;  // a corner: exact
            const float wa = static_cast<float>(i) / kSampleSteps;
            const float wb = static_cast<float>(j) / kSampleSteps;
            const float wc = static_cast<float>(k) / kSampleSteps;
            const glm::vec3 baked = a.light * wa + b.light * wb + c.light * wc;
            const glm::vec3 truth = lightAt(pointAt(a.at * wa + b.at * wb + c.at * wc), normal_, sky_, on);
            if (shownLightError(albedo_, truth, baked) > kBakeLightError) return true;
        }
    }
    return false;
}

void FaceCut::cut(const Cell& root) {
    std::vector<Cell> open{root};
    while (!open.empty()) {
        Cell c = open.back();
        open.pop_back();
        const Split split = halving(c);
        if (split != Split::None && mustCut(c)) {
            halve(c, split, open);
        } else {
            cells_.push_back(c);
        }
    }
}

void FaceCut::addCorners(const std::vector<Cell>& cells) {
    std::vector<std::pair<int, int>> rows;
    std::vector<std::pair<int, int>> columns;
    for (const Cell& c : cells) {
        for (int s : {c.s0, c.s1}) {
            for (int t : {c.t0, c.t1}) {
                rows.emplace_back(t, s);
                columns.emplace_back(s, t);
            }
        }
    }
    auto merge = [](std::vector<std::pair<int, int>>& into, std::vector<std::pair<int, int>>& more) {
        std::sort(more.begin(), more.end());
        const auto middle = static_cast<std::ptrdiff_t>(into.size());
        into.insert(into.end(), more.begin(), more.end());
        std::inplace_merge(into.begin(), into.begin() + middle, into.end());
        into.erase(std::unique(into.begin(), into.end()), into.end());
    };
    merge(rows_, rows);
    merge(columns_, columns);
}

bool FaceCut::takesInCorners(const Cell& c) const {
    auto any = [](const std::vector<std::pair<int, int>>& lines, int at, int from, int to) {
        const auto first = std::upper_bound(lines.begin(), lines.end(), std::make_pair(at, from));
        return first != lines.end() && *first < std::make_pair(at, to);
    };
    return any(rows_, c.t0, c.s0, c.s1) || any(rows_, c.t1, c.s0, c.s1) || any(columns_, c.s0, c.t0, c.t1) ||
           any(columns_, c.s1, c.t0, c.t1);
}

std::vector<FaceCut::Corner> FaceCut::outline(const Cell& c) {
    // Counter-clockwise in (s, t), with the corners of finer neighbours along each side.
    std::vector<Corner> out;
    out.push_back(latticeCorner(c.s0, c.t0));
    for (int s : between(rows_, c.t0, c.s0, c.s1)) out.push_back(latticeCorner(s, c.t0));
    out.push_back(latticeCorner(c.s1, c.t0));
    for (int t : between(columns_, c.s1, c.t0, c.t1)) out.push_back(latticeCorner(c.s1, t));
    out.push_back(latticeCorner(c.s1, c.t1));
    for (int s : between(rows_, c.t1, c.s1, c.s0)) out.push_back(latticeCorner(s, c.t1));
    out.push_back(latticeCorner(c.s0, c.t1));
    for (int t : between(columns_, c.s0, c.t1, c.t0)) out.push_back(latticeCorner(c.s0, t));
    return out;
}

std::vector<FaceCut::Corner> FaceCut::triangles(const Cell& c) {
    if (!takesInCorners(c)) {
        const Corner a = latticeCorner(c.s0, c.t0);
        const Corner b = latticeCorner(c.s1, c.t0);
        const Corner cc = latticeCorner(c.s1, c.t1);
        const Corner d = latticeCorner(c.s0, c.t1);
        if (c.otherDiagonal) return {a, b, d, b, cc, d};
        return {a, b, cc, a, cc, d};
    }
    const std::vector<Corner> ring = outline(c);
    const size_t n = ring.size();
    std::vector<Corner> out;
    // A fan from a corner whose two sides have no corners of neighbours on them: none of its
    // triangles is flat, and it needs no new vertex.
    auto isCorner = [&](size_t i) {
        const glm::vec2 p = ring[i].at;
        return (p.x == c.s0 || p.x == c.s1) && (p.y == c.t0 || p.y == c.t1);
    };
    for (size_t i = 0; i < n; ++i) {
        if (!isCorner(i) || !isCorner((i + 1) % n) || !isCorner((i + n - 1) % n)) continue;
        for (size_t j = 1; j + 1 < n; ++j) out.insert(out.end(), {ring[i], ring[(i + j) % n], ring[(i + j + 1) % n]});
        return out;
    }
    // Else a fan from the cell's middle.
    const glm::vec2 middle(0.5f * static_cast<float>(c.s0 + c.s1), 0.5f * static_cast<float>(c.t0 + c.t1));
    // Keyed past every lattice point, by twice its place: one vertex however many triangles use it.
    const std::int64_t key = latticeKey(kLattice, kLattice) + 1 + static_cast<std::int64_t>(c.s0 + c.s1) * (2 * kLattice + 1) + (c.t0 + c.t1);
    const Corner centre{middle, trueLight(middle), key};
    for (size_t i = 0; i < n; ++i) out.insert(out.end(), {centre, ring[i], ring[(i + 1) % n]});
    return out;
}

bool FaceCut::touch(const Cell& a, const Cell& b) {
    return a.s0 <= b.s1 && b.s0 <= a.s1 && a.t0 <= b.t1 && b.t0 <= a.t1;
}

bool FaceCut::settle(std::vector<Cell>& cutLast) {
    // A cell that takes in a neighbour's corners is drawn as a fan, not the two triangles it was
    // checked with: where a fan strays, the cell is cut again (and its halves checked in turn).
    // After the first round only the cells next to those cut last can have changed.
    const bool all = cutLast.empty();
    std::vector<Cell> cut;
    std::vector<Cell> halves;
    std::vector<Cell> next;
    for (Cell c : cells_) {
        const bool changed = all || c.fresh ||
                             std::any_of(cutLast.begin(), cutLast.end(), [&c](const Cell& o) { return touch(c, o); });
        const Split split = changed ? halving(c) : Split::None;
        bool fine = true;
        if (split != Split::None && takesInCorners(c)) {
            const std::vector<Corner> tris = triangles(c);
            const std::vector<const BakeLight*> on = lightsOn(c);
            for (size_t i = 0; fine && i < tris.size(); i += 3) fine = !strays(tris[i], tris[i + 1], tris[i + 2], on);
        } else if (split != Split::None && c.fresh) {
            fine = fits(c, lightsOn(c));
        }
        c.fresh = false;
        if (fine) {
            next.push_back(c);
            continue;
        }
        cut.push_back(c);
        const size_t first = halves.size();
        halve(c, split, halves);
        for (size_t i = first; i < halves.size(); ++i) halves[i].fresh = true;
    }
    addCorners(halves);
    next.insert(next.end(), halves.begin(), halves.end());
    cells_ = std::move(next);
    cutLast = std::move(cut);
    return !cutLast.empty();
}

void FaceCut::emit(bool flip, const glm::vec4& color, BakedMesh& out) {
    std::unordered_map<std::int64_t, std::uint32_t> index;
    auto vertex = [&](const Corner& c) {
        auto [it, added] = index.try_emplace(c.key, static_cast<std::uint32_t>(out.vertices.size()));
        if (added) out.vertices.push_back(BakedVertex{pointAt(c.at), normal_, color, glm::vec4(c.light, 1)});
        return it->second;
    };
    for (const Cell& c : cells_) {
        const std::vector<Corner> tris = triangles(c);
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const std::uint32_t a = vertex(tris[i]);
            const std::uint32_t b = vertex(tris[i + 1]);
            const std::uint32_t d = vertex(tris[i + 2]);
            if (flip) {
                out.indices.insert(out.indices.end(), {a, d, b});
            } else {
                out.indices.insert(out.indices.end(), {a, b, d});
            }
        }
    }
}

} // namespace platform::sdl
