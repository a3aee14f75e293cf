/*
 * Keeps a Bullet collision world in step with the enabled colliders, answers ray, sweep and
 * overlap queries from it, and turns trigger contacts into hooks on components. Enabling a
 * collider places its body and adds it to one shared world; disabling takes it out. Queries check
 * their input, bring moved bodies up to date through syncTransforms, then let a callback with a
 * Filter pick the colliders that count. After each fixed step updateTriggers compares the pairs
 * touching now with the remembered ones and sends enter, stay and exit events. ensureInstalled,
 * called from Awake, registers the engine callbacks behind this.
 */
#include "platform/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>
#include <map>
#include <set>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/VecMath.h"

namespace platform {

glm::vec3 Physics::gravity{0, -9.81f, 0};

namespace {

btVector3 toBt(const glm::vec3& v) { return {v.x, v.y, v.z}; }
glm::vec3 toGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
// Bullet's constructor takes x, y, z, w, while glm's takes w first, as in the identity
// glm::quat(1, 0, 0, 0) used below.
btQuaternion toBt(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }

/// The unit direction of a query, or none for a zero or broken one.
std::optional<glm::vec3> unitDirection(const glm::vec3& direction) {
    if (!finite(direction)) return std::nullopt;
    const float length = glm::length(direction);
    if (length < 1e-6f) return std::nullopt;
    return direction / length;
}

/// The reach of a query: none when it is not a positive number.
std::optional<float> reach(float maxDistance) {
    if (!(maxDistance > 0)) return std::nullopt;  // also catches NaN
    return std::min(maxDistance, kUnlimitedDistance);
}

bool sameExtent(const ColliderExtent& a, const ColliderExtent& b) {
    return a.kind == b.kind && a.halfExtents == b.halfExtents && a.radius == b.radius && a.height == b.height;
}

} // namespace

/// The collision world's side of one collider: the Bullet object and shape, and the transform
/// chain it was last placed from, so an unchanged object costs a few comparisons per sync.
struct ColliderBody {
    // One object of the chain, the collider's own first and its parents after it. The pointer is
    // only compared, not followed, so it may outlive the object it names.
    struct Link {
        const GameObject* object = nullptr;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
    };
    // Handed out once and not reused, so a pair key can't mistake a new collider for a destroyed
    // one at the same address.
    std::uint64_t serial = 0;
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    ColliderExtent builtFor;  // the extent `shape` was made for
    std::vector<Link> chain;
    glm::vec3 placedCenter{0};
    glm::vec4 placedSize{0};
    bool placed = false;
    bool inWorld = false;
};

namespace {

// A collider pair remembered between trigger updates. The objects are held by Ref because they may
// be destroyed before the exit event is due.
struct PairState {
    Ref<GameObject> trigger;
    Ref<GameObject> other;
    // False only from the pair's insertion to the event pass of the same update, which queues
    // OnTriggerEnter and sets it.
    bool entered = false;
};

// Members are built top to bottom and the Bullet parts take the addresses of earlier ones, so
// their order must stay.
struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    // Only queries run here, never a simulation: no pair cache to keep up.
    btNullPairCache pairCache;
    btDbvtBroadphase broadphase{&pairCache};
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<Collider*> colliders;
    std::map<std::pair<std::uint64_t, std::uint64_t>, PairState> pairs;  // (trigger, other) serials
    std::weak_ptr<int> hooks;  // alive while the engine holds our hooks
    std::uint64_t nextSerial = 1;
};

/// Never destroyed: colliders of objects freed at program exit may still unregister.
World& world() {
    static World* w = new World;
    return *w;
}

Collider* colliderOf(const btCollisionObject* o) {
    return o ? static_cast<Collider*>(o->getUserPointer()) : nullptr;
}

/// A hit of a query: point and normal in world space, the distance along the query, the collider.
RaycastHit hitOf(const btVector3& point, const btVector3& normal, float distance, const btCollisionObject* object) {
    RaycastHit hit;
    hit.point = toGlm(point);
    hit.normal = glm::normalize(toGlm(normal));
    hit.distance = distance;
    hit.collider = colliderOf(object);
    hit.gameObject = hit.collider ? &hit.collider->gameObject() : nullptr;
    return hit;
}

// What a query lets through. `ignore` drops one collider by the caller's choice, while `self` also
// tells Contacts which side of a contact is the querying shape.
struct Filter {
    unsigned layerMask = kAllLayers;
    bool includeTriggers = false;
    const Collider* ignore = nullptr;
    const btCollisionObject* self = nullptr;  // the query's own shape, for overlap tests
};

bool accepts(const Filter& f, const btCollisionObject* o) {
    // updateTriggers tests a body that is itself in the world, so without the self check it would
    // be offered its own proxy.
    if (o == nullptr || o == f.self) return false;
    const Collider* c = colliderOf(o);
    if (c == nullptr || c == f.ignore) return false;
    if (c->isTrigger && !f.includeTriggers) return false;
    return onLayers(c->gameObject().layer, f.layerMask);
}

// Bullet keeps the collision object in the proxy's m_clientObject. The callbacks below use this in
// place of Bullet's own group and mask test, so the Filter alone decides.
bool acceptsProxy(const Filter& f, const btBroadphaseProxy* proxy) {
    return accepts(f, static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, Filter f) : ClosestRayResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsProxy(filter, proxy); }
    Filter filter;
};

struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(const btVector3& f, const btVector3& t, float len, Filter flt) : from(f), to(t), length(len), filter(flt) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsProxy(filter, proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        const btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // The fraction runs from 0 at `from` to 1 at `to`, so 0.25 of a ray of length 10 gives a
        // distance of 2.5.
        hits.push_back(hitOf(from.lerp(to, r.m_hitFraction), n, static_cast<float>(r.m_hitFraction) * length,
                             r.m_collisionObject));
        return m_closestHitFraction;  // keep the full length: every hit counts
    }
    btVector3 from;
    btVector3 to;
    float length = 0;
    Filter filter;
    std::vector<RaycastHit> hits;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, Filter f) : ClosestConvexResultCallback(from, to), filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsProxy(filter, proxy); }
    Filter filter;
};

/// The colliders touching a query object, and the deepest sinking into one of them.
struct Contacts : btCollisionWorld::ContactResultCallback {
    explicit Contacts(Filter f) : filter(f) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return acceptsProxy(filter, proxy); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        const float touching = 1e-4f;
        const float distance = static_cast<float>(cp.getDistance());
        // Bullet also reports points that are close but apart, with a positive distance. Gaps up
        // to 0.0001 count as touching; sinking gives a negative distance and passes.
        if (distance > touching) return 0;
        const bool selfIsA = w0->getCollisionObject() == filter.self;
        const btCollisionObject* other = selfIsA ? w1->getCollisionObject() : w0->getCollisionObject();
        Collider* c = colliderOf(other);
        if (c != nullptr && std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
        // `deepest` starts at 0, so a mere touch leaves pushOut at zero and only real sinking sets
        // a direction.
        if (distance < deepest) {
            deepest = distance;
            // The normal on B points from B towards A: out of the other collider when we are A.
            const glm::vec3 n = toGlm(cp.m_normalWorldOnB);
            pushOut = selfIsA ? n : -n;
        }
        return 0;
    }
    Filter filter;
    std::vector<Collider*> found;
    float deepest = 0;
    glm::vec3 pushOut{0};
};

// Builds the Bullet shape for an extent. Box half extents and radii are held at 0.001 or more, so
// a flat or tiny collider keeps some volume. An unknown kind falls back to a sphere of radius 0.5.
std::unique_ptr<btCollisionShape> makeShape(const ColliderExtent& e) {
    switch (e.kind) {
    case ColliderShape::Box: {
        const glm::vec3 half = glm::max(e.halfExtents, glm::vec3(1e-3f));
        auto box = std::make_unique<btBoxShape>(toBt(half));
        // Bullet rounds boxes by their margin; a thin wall needs a thinner one.
        const float smallest = std::min(half.x, std::min(half.y, half.z));
        // A smallest half extent of 0.05 gets a margin of 0.01; from 0.2 upwards the margin stays
        // at 0.04.
        box->setMargin(std::clamp(smallest * 0.2f, 1e-3f, 0.04f));
        return box;
    }
    case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(std::max(e.radius, 1e-3f));
    case ColliderShape::Capsule: {
        const float r = std::max(e.radius, 1e-3f);
        // btCapsuleShape takes the length between the two sphere centres, while e.height is the
        // whole height: height 2 with radius 0.5 leaves 1.
        return std::make_unique<btCapsuleShape>(r, std::max(0.0f, e.height - 2 * r));
    }
    }
    return std::make_unique<btSphereShape>(0.5f);
}

void place(Collider& c, ColliderBody& b);

/// Places the body when its object, its parents, its centre or its size changed since last time.
void sync(Collider& c, ColliderBody& b) {
    bool same = b.placed && b.placedCenter == c.center && b.placedSize == c.sizeFields();
    size_t depth = 0;
    // Walks up the parents only while the links match. Comparing local values is enough, because a
    // moved ancestor shows in its own link, and no world transform has to be computed.
    for (const GameObject* o = &c.gameObject(); same && o != nullptr; o = o->parent(), ++depth) {
        const Transform& t = o->transform();
        same = depth < b.chain.size() && b.chain[depth].object == o && b.chain[depth].position == t.localPosition &&
               b.chain[depth].rotation == t.localRotation && b.chain[depth].scale == t.localScale;
    }
    // The depth check catches a chain that got shorter: a collider detached from its parent
    // matches its first link but leaves one over.
    if (same && depth == b.chain.size()) return;
    place(c, b);
}

// Brings shape, remembered chain and world transform up to date. It works in or out of the world;
// the inWorld checks skip the steps that need the body to be registered with Bullet.
void place(Collider& c, ColliderBody& b) {
    World& w = world();
    const ColliderExtent e = c.extent();
    if (!b.shape || !sameExtent(e, b.builtFor)) {
        // A new shape changes the broadphase bounds: leave the world and come back.
        const bool wasIn = b.inWorld;
        if (wasIn) w.world.removeCollisionObject(&b.object);
        b.shape = makeShape(e);
        b.builtFor = e;
        b.object.setCollisionShape(b.shape.get());
        if (wasIn) w.world.addCollisionObject(&b.object);
    }
    b.chain.clear();
    for (const GameObject* o = &c.gameObject(); o != nullptr; o = o->parent()) {
        const Transform& t = o->transform();
        b.chain.push_back({o, t.localPosition, t.localRotation, t.localScale});
    }
    b.placedCenter = c.center;
    b.placedSize = c.sizeFields();
    b.placed = true;
    btTransform t;
    t.setOrigin(toBt(c.worldCenter()));
    t.setRotation(toBt(c.worldRotation()));
    b.object.setWorldTransform(t);
    if (b.inWorld) w.world.updateSingleAabb(&b.object);
}

/// Calls a trigger hook on the live components of `target`, with `other` as the argument.
void tell(GameObject* target, GameObject* other, void (Component::*hook)(GameObject&), const char* what) {
    if (target == nullptr || other == nullptr || !target->inScene()) return;
    // Collects the components first, because a hook may add or remove some and so disturb the list
    // being walked.
    std::vector<Ref<Component>> list;
    for (const auto& c : target->components()) list.emplace_back(c.get());
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
        if (c == nullptr || !c->isActiveAndEnabled()) continue;
        try {
            (c->*hook)(*other);
        } catch (const std::exception& e) {
            Log::error(std::string(what) + " of " + c->typeName() + " on " + target->name + ": " + e.what());
        }
    }
}

/// A capsule query shape from two end-sphere centres.
struct CapsuleQuery {
    std::unique_ptr<btConvexShape> shape;
    btTransform transform;
};

// Shape and transform together put the end spheres at p1 and p2. With p1 (0, 0, 0), p2 (0, 2, 0)
// and radius 0.5 the origin is (0, 1, 0) and the whole capsule is 3 high. Bullet's capsule stands
// along Y, hence the turn from +Y onto the axis; coinciding centres have no axis and give a
// sphere.
CapsuleQuery capsuleBetween(const glm::vec3& p1, const glm::vec3& p2, float radius) {
    CapsuleQuery q;
    const glm::vec3 axis = p2 - p1;
    const float length = glm::length(axis);
    q.transform.setIdentity();
    q.transform.setOrigin(toBt((p1 + p2) * 0.5f));
    if (length < 1e-6f) {
        q.shape = std::make_unique<btSphereShape>(radius);
        return q;
    }
    q.shape = std::make_unique<btCapsuleShape>(radius, length);
    q.transform.setRotation(toBt(glm::rotation(glm::vec3(0, 1, 0), axis / length)));
    return q;
}

// Moves a shape in a straight line without turning it and returns the first accepted hit. The
// hit's distance is how far the shape travelled, not how far the contact point lies from the
// start.
std::optional<RaycastHit> sweep(const btConvexShape& shape, const btTransform& from, const glm::vec3& direction,
                                float maxDistance, const Filter& filter) {
    const std::optional<glm::vec3> dir = unitDirection(direction);
    const std::optional<float> dist = reach(maxDistance);
    if (!dir || !dist || !finite(toGlm(from.getOrigin()))) return std::nullopt;
    // Bodies follow their objects only when synced, so a query right after a move would otherwise
    // see the old places.
    Physics::syncTransforms();
    btTransform to = from;
    to.setOrigin(from.getOrigin() + toBt(*dir * *dist));
    ClosestSweep cb(from.getOrigin(), to.getOrigin(), filter);
    world().world.convexSweepTest(&shape, from, to, cb, 0);
    if (!cb.hasHit()) return std::nullopt;
    return hitOf(cb.m_hitPointWorld, cb.m_hitNormalWorld, static_cast<float>(cb.m_closestHitFraction) * *dist,
                 cb.m_hitCollisionObject);
}

// Tests a temporary object that is never added to the world, so it needs no removal and other
// queries can't meet it. The colliders come back without duplicates, in the order Bullet reports
// them.
std::vector<Collider*> overlap(btCollisionShape& shape, const btTransform& at, const Filter& base) {
    Physics::syncTransforms();
    btCollisionObject probe;
    probe.setCollisionShape(&shape);
    probe.setWorldTransform(at);
    Filter f = base;
    f.self = &probe;
    Contacts cb(f);
    world().world.contactTest(&probe, cb);
    return cb.found;
}

} // namespace

// ---- colliders ----

Collider::Collider() : body_(std::make_unique<ColliderBody>()) {
    body_->serial = world().nextSerial++;
    body_->object.setUserPointer(this);
}

Collider::~Collider() {
    // Without this the world and the collider list would keep pointers to a freed collider.
    if (body_->inWorld) OnDisable();
}

void Collider::read(const FieldReader& f) {
    isTrigger = f.getBool("isTrigger", isTrigger);
    center = f.getVec3("center", center);
    if (!finite(center)) f.fail("'center' should be finite numbers");
}

void Collider::Awake() { Physics::ensureInstalled(); }

void Collider::OnEnable() {
    if (body_->inWorld) return;
    World& w = world();
    // Placing comes first, as addCollisionObject reads the shape and transform for the body's
    // bounds. inWorld is still false here, so place() leaves the world alone.
    place(*this, *body_);
    w.world.addCollisionObject(&body_->object);
    body_->inWorld = true;
    w.world.updateSingleAabb(&body_->object);
    w.colliders.push_back(this);
}

void Collider::OnDisable() {
    if (!body_->inWorld) return;
    World& w = world();
    w.world.removeCollisionObject(&body_->object);
    body_->inWorld = false;
    // The next updateTriggers no longer finds this collider touching anything and queues
    // OnTriggerExit for its remembered pairs.
    w.colliders.erase(std::remove(w.colliders.begin(), w.colliders.end(), this), w.colliders.end());
}

bool Collider::inWorld() const { return body_->inWorld; }

glm::vec3 Collider::worldCenter() const { return transform().transformPoint(center); }

glm::quat Collider::worldRotation() const {
    if (staysUpright()) return glm::quat(1, 0, 0, 0);
    return glm::normalize(transform().rotation());
}

void Collider::triangulate(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const ColliderExtent e = extent();
    const glm::mat4 world = glm::translate(glm::mat4(1), worldCenter()) * glm::mat4_cast(worldRotation());
    const int base = static_cast<int>(vertices.size());
    auto put = [&](const glm::vec3& local) { vertices.push_back(glm::vec3(world * glm::vec4(local, 1))); };
    if (e.kind == ColliderShape::Box) {
        const glm::vec3 h = e.halfExtents;
        // Bits 0, 1 and 2 of the index choose the side on x, y and z: corner 5 is (+x, -y, +z).
        for (int i = 0; i < 8; ++i) put({(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z});
        // Two triangles per face, wound counter-clockwise seen from outside.
        static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                         {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
        for (const auto& f : faces) {
            for (int k = 0; k < 3; ++k) indices.push_back(base + f[k]);
        }
        return;
    }
    // Spheres and capsules: rings of a low-poly sphere, split at the equator by the cylinder.
    const int segments = 12;
    // Each half has 4 rings from pole to equator, so 8 rings of 12 vertices make 96 in all. The
    // band between the two equator rings is the cylinder; for a sphere it has no height.
    const int halfRings = 3;
    const float r = e.radius;
    const float cylinderHalf = e.kind == ColliderShape::Capsule ? std::max(0.0f, e.height * 0.5f - r) : 0.0f;
    std::vector<std::pair<float, float>> rings;  // (height, ring radius), bottom to top
    for (int i = 0; i <= halfRings; ++i) {
        const float a = -glm::half_pi<float>() + glm::half_pi<float>() * static_cast<float>(i) / halfRings;
        rings.emplace_back(std::sin(a) * r - cylinderHalf, std::cos(a) * r);
    }
    for (int i = 0; i <= halfRings; ++i) {
        const float a = glm::half_pi<float>() * static_cast<float>(i) / halfRings;
        rings.emplace_back(std::sin(a) * r + cylinderHalf, std::cos(a) * r);
    }
    for (const auto& [y, rr] : rings) {
        for (int s = 0; s < segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / segments;
            put({std::cos(a) * rr, y, std::sin(a) * rr});
        }
    }
    const int ringCount = static_cast<int>(rings.size());
    for (int i = 0; i + 1 < ringCount; ++i) {
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours on one ring, c and d the points above them. The modulo joins
            // segment 11 back to segment 0, and the order a, c, b faces outwards.
            const int a = base + i * segments + s;
            const int b = base + i * segments + (s + 1) % segments;
            const int c = a + segments;
            const int d = b + segments;
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
}

void BoxCollider::read(const FieldReader& f) {
    Collider::read(f);
    size = f.getVec3("size", size);
    if (!finite(size) || size.x <= 0 || size.y <= 0 || size.z <= 0) f.fail("'size' should be three positive numbers");
}

ColliderExtent BoxCollider::extent() const {
    ColliderExtent e;
    e.kind = ColliderShape::Box;
    // Scale can be negative for a mirrored object, hence the absolute value: size 2 at scale -3
    // gives a half extent of 3.
    e.halfExtents = glm::abs(size * transform().lossyScale()) * 0.5f;
    return e;
}

void SphereCollider::read(const FieldReader& f) {
    Collider::read(f);
    radius = f.getFloat("radius", radius);
    if (!(radius > 0) || !std::isfinite(radius)) f.fail("'radius' should be a positive number");
}

ColliderExtent SphereCollider::extent() const {
    const glm::vec3 s = glm::abs(transform().lossyScale());
    ColliderExtent e;
    e.kind = ColliderShape::Sphere;
    // A sphere can't stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives 1.5.
    e.radius = radius * std::max(s.x, std::max(s.y, s.z));
    return e;
}

void CapsuleCollider::read(const FieldReader& f) {
    Collider::read(f);
    radius = f.getFloat("radius", radius);
    height = f.getFloat("height", height);
    if (!(radius > 0) || !std::isfinite(radius)) f.fail("'radius' should be a positive number");
    // Height 0 is accepted because capsuleExtent raises it to at least twice the radius.
    if (!(height >= 0) || !std::isfinite(height)) f.fail("'height' should be a number of 0 or more");
}

// Scales a capsule that stands along Y: x and z widen the radius, y stretches the height. The
// whole height never falls below two radii, so radius 0.5 and height 2 at scale (2, 1, 1) give
// radius 1 and height 2, which is a sphere.
ColliderExtent capsuleExtent(float radius, float height, const glm::vec3& scale) {
    const glm::vec3 s = glm::abs(scale);
    ColliderExtent e;
    e.kind = ColliderShape::Capsule;
    e.radius = radius * std::max(s.x, s.z);
    e.height = std::max(height * s.y, 2 * e.radius);
    return e;
}

ColliderExtent CapsuleCollider::extent() const { return capsuleExtent(radius, height, transform().lossyScale()); }

// ---- queries ----

std::optional<RaycastHit> Physics::raycast(const Ray& ray, float maxDistance, unsigned layerMask, bool includeTriggers,
                                           const Collider* ignore) {
    const std::optional<glm::vec3> dir = unitDirection(ray.direction);
    const std::optional<float> dist = reach(maxDistance);
    if (!dir || !dist || !finite(ray.origin)) return std::nullopt;
    syncTransforms();
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + *dir * *dist);
    ClosestRay cb(from, to, Filter{layerMask, includeTriggers, ignore, nullptr});
    world().world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    // The direction was made a unit vector, so fraction times reach is a world distance, whatever
    // length the caller's direction had.
    return hitOf(cb.m_hitPointWorld, cb.m_hitNormalWorld, static_cast<float>(cb.m_closestHitFraction) * *dist,
                 cb.m_collisionObject);
}

std::vector<RaycastHit> Physics::raycastAll(const Ray& ray, float maxDistance, unsigned layerMask, bool includeTriggers,
                                            const Collider* ignore) {
    const std::optional<glm::vec3> dir = unitDirection(ray.direction);
    const std::optional<float> dist = reach(maxDistance);
    if (!dir || !dist || !finite(ray.origin)) return {};
    syncTransforms();
    const btVector3 from = toBt(ray.origin);
    const btVector3 to = toBt(ray.origin + *dir * *dist);
    AllRays cb(from, to, *dist, Filter{layerMask, includeTriggers, ignore, nullptr});
    world().world.rayTest(from, to, cb);
    // Bullet doesn't report hits by distance. Hits at equal distance keep the order they were
    // reported in.
    std::stable_sort(cb.hits.begin(), cb.hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return cb.hits;
}

std::optional<RaycastHit> Physics::sphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                                              float maxDistance, unsigned layerMask, bool includeTriggers,
                                              const Collider* ignore) {
    if (!(radius > 0) || !std::isfinite(radius)) return std::nullopt;
    btSphereShape sphere(radius);
    btTransform from;
    from.setIdentity();
    from.setOrigin(toBt(origin));
    return sweep(sphere, from, direction, maxDistance, Filter{layerMask, includeTriggers, ignore, nullptr});
}

std::optional<RaycastHit> Physics::capsuleCast(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                               const glm::vec3& direction, float maxDistance, unsigned layerMask,
                                               bool includeTriggers, const Collider* ignore) {
    if (!(radius > 0) || !std::isfinite(radius) || !finite(point1) || !finite(point2)) return std::nullopt;
    const CapsuleQuery q = capsuleBetween(point1, point2, radius);
    return sweep(*q.shape, q.transform, direction, maxDistance, Filter{layerMask, includeTriggers, ignore, nullptr});
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, unsigned layerMask,
                                              bool includeTriggers, const Collider* ignore) {
    if (!(radius > 0) || !std::isfinite(radius) || !finite(center)) return {};
    btSphereShape sphere(radius);
    btTransform at;
    at.setIdentity();
    at.setOrigin(toBt(center));
    return overlap(sphere, at, Filter{layerMask, includeTriggers, ignore, nullptr});
}

std::vector<Collider*> Physics::overlapCapsule(const glm::vec3& point1, const glm::vec3& point2, float radius,
                                               unsigned layerMask, bool includeTriggers, const Collider* ignore) {
    if (!(radius > 0) || !std::isfinite(radius) || !finite(point1) || !finite(point2)) return {};
    CapsuleQuery q = capsuleBetween(point1, point2, radius);
    return overlap(*q.shape, q.transform, Filter{layerMask, includeTriggers, ignore, nullptr});
}

std::vector<Collider*> Physics::overlapBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation,
                                           unsigned layerMask, bool includeTriggers, const Collider* ignore) {
    if (!finite(center) || !finite(halfExtents) || halfExtents.x <= 0 || halfExtents.y <= 0 || halfExtents.z <= 0) return {};
    ColliderExtent e;
    e.kind = ColliderShape::Box;
    e.halfExtents = halfExtents;
    std::unique_ptr<btCollisionShape> box = makeShape(e);
    btTransform at;
    at.setOrigin(toBt(center));
    at.setRotation(toBt(glm::normalize(rotation)));
    return overlap(*box, at, Filter{layerMask, includeTriggers, ignore, nullptr});
}

// Returns the shift that moves the capsule out of solid colliders, or zero when it is free or the
// input is bad. The Filter leaves triggers out. In a tight spot some overlap may remain after the
// last round.
glm::vec3 Physics::capsulePenetration(const glm::vec3& point1, const glm::vec3& point2, float radius, unsigned layerMask,
                                      const Collider* ignore) {
    glm::vec3 total{0};
    if (!(radius > 0) || !std::isfinite(radius) || !finite(point1) || !finite(point2)) return total;
    syncTransforms();
    // Out of the deepest contact first, a few rounds: corners need more than one push.
    const int rounds = 4;
    const float margin = 1e-3f;
    for (int i = 0; i < rounds; ++i) {
        CapsuleQuery q = capsuleBetween(point1 + total, point2 + total, radius);
        btCollisionObject probe;
        probe.setCollisionShape(q.shape.get());
        probe.setWorldTransform(q.transform);
        Contacts cb(Filter{layerMask, false, ignore, &probe});
        world().world.contactTest(&probe, cb);
        if (cb.deepest >= -margin) break;
        // A depth of 0.2 gives a push of 0.2005, the depth plus half the margin along the contact
        // normal, and the next round tests from there. Sinking of 0.001 or less has already ended
        // the loop.
        total += cb.pushOut * (-cb.deepest + margin * 0.5f);
    }
    return total;
}

// ---- triggers and the engine hooks ----

void Physics::ensureInstalled() {
    World& w = world();
    if (!w.hooks.expired()) return;
    // Both callbacks own the token and `hooks` only watches it. When the engine drops the
    // callbacks the token dies, and the next call registers them again.
    auto token = std::make_shared<int>(0);
    w.hooks = token;
    Engine::onAfterFixedStep([token] {
        (void)token;
        Physics::updateTriggers();
    });
    Engine::onSceneUnloaded([token] {
        (void)token;
        // Pairs of the old scene are forgotten without exit events.
        world().pairs.clear();
    });
}

void Physics::syncTransforms() {
    for (Collider* c : world().colliders) sync(*c, *c->body_);
}

// Finds the touching pairs, compares them with the remembered ones, then sends the events. A pair
// that touches in steps 1 and 2 and is apart in step 3 gets enter, stay and exit, and is erased
// with the exit.
void Physics::updateTriggers() {
    World& w = world();
    syncTransforms();
    std::set<std::pair<std::uint64_t, std::uint64_t>> touching;
    const std::vector<Collider*> snapshot = w.colliders;
    for (Collider* trigger : snapshot) {
        if (!trigger->isTrigger) continue;
        // Triggers don't report each other: the Filter lets only solid colliders through, on any
        // layer.
        Contacts cb(Filter{kAllLayers, false, nullptr, &trigger->body_->object});
        w.world.contactTest(&trigger->body_->object, cb);
        for (Collider* other : cb.found) {
            // A trigger and a solid collider on one object would otherwise notify their own
            // object.
            if (&other->gameObject() == &trigger->gameObject()) continue;
            // Keys are per collider, not per object, so an object with two solid colliders in one
            // trigger gets two enter events.
            const auto key = std::make_pair(trigger->body_->serial, other->body_->serial);
            touching.insert(key);
            if (w.pairs.count(key) == 0) {
                PairState p;
                p.trigger.reset(&trigger->gameObject());
                p.other.reset(&other->gameObject());
                w.pairs.emplace(key, p);
            }
        }
    }
    // Work out every event first: the callbacks may move, disable or destroy anything.
    struct Event {
        Ref<GameObject> trigger;
        Ref<GameObject> other;
        void (Component::*hook)(GameObject&);
        const char* what;
    };
    std::vector<Event> events;
    for (auto it = w.pairs.begin(); it != w.pairs.end();) {
        PairState& p = it->second;
        // This also covers colliders disabled or destroyed since the last update, as they are no
        // longer in the world to be found.
        if (touching.count(it->first) == 0) {
            events.push_back({p.trigger, p.other, &Component::OnTriggerExit, "OnTriggerExit"});
            it = w.pairs.erase(it);
            continue;
        }
        if (!p.entered) {
            p.entered = true;
            events.push_back({p.trigger, p.other, &Component::OnTriggerEnter, "OnTriggerEnter"});
        } else {
            events.push_back({p.trigger, p.other, &Component::OnTriggerStay, "OnTriggerStay"});
        }
        ++it;
    }
    // Exits first, so an object that left one trigger and entered another hears it in that order.
    std::stable_partition(events.begin(), events.end(),
                          [](const Event& e) { return e.hook == &Component::OnTriggerExit; });
    for (const Event& e : events) {
        // `events` is local and the Refs are asked again for each call, so a hook may destroy an
        // object or clear the remembered pairs. tell() skips an object that is gone or out of the
        // scene.
        tell(e.trigger.get(), e.other.get(), e.hook, e.what);
        tell(e.other.get(), e.trigger.get(), e.hook, e.what);
    }
}

int Physics::colliderCount() { return static_cast<int>(world().colliders.size()); }

} // namespace platform
