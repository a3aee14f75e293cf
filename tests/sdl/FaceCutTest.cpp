#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <glm/geometric.hpp>

#include "platform/sdl/FaceCut.h"

using namespace platform::sdl;

namespace {

/// What the screen shows of `light` on `albedo` through fog of colour `fog` letting `through` of
/// it pass: the shader's own order, fog mixed in before the screen cuts off at white.
glm::vec3 shown(const glm::vec3& albedo, const glm::vec3& light, float fog, float through) {
    return glm::clamp(glm::vec3(fog) * (1 - through) + albedo * light * through, 0.0f, 1.0f);
}

/// The most two lights differ on the screen over every fog a player may see them through.
float worstShown(const glm::vec3& albedo, const glm::vec3& a, const glm::vec3& b) {
    float worst = 0;
    for (const float fog : {0.0f, 0.1f}) {
        for (int k = 0; k <= 40; ++k) {
            const glm::vec3 d = glm::abs(shown(albedo, a, fog, k / 40.0f) - shown(albedo, b, fog, k / 40.0f));
            worst = std::max({worst, d.r, d.g, d.b});
        }
    }
    return worst;
}

const glm::vec3 kTorch(1.5f, 1.04f, 0.6f);
const glm::vec3 kStone(0.55f, 0.47f, 0.35f);

/// A face and the lights on it; the face runs from `origin` along `u` and `v`, facing `normal`.
struct FaceCase {
    std::string name;
    glm::vec3 origin, u, v, normal;
    std::vector<BakeLight> lights;
    size_t fewestCells, mostCells;
};

std::vector<FaceCase> faceCases() {
    const glm::vec3 o(-5, 0, 0), u(10, 0, 0), v(0, 4.5f, 0), n(0, 0, -1);  // a wall facing -z
    const glm::vec3 fo(-7, 0, 7), fu(14, 0, 0), fv(0, 0, -14), fn(0, 1, 0);  // a floor facing up
    return {
        {"lit by the sky alone", o, u, v, n, {}, 1, 1},
        {"a light too faint to show a step", o, u, v, n, {{{0, 2.5f, -0.6f}, 9, glm::vec3(0.002f)}}, 1, 1},
        {"a light whose edge just grazes it", o, u, v, n, {{{0, 2.5f, -8.9f}, 9, kTorch}}, 1, 2},
        {"a torch far off", o, u, v, n, {{{0, 2.5f, -7}, 9, kTorch}}, 1, 64},
        {"a torch right before it", o, u, v, n, {{{0, 2.5f, -0.6f}, 9, kTorch}}, 40, 2000},
        {"two torches on a floor", fo, fu, fv, fn, {{{-3, 2.95f, 0}, 9, kTorch}, {{4, 2.95f, 2}, 9, kTorch}}, 20, 2000},
        {"a brazier low over a floor", fo, fu, fv, fn, {{{0, 0.8f, 0}, 6, glm::vec3(1.1f, 0.6f, 0.28f)}}, 20, 2000},
        {"a long thin ledge under a torch", o, glm::vec3(14, 0, 0), glm::vec3(0, 0, -0.4f), fn,
         {{{2, 2.95f, -0.2f}, 9, kTorch}}, 2, 400},
    };
}

BakedMesh cutFace(const FaceCase& c, const BakeSky& sky, size_t* cells = nullptr) {
    std::vector<const BakeLight*> lights;
    for (const BakeLight& l : c.lights) lights.push_back(&l);
    FaceCut cut(c.origin, c.u, c.v, c.normal, kStone, sky, lights);
    BakedMesh m;
    cut.emit(false, glm::vec4(kStone, 1), m);
    if (cells != nullptr) *cells = cut.cells();
    return m;
}

BakeSky dimSky() {
    BakeSky sky;
    sky.ambient = glm::vec3(0.23f, 0.19f, 0.15f);
    return sky;
}

} // namespace

// Between any two points of every triangle the light spread over it strays from the true light by
// about the bake's bound at most, through any fog and where it is over white; and the face is cut only
// where the light bends.
TEST(FaceCut, LightOverEveryTriangleStaysWithinTheBoundAndCellsFollowTheLight) {
    const BakeSky sky = dimSky();
    for (const FaceCase& c : faceCases()) {
        size_t cells = 0;
        const BakedMesh m = cutFace(c, sky, &cells);
        EXPECT_GE(cells, c.fewestCells) << c.name;
        EXPECT_LE(cells, c.mostCells) << c.name;
        std::vector<const BakeLight*> lights;
        for (const BakeLight& l : c.lights) lights.push_back(&l);
        float worst = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const BakedVertex* t[3] = {&m.vertices[m.indices[i]], &m.vertices[m.indices[i + 1]], &m.vertices[m.indices[i + 2]]};
            constexpr int steps = 6;
            for (int a = 0; a <= steps; ++a) {
                for (int b = 0; a + b <= steps; ++b) {
                    const float wa = static_cast<float>(a) / steps;
                    const float wb = static_cast<float>(b) / steps;
                    const float wc = 1 - wa - wb;
                    const glm::vec3 p = t[0]->position * wa + t[1]->position * wb + t[2]->position * wc;
                    const glm::vec3 baked =
                        glm::vec3(t[0]->light) * wa + glm::vec3(t[1]->light) * wb + glm::vec3(t[2]->light) * wc;
                    worst = std::max(worst, worstShown(kStone, lightAt(p, c.normal, sky, lights), baked));
                }
            }
        }
        EXPECT_LE(worst, kBakeLightError * 1.25f)
            << c.name << ": " << worst * 255 << " colour levels off the true light";
    }
}

// The nearer a torch, the finer the cut; the same torch moved off keeps cutting less.
TEST(FaceCut, ACloserLightCutsFiner) {
    const BakeSky sky = dimSky();
    size_t last = 1 << 30;
    for (const float away : {0.4f, 1.0f, 2.0f, 4.0f, 7.0f}) {
        FaceCase c = faceCases()[4];
        c.lights[0].position.z = -away;
        size_t cells = 0;
        cutFace(c, sky, &cells);
        EXPECT_LT(cells, last) << away << " m away";
        last = cells;
    }
}

// Where a cell meets finer neighbours its triangles take in their corners: every inner side of a
// triangle is shared with one other, run the other way, so no crack can open along it; and each
// triangle faces the way the face does.
TEST(FaceCut, CellsMeetWithoutCracksAndFaceOutwards) {
    const BakeSky sky = dimSky();
    for (const FaceCase& c : faceCases()) {
        const BakedMesh m = cutFace(c, sky);
        std::map<std::pair<std::uint32_t, std::uint32_t>, int> sides;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            const std::uint32_t t[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
            const glm::vec3 turn = glm::cross(m.vertices[t[1]].position - m.vertices[t[0]].position,
                                              m.vertices[t[2]].position - m.vertices[t[0]].position);
            ASSERT_GT(glm::dot(turn, glm::cross(c.u, c.v)), 0) << c.name << ": triangle " << i / 3 << " flat or turned";
            for (int k = 0; k < 3; ++k) ++sides[{t[k], t[(k + 1) % 3]}];
        }
        auto onBorder = [&](const glm::vec3& p) {
            const glm::vec3 d = p - c.origin;
            const float s = glm::dot(d, c.u) / glm::dot(c.u, c.u);
            const float t = glm::dot(d, c.v) / glm::dot(c.v, c.v);
            const float eps = 1e-5f;
            return std::array<bool, 4>{s < eps, s > 1 - eps, t < eps, t > 1 - eps};
        };
        for (const auto& [side, count] : sides) {
            ASSERT_EQ(count, 1) << c.name << ": a side run twice the same way";
            if (sides.count({side.second, side.first}) != 0) continue;
            // Unshared: it must lie along the face's own border.
            const std::array<bool, 4> a = onBorder(m.vertices[side.first].position);
            const std::array<bool, 4> b = onBorder(m.vertices[side.second].position);
            bool along = false;
            for (int k = 0; k < 4; ++k) along = along || (a[k] && b[k]);
            EXPECT_TRUE(along) << c.name << ": an inner side with no neighbour (a crack) from "
                               << side.first << " to " << side.second << " at " << m.vertices[side.first].position.x << "," << m.vertices[side.first].position.y << "," << m.vertices[side.first].position.z << " / " << m.vertices[side.second].position.x << "," << m.vertices[side.second].position.y << "," << m.vertices[side.second].position.z;
        }
    }
}

// Light over white shows only as far as fog can pull it back under white: the error the cut aims at
// is never less than what the screen can show, through any fog.
TEST(FaceCut, ShownErrorBoundsWhatAnyFogCanShow) {
    const glm::vec3 albedo(0.9f, 0.5f, 0.2f);
    for (float a = 0; a <= 3; a += 0.125f) {
        for (float b = 0; b <= 3; b += 0.125f) {
            const glm::vec3 la(a, a * 0.7f, a * 0.4f);
            const glm::vec3 lb(b, b * 0.7f, b * 0.4f);
            EXPECT_LE(worstShown(albedo, la, lb), shownLightError(albedo, la, lb) + 1e-5f) << a << " against " << b;
        }
    }
    EXPECT_FLOAT_EQ(shownLightError(albedo, glm::vec3(3), glm::vec3(2.5f)), (2.7f - 2.25f) / 2.7f) << "over white";
    EXPECT_FLOAT_EQ(shownLightError(albedo, glm::vec3(0.5f), glm::vec3(0.4f)), 0.09f) << "under white: as it stands";
}
