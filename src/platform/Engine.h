#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/GameObject.h"

namespace platform {

/// Scene-wide look set by the scene file: fog, ambient light, sky.
struct RenderSettings {
    bool fog = false;
    glm::vec3 fogColor{0.05f, 0.05f, 0.07f};
    float fogStart = 10;
    float fogEnd = 40;
    glm::vec3 ambient{0.35f, 0.35f, 0.4f};
    bool sky = true;
    glm::vec3 skyTop{0.25f, 0.35f, 0.55f};
    glm::vec3 skyBottom{0.6f, 0.65f, 0.7f};
};

/// A timed routine's body: runs, then returns the seconds to wait before it runs again
/// (scaled time); a negative value ends the routine.
using RoutineBody = std::function<float()>;

/// The object model's owner and the frame driver: the current scene's objects, the objects that
/// survive scene loads, end-of-frame and delayed destruction, scene loads, timed routines.
class Engine {
public:
    /// Puts a built object tree into the current scene (top level) and runs its awake/enable.
    static GameObject* add(std::unique_ptr<GameObject> object);
    /// Creates an empty object at the top level of the scene.
    static GameObject* create(const std::string& name);
    /// Destroys at the end of the frame (or `delay` seconds later); the object stays until then.
    static void destroy(GameObject* object, float delay = 0);
    /// The top-level object `object` belongs to survives every later scene load.
    static void dontDestroyOnLoad(GameObject* object);

    /// Loads the scene `assets/scenes/NAME.json` at the end of this frame, replacing every
    /// object that does not survive scene loads. False when there is no such scene.
    static bool loadScene(const std::string& name);
    /// The loaded scene's name ("" before the first load).
    static const std::string& activeSceneName();
    /// The scene waiting to be loaded at the end of the frame, or "".
    static const std::string& pendingSceneName();
    /// Why the last scene load built nothing (a malformed scene or prefab: file, object, what is
    /// wrong), or "" when it built.
    static const std::string& sceneLoadError();
    /// Called after each scene load with the scene name.
    static void onSceneLoaded(std::function<void(const std::string&)> listener);

    static RenderSettings renderSettings;

    /// Top-level objects: the scene's, then those that survive loads.
    static std::vector<GameObject*> roots();
    /// The first active object with this name at any depth.
    static GameObject* find(const std::string& name);
    static GameObject* findWithTag(const std::string& tag);
    static std::vector<GameObject*> findAllWithTag(const std::string& tag);
    /// The first component of type T on an active object (the first `findComponents` lists).
    template <class T>
    static T* findComponent() {
        const std::vector<T*>& found = componentsOf<T>();
        return found.empty() ? nullptr : found.front();
    }
    /// Every component of type T in the scene's trees, in tree order: on each top-level object
    /// and on its active descendants.
    template <class T>
    static std::vector<T*> findComponents() {
        return componentsOf<T>();
    }

    /// A component of the scene's trees, in the order `findComponents` walks them.
    struct Listed {
        Component* component = nullptr;
        size_t type = 0;    // a number for its class: each type's lists ask the class once
        bool live = false;  // enabled, on an active object not destroyed: the frame calls it
    };
    /// Every component `findComponents` walks over, walked once for every type after each change.
    static const std::vector<Listed>& listed();

    /// Starts a timed routine owned by `owner`: its body runs once now and then after each wait,
    /// until it returns a negative wait or the owner is destroyed. An exception inside is logged
    /// and the routine goes on after its last wait.
    static void startRoutine(GameObject* owner, const std::string& name, RoutineBody body, float firstWait = -1);
    /// Runs `action` once, `delay` scaled seconds from now, on the main thread.
    static void invokeLater(GameObject* owner, float delay, std::function<void()> action);
    /// The same in real seconds: it comes while the game is paused (time scale 0) too, as an
    /// answer from outside the game would.
    static void invokeLaterRealtime(GameObject* owner, float delay, std::function<void()> action);
    static void stopRoutines(GameObject* owner);

    /// Systems hooked into the frame (physics, navigation, audio): called after each fixed step,
    /// before the updates of each frame, and when a scene is unloaded.
    static void onAfterFixedStep(std::function<void()> hook);
    static void onBeforeUpdate(std::function<void()> hook);
    static void onSceneUnloaded(std::function<void()> hook);

    /// One frame of `unscaledSeconds`: starts, fixed steps due, updates, routines, late updates,
    /// end-of-frame destruction and scene load, then the input edges are cleared.
    static void frame(float unscaledSeconds);
    /// Headless driver: `count` frames of exactly 1 / targetFrameRate seconds.
    static void runFrames(int count);
    /// Runs frames until `condition` holds or `maxFrames` pass; true when it held.
    static bool runUntil(const std::function<bool()>& condition, int maxFrames);

    /// Asked by the console or the window's close button; the driver ends after the frame.
    static void quit();
    static bool quitRequested();

    /// Destroys everything and resets the clock (tests, and the end of the run).
    static void shutdown();

    // Used by GameObject and Component to run lifecycle callbacks.
    static void activateTree(GameObject& object);
    static void deactivateTree(GameObject& object);
    static void awakeComponent(Component& component);
    static void enableComponent(Component& component);
    static void disableComponent(Component& component);
    static std::unique_ptr<GameObject> detachRoot(GameObject* object);
    static void adoptRoot(std::unique_ptr<GameObject> object);

private:
    /// The walk `findComponents` gives, kept until the objects change: the renderer asks for
    /// the meshes, lights and cameras every frame, and walking thousands of objects each time
    /// showed in the frame's profile.
    template <class T>
    static const std::vector<T*>& componentsOf() {
        struct Found {
            std::uint64_t version = ~std::uint64_t{0};
            std::vector<T*> list;
            std::vector<signed char> isT;  // by type number: unknown (-1), no (0), yes (1)
        };
        static Found found;
        if (found.version != GameObject::hierarchyVersion()) {
            found.list.clear();
            for (const Listed& e : listed()) {
                if (e.type >= found.isT.size()) found.isT.resize(e.type + 1, -1);
                signed char& is = found.isT[e.type];
                if (is < 0) is = dynamic_cast<T*>(e.component) != nullptr ? 1 : 0;
                if (is != 0) found.list.push_back(dynamic_cast<T*>(e.component));
            }
            found.version = GameObject::hierarchyVersion();
        }
        return found.list;
    }
    static void startPending(const std::vector<Ref<Component>>& components);
    static void fixedStep();
    static void endOfFrame();
    static void performSceneLoad();
    static void runRoutines();
};

} // namespace platform
