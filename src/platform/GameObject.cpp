/*
 * Implements the object tree: transforms with cached world matrices, components with their
 * lifecycle, and parents that own their children. Changes to the tree or to the active and enabled
 * flags raise one shared version number, which makes cached answers expire; moving a transform
 * does not, as world matrices are checked by stamps of their own. Lifecycle callbacks depend on an
 * object being both in the scene and active, so methods that change either compare the state
 * before and after and hand the difference to `Engine`.
 */
#include "platform/GameObject.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/VecMath.h"

namespace platform {

// ---- Transform ----

Transform* Transform::parent() const {
    GameObject* p = owner_.parent();
    return p ? &p->transform() : nullptr;
}

namespace {

// Source of the number each recomputed world matrix gets. A cache with stamp 0 has not been
// computed yet.
std::uint64_t lastWorldStamp = 0;
std::uint64_t lastSteady = 0;
std::uint64_t steadyNow = 0;  // 0: things may move
int steadyDepth = 0;

} // namespace

Transform::Steady::Steady() {
    // Only the outermost section takes a new number; nested ones share it. A fresh number each
    // time keeps checks made in an earlier section from counting in this one.
    if (steadyDepth++ == 0) steadyNow = ++lastSteady;
}

Transform::Steady::~Steady() {
    if (--steadyDepth == 0) steadyNow = 0;
}

const glm::mat4& Transform::world() const {
    WorldCache& c = cache_;
    // Inside a steady section a transform is compared once and then answered from the cache. A
    // move made after that check stays unseen here until the outermost section ends.
    if (steadyNow != 0 && c.steadyChecked == steadyNow) return c.world;
    c.steadyChecked = steadyNow;
    const Transform* p = parent();
    // The parent's `world()` must run before its stamp is read, because that call may renew the
    // stamp.
    const glm::mat4* parentWorld = p ? &p->world() : nullptr;
    const std::uint64_t parentStamp = p ? p->cache_.stamp : 0;
    // A moved ancestor shows up here through the stamps: its child recomputes and gets a new
    // stamp, then the grandchild sees that one change, and so on down the chain.
    if (c.stamp != 0 && c.parent == p && c.parentStamp == parentStamp && sameBits(c.position, localPosition) &&
        sameBits(c.rotation, localRotation) && sameBits(c.scale, localScale)) {
        return c.world;
    }
    // Read right to left: a point is scaled, then rotated, then moved.
    const glm::mat4 local = glm::translate(glm::mat4(1), localPosition) * glm::toMat4(localRotation) *
                            glm::scale(glm::mat4(1), localScale);
    c.world = parentWorld ? *parentWorld * local : local;
    c.position = localPosition;
    c.rotation = localRotation;
    c.scale = localScale;
    c.parent = p;
    c.parentStamp = parentStamp;
    c.stamp = ++lastWorldStamp;
    return c.world;
}

glm::mat4 Transform::localToWorld() const { return world(); }

glm::mat4 Transform::worldToLocal() const { return glm::inverse(world()); }

glm::vec3 Transform::position() const {
    const Transform* p = parent();
    // The parent's matrix is enough, since an object's own rotation and scale do not move its
    // origin.
    return p ? glm::vec3(p->world() * glm::vec4(localPosition, 1)) : localPosition;
}

void Transform::setPosition(const glm::vec3& worldPosition) {
    const Transform* p = parent();
    // Undoes the parent's matrix: under an unrotated, unscaled parent at x = 5, world x = 7 is
    // stored as local x = 2.
    localPosition = p ? glm::vec3(p->worldToLocal() * glm::vec4(worldPosition, 1)) : worldPosition;
}

glm::quat Transform::rotation() const {
    const Transform* p = parent();
    // Multiplied up the chain instead of read from the world matrix, where scale is mixed in.
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::setRotation(const glm::quat& world) {
    const Transform* p = parent();
    // Normalised so that rounding errors do not build up over repeated calls.
    localRotation = p ? glm::normalize(glm::inverse(p->rotation()) * world) : glm::normalize(world);
}

glm::quat Transform::fromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat yaw = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat pitch = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat roll = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The roll about z applies first, then the pitch about x, then the yaw about y. `toEuler`
    // undoes exactly this order, so change both together.
    return yaw * pitch * roll;
}

namespace {
float wrapDegrees(float d) {
    // fmod keeps the sign: -30 stays -30 and becomes 330 below. A tiny negative value plus 360 can
    // round to 360 itself, which the last check turns into 0.
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
} // namespace

glm::vec3 Transform::toEuler(const glm::quat& q) {
    // Inverse of yaw * pitch * roll: read the rotated axes back.
    const glm::mat3 m = glm::toMat3(glm::normalize(q));
    // m[col][row]; forward = m[2], up = m[1], right = m[0]
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float pitch = std::asin(sinPitch);
    float yaw = 0;
    float roll = 0;
    // Beyond about 89.2 degrees of pitch both arguments of each atan2 come close to zero, so yaw
    // and roll can no longer be told apart.
    if (std::fabs(sinPitch) < 0.9999f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
        roll = 0;
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)), wrapDegrees(glm::degrees(roll))};
}

glm::vec3 Transform::eulerAngles() const { return toEuler(rotation()); }
void Transform::setEulerAngles(const glm::vec3& degrees) { setRotation(fromEuler(degrees)); }
glm::vec3 Transform::localEulerAngles() const { return toEuler(localRotation); }
void Transform::setLocalEulerAngles(const glm::vec3& degrees) { localRotation = fromEuler(degrees); }

glm::vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    // Multiplies axis by axis, which is only approximate for a rotated object under a parent
    // scaled unevenly.
    return p ? p->lossyScale() * localScale : localScale;
}

glm::vec3 Transform::forward() const { return glm::normalize(rotation() * glm::vec3(0, 0, 1)); }
glm::vec3 Transform::right() const { return glm::normalize(rotation() * glm::vec3(1, 0, 0)); }
glm::vec3 Transform::up() const { return glm::normalize(rotation() * glm::vec3(0, 1, 0)); }

glm::vec3 Transform::transformPoint(const glm::vec3& local) const {
    return glm::vec3(world() * glm::vec4(local, 1));
}
glm::vec3 Transform::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1));
}
// Rotation only: position and scale are left out, so the length is kept.
glm::vec3 Transform::transformDirection(const glm::vec3& local) const { return rotation() * local; }

void Transform::translate(const glm::vec3& world) { setPosition(position() + world); }

void Transform::lookAt(const glm::vec3& target) {
    const glm::vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(dir) < 1e-6f) return;
    const glm::vec3 f = glm::normalize(dir);
    glm::vec3 up(0, 1, 0);
    // Looking along the world's up axis would make the cross product below vanish, so z serves as
    // the reference instead.
    if (std::fabs(glm::dot(f, up)) > 0.9999f) up = glm::vec3(0, 0, 1);
    const glm::vec3 r = glm::normalize(glm::cross(up, f));
    const glm::vec3 u = glm::cross(f, r);
    // The columns are right, up and forward, matching `forward()` as the rotated z axis.
    setRotation(glm::quat_cast(glm::mat3(r, u, f)));
}

// Multiplying on the right turns the object about its own axes, not the parent's.
void Transform::rotate(const glm::vec3& degrees) { localRotation = glm::normalize(localRotation * fromEuler(degrees)); }

// ---- Component ----

Component::~Component() = default;

void Component::read(const FieldReader&) {}
const Operations& Component::operations() const {
    // Static because a reference to it is returned.
    static const Operations none;
    return none;
}

bool Component::invoke(const std::string& operation, const std::string& argument) {
    const Operations::Run* run = operations().find(operation);
    // False means that no such operation exists; how the operation itself went is not reported.
    if (run == nullptr) return false;
    (*run)(*this, argument);
    return true;
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_ != nullptr && owner_->activeInHierarchy() && !owner_->isDestroyed();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag and version change before the callbacks, so component lists requested inside them
    // are rebuilt with the new state. Outside the scene or on an inactive object only the flag
    // changes.
    GameObject::hierarchyChanged();
    if (owner_ == nullptr || !owner_->inScene() || !owner_->activeInHierarchy()) return;
    if (enabled) {
        Engine::enableComponent(*this);
    } else {
        Engine::disableComponent(*this);
    }
}

// ---- GameObject ----

namespace {
std::uint64_t hierarchyVersionNow = 0;
} // namespace

std::uint64_t GameObject::hierarchyVersion() { return hierarchyVersionNow; }
void GameObject::hierarchyChanged() { ++hierarchyVersionNow; }

GameObject::GameObject(std::string n) : name(std::move(n)) {}

GameObject::~GameObject() {
    // Cached component lists may still point into this object; the new version makes them rebuild
    // on their next use.
    hierarchyChanged();
    // Children first, then our own components, in reverse order of adding.
    children_.clear();
    while (!components_.empty()) components_.pop_back();
}

bool GameObject::activeInHierarchy() const {
    // Asked for every mesh and component each frame: walked up again only after the objects changed.
    if (activeAt_ == hierarchyVersionNow) return activeCached_;
    bool active = true;
    // Stops at the first inactive object on the way up, since one is enough to make everything
    // below it inactive.
    for (const GameObject* o = this; o != nullptr && active; o = o->parent_) active = o->active_;
    activeCached_ = active;
    activeAt_ = hierarchyVersionNow;
    return active;
}

void GameObject::setActive(bool active) {
    if (active_ == active) return;
    // Read before the flag changes, as `propagateActive` needs the old state to compare with.
    const bool was = activeInHierarchy();
    active_ = active;
    // Must come before `propagateActive`: with the version unchanged, `activeInHierarchy` would
    // return its cached old answer and no callback would run.
    hierarchyChanged();
    propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
    if (!inScene_ || destroyed_) return;
    const bool now = activeInHierarchy();
    // Switching an object under an inactive parent changes nothing in effect, so no callbacks are
    // due.
    if (now == wasActive) return;
    if (now) {
        Engine::activateTree(*this);
    } else {
        Engine::deactivateTree(*this);
    }
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

// Walks one path part per level through direct children: "a/b" takes the first child named "a",
// then looks for "b" in it. There is no way back, so a second child named "a" is not tried. An
// empty part, as after a trailing slash, matches only a child with an empty name.
GameObject* GameObject::find(const std::string& path) const {
    const GameObject* current = this;
    size_t begin = 0;
    while (current != nullptr && begin <= path.size()) {
        const size_t slash = path.find('/', begin);
        const std::string part = path.substr(begin, slash == std::string::npos ? std::string::npos : slash - begin);
        const GameObject* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name == part && !c->destroyed_) {
                next = c.get();
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) break;
        begin = slash + 1;
    }
    return const_cast<GameObject*>(current == this ? nullptr : current);
}

// Depth first: a child's whole subtree is searched before its next sibling, so a deep match can
// come before a shallower one.
GameObject* GameObject::findDeep(const std::string& childName) const {
    for (const auto& c : children_) {
        if (c->name == childName && !c->destroyed_) return c.get();
        if (GameObject* found = c->findDeep(childName)) return found;
    }
    return nullptr;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

void GameObject::setParent(GameObject* newParent, bool keepWorld) {
    if (newParent == parent_) return;
    // Walks up from the new parent, which also catches an object given itself as parent. A loop in
    // the tree would make it own itself and keep walks up the parents from ending.
    for (GameObject* p = newParent; p != nullptr; p = p->parent_) {
        if (p == this) {
            Log::error("setParent: " + name + " cannot be placed under its own child");
            return;
        }
    }
    // Taken before the object is detached, while its old parent chain still gives its world
    // values.
    const glm::vec3 worldPos = transform_.position();
    const glm::quat worldRot = transform_.rotation();
    const glm::vec3 worldScale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy();
    const bool wasInScene = inScene_;
    // From here until it is handed on, `self` is the only owner; returning in between would delete
    // this object.
    std::unique_ptr<GameObject> self = parent_ ? parent_->detachChild(this) : Engine::detachRoot(this);
    if (!self) {
        // Not owned by anything yet (being built): just link it.
        if (newParent) {
            Log::error("setParent: " + name + " has no owner");
        }
        return;
    }
    if (newParent) {
        newParent->addChild(std::move(self));
    } else {
        Engine::adoptRoot(std::move(self));
    }
    if (keepWorld) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
        const glm::vec3 parentScale = newParent ? newParent->transform().lossyScale() : glm::vec3(1);
        // World scale 6 under a parent scale of 2 gives local scale 3. The lower bound avoids
        // dividing by zero.
        transform_.localScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
    }
    // Moving between a live scene and a detached tree, or under an inactive parent, changes callbacks.
    const bool nowInScene = newParent ? newParent->inScene_ : true;
    // `setInScene` runs the callbacks for entering or leaving the scene itself; otherwise only a
    // change of the active state matters.
    if (wasInScene != nowInScene) {
        setInScene(nowInScene);
    } else {
        propagateActive(wasActive);
    }
}

GameObject* GameObject::adoptChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    addChild(std::move(child));
    // `addChild` only links the child; this brings its whole subtree into the scene and runs the
    // callbacks due.
    if (inScene_) raw->setInScene(true);
    return raw;
}

void GameObject::addChild(std::unique_ptr<GameObject> child) {
    child->parent_ = this;
    children_.push_back(std::move(child));
    hierarchyChanged();
}

std::unique_ptr<GameObject> GameObject::detachChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // Moved out before the erase, which would otherwise delete the child with its slot.
            std::unique_ptr<GameObject> owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            hierarchyChanged();
            return owned;
        }
    }
    return nullptr;
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->owner_ = this;
    components_.push_back(std::move(component));
    hierarchyChanged();
    // The owner is already set, so callbacks can reach the object. Awake comes before enable, and
    // neither runs here while the object is inactive or outside the scene.
    if (inScene_ && activeInHierarchy() && !destroyed_) {
        Engine::awakeComponent(*raw);
        if (raw->enabled_) Engine::enableComponent(*raw);
    }
    return raw;
}

void GameObject::removeComponent(Component* component) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == component) {
            // Disable, then OnDestroy, then the deletion. Each callback runs only if its
            // counterpart did, so a component that was not awoken gets no OnDestroy.
            if (component->enableCalled_) Engine::disableComponent(*component);
            if (component->awoken_) component->OnDestroy();
            components_.erase(it);
            hierarchyChanged();
            return;
        }
    }
}

Component* GameObject::getComponentByType(const std::string& typeName) const {
    for (const auto& c : components_) {
        if (typeName == c->typeName()) return c.get();
    }
    return nullptr;
}

bool GameObject::invoke(const std::string& operation, const std::string& argument) {
    Component* c = componentWithOperation(operation);
    return c != nullptr && c->invoke(operation, argument);
}

Component* GameObject::componentWithOperation(const std::string& operation) const {
    for (const auto& c : components_) {
        // The first component in order of adding wins, so `invoke` does not reach a later one with
        // the same operation.
        if (c->operations().find(operation) != nullptr) return c.get();
    }
    return nullptr;
}

void GameObject::setInScene(bool inScene) {
    if (inScene_ == inScene) return;
    std::vector<GameObject*> subtree{this};
    // The list grows while it is walked, so it goes by index: push_back may move the storage and
    // break iterators.
    for (size_t i = 0; i < subtree.size(); ++i) {
        for (auto& c : subtree[i]->children_) subtree.push_back(c.get());
    }
    if (inScene) {
        // The whole subtree is marked before any callback runs, so callbacks see every object in
        // it as in the scene. Leaving mirrors this: deactivation comes first, the marks are
        // cleared after it.
        for (GameObject* o : subtree) o->inScene_ = true;
        if (activeInHierarchy()) Engine::activateTree(*this);
    } else {
        if (activeInHierarchy()) Engine::deactivateTree(*this);
        for (GameObject* o : subtree) o->inScene_ = false;
    }
}

// Ends the lifecycle but frees nothing; the memory stays until the owner lets go of the object.
// Children go first, so a parent's callbacks run after those of its subtree.
void GameObject::markDestroyed() {
    if (destroyed_) return;
    for (auto& c : children_) c->markDestroyed();
    if (inScene_ && activeInHierarchy()) {
        for (auto& c : components_) {
            if (c->enableCalled_) Engine::disableComponent(*c);
        }
    }
    for (auto& c : components_) {
        // Outside the active check above: a component awoken earlier gets its OnDestroy even if
        // the object is inactive now.
        if (c->awoken_) c->OnDestroy();
        c->life_.reset();
    }
    // Set after the callbacks, so during them this object does not yet count as destroyed.
    destroyed_ = true;
    life_.reset();
    hierarchyChanged();
}

} // namespace platform
