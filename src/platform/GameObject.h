#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Operations.h"

namespace platform {

class GameObject;
class Component;
class FieldReader;

/// Alive while its owner is; `Ref` watches it so a reference to a destroyed object reads as none.
struct LifeToken {};

/// A reference that turns into none when the object or component it names is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        life_ = target ? target->lifeToken() : std::weak_ptr<LifeToken>{};
    }
    T* get() const { return (ptr_ != nullptr && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const T* other) const { return get() == other; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<LifeToken> life_;
};

/// Position, rotation and scale, local to the parent. Conventions: Y up, +Z forward, +X right;
/// euler angles are degrees, applied as yaw (Y), then pitch (X, positive looks down), then roll (Z).
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    glm::vec3 localPosition{0, 0, 0};
    glm::quat localRotation{1, 0, 0, 0};
    glm::vec3 localScale{1, 1, 1};

    GameObject& gameObject() const { return owner_; }
    Transform* parent() const;

    glm::vec3 position() const;
    void setPosition(const glm::vec3& world);
    glm::quat rotation() const;
    void setRotation(const glm::quat& world);
    /// Degrees, each in [0, 360).
    glm::vec3 eulerAngles() const;
    void setEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);
    glm::vec3 lossyScale() const;

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    glm::mat4 localToWorld() const;
    glm::mat4 worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    glm::vec3 transformDirection(const glm::vec3& local) const;

    void translate(const glm::vec3& world);
    /// Turns so that +Z points at `target`, keeping +Y as close to world up as possible.
    void lookAt(const glm::vec3& target);
    /// Rotates by euler degrees about the local axes.
    void rotate(const glm::vec3& degrees);

    static glm::quat fromEuler(const glm::vec3& degrees);
    static glm::vec3 toEuler(const glm::quat& q);

    /// While one lives, the caller promises that no transform changes: a world matrix checked
    /// once is not checked again, so thousands of meshes under the same parents are read without
    /// walking up the same chain each time. Only for code that reads and never moves anything.
    class Steady {
    public:
        Steady();
        ~Steady();
        Steady(const Steady&) = delete;
        Steady& operator=(const Steady&) = delete;
    };

private:
    /// The world matrix, made again only when this transform's local values, its parent or the
    /// parent's world matrix changed since it was last made. The local values are public fields,
    /// so they are compared (bit for bit) rather than flagged when set.
    const glm::mat4& world() const;

    // What the check reads comes first, next to the local values.
    struct WorldCache {
        std::uint64_t steadyChecked = 0;  // the steady stretch it was last checked in
        std::uint64_t stamp = 0;  // 0: never made; else unique to each making, program-wide
        const Transform* parent = nullptr;
        std::uint64_t parentStamp = 0;
        glm::vec3 position{0};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1};
        glm::mat4 world{1};
    };

    GameObject& owner_;
    mutable WorldCache cache_;
};

/// The base of every behaviour attached to an object. The engine calls the capitalised hooks:
/// `Awake` once after creation (fields read), `OnEnable`/`OnDisable` when it becomes active or
/// inactive, `Start` once before its first update, `Update` every frame, `FixedUpdate` every fixed
/// step, `LateUpdate` after every frame's updates and routines, `OnDestroy` before it goes away.
/// Lower-case names (`update`, `fixedUpdate`) are left free for the game's own operations, which
/// the game root calls on its own schedule.
class Component {
public:
    virtual ~Component();
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    /// The type name the scene files use ("Camera", "SceneEntry").
    virtual const char* typeName() const = 0;
    /// Reads the fields a scene or prefab file gives this component.
    virtual void read(const FieldReader& fields);
    /// The operations bindings in scene and layout files may name (none by default).
    virtual const Operations& operations() const;
    /// Runs the declared operation `operation`; false when this component declares none so named.
    bool invoke(const std::string& operation, const std::string& argument);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics triggers: another collider entered, stays in or left this object's trigger.
    virtual void OnTriggerEnter(GameObject& /*other*/) {}
    virtual void OnTriggerStay(GameObject& /*other*/) {}
    virtual void OnTriggerExit(GameObject& /*other*/) {}

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Enabled and on an object active in the hierarchy.
    bool isActiveAndEnabled() const;

    std::weak_ptr<LifeToken> lifeToken() const { return life_; }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable ran and onDisable has not yet
    size_t typeNumber_ = kNoTypeNumber;  // the engine's number for its class, once asked
    static constexpr size_t kNoTypeNumber = ~size_t{0};
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

/// A named object of the scene with a transform, children and components.
class GameObject {
    // Read for every mesh and component each frame: together at the front, in few cache lines.
    GameObject* parent_ = nullptr;
    mutable std::uint64_t activeAt_ = ~std::uint64_t{0};  // the hierarchy version activeCached_ holds for
    mutable bool activeCached_ = false;
    bool active_ = true;
    bool destroyed_ = false;
    bool inScene_ = false;  // reachable from the engine's object lists: callbacks run
    Transform transform_{*this};

public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    GameObject* parent() const { return parent_; }
    /// Moves this object under `parent` (none: to the scene's top level). Keeps the world
    /// placement when `keepWorld` is true, else keeps the local values.
    void setParent(GameObject* parent, bool keepWorld = true);
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    /// Finds a descendant by a path of names ("Gun/Muzzle").
    GameObject* find(const std::string& path) const;
    /// Finds a descendant with this name at any depth (depth first).
    GameObject* findDeep(const std::string& name) const;
    GameObject* root();
    /// Takes `child` (a built tree) as the last child; it joins the scene if this object is in it.
    GameObject* adoptChild(std::unique_ptr<GameObject> child);

    /// Adds a component; it awakes at once (and enables, if the object is active in the scene).
    template <class T>
    T* addComponent() {
        auto owned = std::make_unique<T>();
        T* raw = owned.get();
        attach(std::move(owned));
        return raw;
    }
    Component* attach(std::unique_ptr<Component> component);
    /// Removes and destroys one component at once.
    void removeComponent(Component* component);

    template <class T>
    T* getComponent() const {
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (T* t = getComponent<T>()) return t;
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& c : components_) {
            if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        for (const auto& child : children_) {
            if (!includeInactive && !child->activeSelf()) continue;
            child->getComponentsInChildren<T>(out, includeInactive);
        }
    }
    template <class T>
    T* getComponentInParent() const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    Component* getComponentByType(const std::string& typeName) const;

    /// Calls `operation` on the first component that declares it. False when none does.
    bool invoke(const std::string& operation, const std::string& argument = "");
    /// The first component that declares `operation`, or none.
    Component* componentWithOperation(const std::string& operation) const;

    /// Counts every change to what the scene's object lists hold: objects added, moved, activated,
    /// destroyed; components attached, removed, enabled or disabled. A list built by walking the
    /// objects stays right while this number stays the same.
    static std::uint64_t hierarchyVersion();

    /// Marked by `Engine::destroy`; such an object is skipped and freed at the end of the frame.
    bool isDestroyed() const { return destroyed_; }
    bool inScene() const { return inScene_; }
    std::weak_ptr<LifeToken> lifeToken() const { return life_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    static void hierarchyChanged();
    void addChild(std::unique_ptr<GameObject> child);
    std::unique_ptr<GameObject> detachChild(GameObject* child);
    void propagateActive(bool wasActive);
    void setInScene(bool inScene);
    void markDestroyed();

    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
};

} // namespace platform
