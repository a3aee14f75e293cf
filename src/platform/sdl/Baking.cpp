/*
 * Turns still meshes into world-space triangles whose vertices carry light worked out ahead of
 * time. bakeItem takes one item: boxes and planes go through flatFaces and addQuad to FaceCut,
 * while other shapes keep their own vertices in addTriangles. Both ways sum their light with
 * lightAt. hiddenFaces works over a whole set of items, and its masks must be stored in the items
 * before bakeItem runs to have an effect. Face numbers are the order of flatFaces in both places,
 * so the two must stay in step.
 */
#include "platform/sdl/Baking.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/vector_relational.hpp>

#include "platform/sdl/FaceCut.h"

namespace platform::sdl {
namespace {

/// A flat quad from `origin` along `u` and `v` (counter-clockwise seen from where `n` points,
/// unless `flip`), cut as finely as the lights that reach it need.
void addQuad(const glm::vec3& origin, const glm::vec3& u, const glm::vec3& v, const glm::vec3& n, bool flip,
             const BakeItem& item, const BakeSky& sky, const std::vector<BakeLight>& lights, BakedMesh& out) {
    if (item.unlit) {
        // Glow is drawn in its own colour: one quad.
        const auto first = static_cast<std::uint32_t>(out.vertices.size());
        for (const glm::vec3& p : {origin, origin + u, origin + u + v, origin + v}) {
            out.vertices.push_back(BakedVertex{p, n, item.color, glm::vec4(1, 1, 1, 0)});
        }
        // Swapping the last two indices of each triangle turns its winding: with first = 8, 8-9-10
        // and 8-10-11 become 8-10-9 and 8-11-10.
        if (flip) {
            out.indices.insert(out.indices.end(), {first, first + 2, first + 1, first, first + 3, first + 2});
        } else {
            out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
        return;
    }
    // Dropping lights here changes no result: lightAt fades a light to zero at its range and gives
    // nothing from behind the face. It only spares FaceCut the work.
    std::vector<const BakeLight*> reaching;
    for (const BakeLight& l : lights) {
        // A light behind the face's plane lights no point of it.
        if (glm::dot(l.position - origin, n) >= 0 && distanceToQuad(l.position, origin, u, v) < l.range) {
            reaching.push_back(&l);
        }
    }
    FaceCut cut(origin, u, v, n, glm::vec3(item.color), sky, std::move(reaching));
    cut.emit(flip, item.color, out);
}

/// The unit mesh's own triangles in the world, lit per vertex (round shapes).
void addTriangles(const MeshData& unit, const glm::mat3& normalMatrix, bool mirrored, const BakeItem& item,
                  const BakeSky& sky, const std::vector<BakeLight>& lights, BakedMesh& out) {
    const glm::vec3 center(item.model[3]);
    // Lights are tested against a sphere around the model's origin, the unit mesh's radius times
    // the longest model axis: axes of length 1, 2 and 3 with radius 0.5 give 1.5.
    float reach = 0;
    for (int a = 0; a < 3; ++a) reach = std::max(reach, glm::length(glm::vec3(item.model[a])) * unit.boundingRadius);
    std::vector<const BakeLight*> reaching;
    for (const BakeLight& l : lights) {
        if (glm::distance(l.position, center) < l.range + reach) reaching.push_back(&l);
    }
    // Taken before any vertex is added, since the unit mesh's indices count from zero and `out`
    // may already hold other items.
    const auto first = static_cast<std::uint32_t>(out.vertices.size());
    for (size_t i = 0; i < unit.positions.size(); ++i) {
        const glm::vec3 p(item.model * glm::vec4(unit.positions[i], 1));
        const glm::vec3 n = glm::normalize(normalMatrix * unit.normals[i]);
        const glm::vec3 light = item.unlit ? glm::vec3(1) : lightAt(p, n, sky, reaching);
        out.vertices.push_back(BakedVertex{p, n, item.color, glm::vec4(light, item.unlit ? 0.0f : 1.0f)});
    }
    for (size_t i = 0; i + 2 < unit.indices.size(); i += 3) {
        const std::uint32_t a = first + unit.indices[i];
        const std::uint32_t b = first + unit.indices[i + 1];
        const std::uint32_t c = first + unit.indices[i + 2];
        // A mirroring model reverses the triangles' turn, so two corners are swapped to turn them
        // back.
        if (mirrored) {
            out.indices.insert(out.indices.end(), {a, c, b});
        } else {
            out.indices.insert(out.indices.end(), {a, b, c});
        }
    }
}

} // namespace

glm::vec3 lightAt(const glm::vec3& p, const glm::vec3& n, const BakeSky& sky, const std::vector<const BakeLight*>& lights) {
    glm::vec3 light = sky.ambient;
    // The directions point the way the light travels, hence the minus sign; the clamp keeps a
    // light behind the surface from taking light away.
    for (int i = 0; i < 2; ++i) light += sky.directionalColor[i] * std::max(glm::dot(n, -sky.directionalDir[i]), 0.0f);
    for (const BakeLight* l : lights) {
        const glm::vec3 d = l->position - p;
        // The floor keeps the division below finite when the point lies on the light itself.
        const float dist2 = std::max(glm::dot(d, d), 1e-6f);
        // Falls from 1 at the light to 0 at its range, and is squared below: at half the range it
        // is 0.75, so 0.5625 of the colour is left.
        const float f = std::clamp(1.0f - dist2 / (l->range * l->range), 0.0f, 1.0f);
        // `d` is not normalized, so dividing by the distance makes the dot product the cosine of
        // the angle to the normal.
        light += l->color * (f * f * std::max(glm::dot(n, d), 0.0f) / std::sqrt(dist2));
    }
    return light;
}

std::vector<BakeFace> flatFaces(const BakeItem& item, const MeshData& unit) {
    const glm::mat3 linear(item.model);
    const bool mirrored = glm::determinant(linear) < 0;
    // The inverse transpose keeps normals perpendicular to their faces under uneven scaling; they
    // still need normalizing.
    const glm::mat3 normalMatrix = glm::inverseTranspose(linear);
    std::vector<BakeFace> faces;
    // Each face of the unit mesh is a quad of four vertices a-b-c-d (see Meshes.cpp); the face runs
    // from a along a->d and a->b.
    for (size_t q = 0; q + 3 < unit.positions.size(); q += 4) {
        const glm::vec3 a(item.model * glm::vec4(unit.positions[q], 1));
        const glm::vec3 b(item.model * glm::vec4(unit.positions[q + 1], 1));
        const glm::vec3 d(item.model * glm::vec4(unit.positions[q + 3], 1));
        // Taking u along a->d and v along a->b reverses the turn of a-b-c-d, so an unmirrored face
        // needs the flip, and a mirrored one, already reversed by its model, does not.
        faces.push_back(BakeFace{a, d - a, b - a, glm::normalize(normalMatrix * unit.normals[q]), !mirrored});
    }
    return faces;
}

bool coveredBy(const BakeFace& face, const BakeFace& cover) {
    constexpr float kFlush = 1e-4f;  // world units: the gap float rounding leaves between faces that meet
    if (glm::dot(face.normal, cover.normal) > -1 + 1e-4f) return false;
    const float uu = glm::dot(cover.u, cover.u);
    const float vv = glm::dot(cover.v, cover.v);
    // A cover without area would divide by zero below; written as a negation, the test turns away
    // NaN too.
    if (!(uu > 0 && vv > 0)) return false;
    // Turns the world-space gap into a share of the side: on a side 2 units long it is 0.00005.
    const float slackU = kFlush / std::sqrt(uu);
    const float slackV = kFlush / std::sqrt(vv);
    // Testing the four corners is enough, because the cover is convex.
    for (const glm::vec3& p : {face.origin, face.origin + face.u, face.origin + face.v, face.origin + face.u + face.v}) {
        const glm::vec3 d = p - cover.origin;
        if (std::fabs(glm::dot(d, cover.normal)) > kFlush) return false;
        // Projecting on each side separately gives the true place in the cover only while its u
        // and v are at right angles.
        const float s = glm::dot(d, cover.u) / uu;
        const float t = glm::dot(d, cover.v) / vv;
        if (s < -slackU || s > 1 + slackU || t < -slackV || t > 1 + slackV) return false;
    }
    return true;
}

std::vector<std::uint32_t> hiddenFaces(const std::vector<BakeItem>& items, const MeshData* units) {
    struct Cover {
        BakeFace face;
        glm::vec3 lo, hi;
        size_t owner;
    };
    auto bounds = [](const BakeFace& f, glm::vec3& lo, glm::vec3& hi) {
        lo = glm::min(glm::min(f.origin, f.origin + f.u), glm::min(f.origin + f.v, f.origin + f.u + f.v));
        hi = glm::max(glm::max(f.origin, f.origin + f.u), glm::max(f.origin + f.v, f.origin + f.u + f.v));
    };
    // Only boxes cover: a plane is seen from above alone, and round shapes are never flat.
    std::vector<Cover> covers;
    std::vector<std::vector<BakeFace>> faces(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const MeshShape shape = items[i].shape;
        if (shape != MeshShape::Box && shape != MeshShape::Plane) continue;
        faces[i] = flatFaces(items[i], units[static_cast<int>(shape)]);
        if (shape != MeshShape::Box) continue;
        for (const BakeFace& f : faces[i]) {
            Cover c{f, {}, {}, i};
            bounds(f, c.lo, c.hi);
            covers.push_back(c);
        }
    }
    std::vector<std::uint32_t> hidden(items.size(), 0);
    // Wider than coveredBy's own tolerance, so this cheap bounds test does not throw out a face
    // that coveredBy would accept.
    const glm::vec3 slack(1e-3f);
    for (size_t i = 0; i < items.size(); ++i) {
        for (size_t q = 0; q < faces[i].size(); ++q) {
            glm::vec3 lo, hi;
            bounds(faces[i][q], lo, hi);
            for (const Cover& c : covers) {
                // A box must not cover itself: in one thinner than the flush gap, opposite sides
                // would hide each other. The bounds tests ask for containment, not mere overlap.
                if (c.owner == i || glm::any(glm::lessThan(lo + slack, c.lo)) || glm::any(glm::greaterThan(hi - slack, c.hi))) continue;
                if (coveredBy(faces[i][q], c.face)) {
                    // Faces are numbered within 32 bits. Two equal boxes stacked flush each lose
                    // the face where they touch, as hidden faces still serve as covers.
                    hidden[i] |= 1u << q;
                    break;
                }
            }
        }
    }
    return hidden;
}

void bakeItem(const BakeItem& item, const MeshData& unit, const BakeSky& sky, const std::vector<BakeLight>& lights,
              BakedMesh& out) {
    if (item.shape != MeshShape::Box && item.shape != MeshShape::Plane) {
        const glm::mat3 linear(item.model);
        addTriangles(unit, glm::inverseTranspose(linear), glm::determinant(linear) < 0, item, sky, lights, out);
        return;
    }
    const std::vector<BakeFace> faces = flatFaces(item, unit);
    for (size_t q = 0; q < faces.size(); ++q) {
        // Only flat shapes heed the mask; the round ones have returned above.
        if ((item.hiddenFaces >> q) & 1u) continue;
        const BakeFace& f = faces[q];
        addQuad(f.origin, f.u, f.v, f.normal, f.flip, item, sky, lights, out);
    }
}

void appendBaked(const BakedMesh& part, BakedMesh& into) {
    // Must be read before the insert: with 100 vertices already in `into`, the part's index 3
    // becomes 103. `part` and `into` must be different meshes, since the insert can move the
    // vertices it would be reading.
    const auto first = static_cast<std::uint32_t>(into.vertices.size());
    into.vertices.insert(into.vertices.end(), part.vertices.begin(), part.vertices.end());
    into.indices.reserve(into.indices.size() + part.indices.size());
    for (std::uint32_t i : part.indices) into.indices.push_back(first + i);
}

} // namespace platform::sdl
