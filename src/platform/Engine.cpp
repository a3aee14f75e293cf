#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <typeindex>
#include <unordered_map>

#include "platform/Audio.h"
#include "platform/Input.h"
#include "platform/Memory.h"
#include "platform/Log.h"
#include "platform/Navigation.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace platform {

RenderSettings Engine::renderSettings;

namespace {

/// Before a routine has returned its first wait, an error waits this long: never a retry on the
/// very next frame, which would run a failing sweep every frame.
constexpr float kWaitBeforeAnyWait = 0.1f;

struct Routine {
    Ref<GameObject> owner;
    std::string name;
    RoutineBody body;
    double resumeAt = 0;
    bool realtime = false;  // waits in unscaled seconds (resumeAt on realtimeSinceStartup)
    bool finished = false;
    float lastWait = kWaitBeforeAnyWait;  // what the body returned last; an error waits as long
    int errors = 0;                       // errors so far; only the first is logged in full
    std::string firstError;
};

struct DelayedDestroy {
    Ref<GameObject> object;
    double at = 0;
};

struct EngineState {
    std::vector<std::unique_ptr<GameObject>> sceneRoots;
    std::vector<std::unique_ptr<GameObject>> persistentRoots;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<Routine> routines;
    std::vector<std::function<void()>> afterFixedStep;
    std::vector<std::function<void()>> beforeUpdate;
    std::vector<std::function<void()>> sceneUnloaded;
    std::vector<std::function<void(const std::string&)>> sceneLoaded;
    std::string activeScene;
    std::string pendingScene;
    std::string loadError;  // why the last scene load built nothing ("" when it built)
    double fixedTime = 0;  // scaled time of the last fixed step
    bool quit = false;
};

EngineState& state() {
    static EngineState s;
    return s;
}

/// Waits are float seconds summed over float steps: a wait of 0.1 s after five steps of 0.02 s
/// must count as due although the sums differ in the last bits.
constexpr double kTimeSlack = 1e-6;

using ComponentList = std::shared_ptr<const std::vector<Ref<Component>>>;

/// Every enabled component on active objects, in tree order. A snapshot of references, so
/// callbacks may create or destroy objects while the list is walked; made again only when the
/// objects changed since, and a list a frame is still running through stays as it was.
ComponentList liveComponents() {
    static ComponentList last;
    static std::uint64_t lastVersion = 0;
    if (!last || lastVersion != GameObject::hierarchyVersion()) {
        std::vector<Ref<Component>> live;
        for (const Engine::Listed& e : Engine::listed()) {
            if (e.live) live.emplace_back(e.component);
        }
        last = std::make_shared<const std::vector<Ref<Component>>>(std::move(live));
        lastVersion = GameObject::hierarchyVersion();
    }
    return last;
}

/// Lists `object`'s components, then its active children's, depth first. `live`: every object
/// above is active and not destroyed.
void listTree(const GameObject& object, bool live, std::vector<Engine::Listed>& out) {
    live = live && object.activeSelf() && !object.isDestroyed();
    for (const auto& c : object.components()) out.push_back(Engine::Listed{c.get(), 0, live && c->enabled()});
    for (const auto& child : object.children()) {
        if (child->activeSelf()) listTree(*child, live, out);
    }
}

bool runnable(const Component* c) { return c != nullptr && c->isActiveAndEnabled() && c->gameObject().inScene(); }

void guarded(const char* what, Component* c, void (Component::*hook)()) {
    try {
        (c->*hook)();
    } catch (const std::exception& e) {
        Log::error(std::string(what) + " of " + c->typeName() + " on " + c->gameObject().name + ": " + e.what());
    }
}

void callEach(const std::vector<Ref<Component>>& list, const char* what, void (Component::*hook)()) {
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
        if (runnable(c)) guarded(what, c, hook);
    }
}

void forEachActive(GameObject& root, const std::function<void(GameObject&)>& visit) {
    if (!root.activeSelf()) return;
    visit(root);
    // Copy: a callback may add children.
    std::vector<GameObject*> kids;
    for (const auto& c : root.children()) kids.push_back(c.get());
    for (GameObject* k : kids) forEachActive(*k, visit);
}

} // namespace

const std::vector<Engine::Listed>& Engine::listed() {
    static std::vector<Listed> list;
    static std::uint64_t version = ~std::uint64_t{0};
    static std::unordered_map<std::type_index, size_t> numbers;
    if (version == GameObject::hierarchyVersion()) return list;
    list.clear();
    for (GameObject* r : roots()) listTree(*r, true, list);
    for (Listed& e : list) {
        Component& c = *e.component;
        if (c.typeNumber_ == Component::kNoTypeNumber) c.typeNumber_ = numbers.try_emplace(typeid(c), numbers.size()).first->second;
        e.type = c.typeNumber_;
    }
    version = GameObject::hierarchyVersion();
    return list;
}

// ---- lifecycle ----

void Engine::awakeComponent(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    guarded("awake", &c, &Component::Awake);
}

void Engine::enableComponent(Component& c) {
    if (c.enableCalled_ || !c.enabled_) return;
    if (!c.awoken_) awakeComponent(c);
    c.enableCalled_ = true;
    guarded("onEnable", &c, &Component::OnEnable);
}

void Engine::disableComponent(Component& c) {
    if (!c.enableCalled_) return;
    c.enableCalled_ = false;
    guarded("onDisable", &c, &Component::OnDisable);
}

void Engine::activateTree(GameObject& object) {
    // Awake the whole active tree first, then enable it, as a freshly loaded scene expects.
    std::vector<Ref<Component>> list;
    forEachActive(object, [&](GameObject& o) {
        for (const auto& c : o.components()) list.emplace_back(c.get());
    });
    for (const Ref<Component>& r : list) {
        if (Component* c = r.get(); c && !c->gameObject().isDestroyed()) awakeComponent(*c);
    }
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
        if (c && c->enabled() && c->gameObject().activeInHierarchy() && !c->gameObject().isDestroyed()) {
            enableComponent(*c);
        }
    }
}

void Engine::deactivateTree(GameObject& object) {
    std::vector<Ref<Component>> list;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        for (const auto& c : o.components()) list.emplace_back(c.get());
        for (const auto& k : o.children()) {
            if (k->activeSelf()) visit(*k);
        }
    };
    visit(object);
    for (const Ref<Component>& r : list) {
        if (Component* c = r.get()) disableComponent(*c);
    }
}

void Engine::startPending(const std::vector<Ref<Component>>& list) {
    for (const Ref<Component>& r : list) {
        Component* c = r.get();
        if (!runnable(c) || c->started_) continue;
        c->started_ = true;
        guarded("start", c, &Component::Start);
    }
}

// ---- objects ----

GameObject* Engine::add(std::unique_ptr<GameObject> object) {
    if (!object) return nullptr;
    GameObject* raw = object.get();
    state().sceneRoots.push_back(std::move(object));
    GameObject::hierarchyChanged();
    raw->setInScene(true);
    return raw;
}

GameObject* Engine::create(const std::string& name) { return add(std::make_unique<GameObject>(name)); }

void Engine::destroy(GameObject* object, float delay) {
    if (object == nullptr || object->isDestroyed()) return;
    if (delay > 0) {
        state().delayedDestroys.push_back(DelayedDestroy{Ref<GameObject>(object), Time::time + delay});
    } else {
        state().destroyQueue.emplace_back(object);
    }
}

std::unique_ptr<GameObject> Engine::detachRoot(GameObject* object) {
    for (auto* list : {&state().sceneRoots, &state().persistentRoots}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (it->get() == object) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                list->erase(it);
                GameObject::hierarchyChanged();
                return owned;
            }
        }
    }
    return nullptr;
}

void Engine::adoptRoot(std::unique_ptr<GameObject> object) {
    state().sceneRoots.push_back(std::move(object));
    GameObject::hierarchyChanged();
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    GameObject* top = object->root();
    std::unique_ptr<GameObject> owned;
    auto& scene = state().sceneRoots;
    for (auto it = scene.begin(); it != scene.end(); ++it) {
        if (it->get() == top) {
            owned = std::move(*it);
            scene.erase(it);
            break;
        }
    }
    if (owned) state().persistentRoots.push_back(std::move(owned));
    GameObject::hierarchyChanged();
}

std::vector<GameObject*> Engine::roots() {
    std::vector<GameObject*> out;
    for (const auto& r : state().sceneRoots) {
        if (!r->isDestroyed()) out.push_back(r.get());
    }
    for (const auto& r : state().persistentRoots) {
        if (!r->isDestroyed()) out.push_back(r.get());
    }
    return out;
}

GameObject* Engine::find(const std::string& name) {
    for (GameObject* r : roots()) {
        if (!r->activeSelf()) continue;
        if (r->name == name) return r;
        GameObject* found = nullptr;
        forEachActive(*r, [&](GameObject& o) {
            if (found == nullptr && o.name == name && !o.isDestroyed()) found = &o;
        });
        if (found) return found;
    }
    return nullptr;
}

std::vector<GameObject*> Engine::findAllWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* r : roots()) {
        forEachActive(*r, [&](GameObject& o) {
            if (o.tag == tag && !o.isDestroyed()) out.push_back(&o);
        });
    }
    return out;
}

GameObject* Engine::findWithTag(const std::string& tag) {
    const std::vector<GameObject*> all = findAllWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

// ---- scenes ----

bool Engine::loadScene(const std::string& name) {
    if (!Resources::exists("scenes/" + name)) {
        Log::error("scene '" + name + "' does not exist (" + Resources::pathOf("scenes/" + name, ".json") + ")");
        return false;
    }
    state().pendingScene = name;
    return true;
}

const std::string& Engine::activeSceneName() { return state().activeScene; }
const std::string& Engine::pendingSceneName() { return state().pendingScene; }
const std::string& Engine::sceneLoadError() { return state().loadError; }

void Engine::onSceneLoaded(std::function<void(const std::string&)> listener) {
    state().sceneLoaded.push_back(std::move(listener));
}

void Engine::performSceneLoad() {
    EngineState& s = state();
    const std::string name = s.pendingScene;
    s.pendingScene.clear();
    // Unload: every object that does not survive scene loads goes, with its callbacks.
    std::vector<std::unique_ptr<GameObject>> old = std::move(s.sceneRoots);
    s.sceneRoots.clear();
    GameObject::hierarchyChanged();
    for (auto& o : old) o->markDestroyed();
    old.clear();
    for (auto& hook : s.sceneUnloaded) hook();
    std::vector<std::unique_ptr<GameObject>> built;
    s.loadError.clear();
    try {
        built = Resources::buildScene(name, &renderSettings);
    } catch (const SceneError& e) {
        s.loadError = "cannot load scene '" + name + "': " + e.message;
        Log::error(s.loadError);
        built.clear();
    }
    s.activeScene = name;
    // What only the scenes left behind used goes now, so memory follows the scene at hand.
    const size_t files = Resources::releaseUnused();
    const size_t clips = AudioClip::releaseUnused();
    // The old scene's objects were many small blocks: without this the allocator keeps their
    // pages, scattered between live ones, and the resident size creeps up scene after scene.
    Memory::returnFree();
    Log::info("load scene " + name);
    Log::info("memory at " + name + ": " + Memory::describe(Memory::now()) + "; let go of " + std::to_string(files) +
              " files and " + std::to_string(clips) + " clips, kept " + std::to_string(Resources::cachedFiles()) + " and " +
              std::to_string(AudioClip::cachedClips()));
    for (auto& o : built) add(std::move(o));
    for (auto& listener : s.sceneLoaded) listener(name);
}

// ---- routines ----

namespace {

/// One run of a routine's body: the wait it asks for, or, when it throws, its last wait again
/// (a lasting error then costs one run per period, not one per frame). The first error is
/// logged; repeats are only counted, and summed up when the routine ends.
float runBody(Routine& r) {
    try {
        const float wait = r.body();
        if (wait >= 0) r.lastWait = wait;
        return wait;
    } catch (const std::exception& e) {
        if (r.errors++ == 0) {
            r.firstError = e.what();
            Log::error("routine " + r.name + ": " + r.firstError + " (further errors of this routine are counted, not logged)");
        }
        return r.lastWait;
    }
}

void reportRepeats(const Routine& r) {
    if (r.errors > 1) {
        Log::error("routine " + r.name + ": " + std::to_string(r.errors) + " errors in all, the first: " + r.firstError);
    }
}

} // namespace

void Engine::startRoutine(GameObject* owner, const std::string& name, RoutineBody body, float firstWait) {
    Routine r;
    r.owner.reset(owner);
    r.name = name;
    r.body = std::move(body);
    if (firstWait >= 0) {
        r.resumeAt = Time::time + firstWait;
        state().routines.push_back(std::move(r));
        return;
    }
    // The body runs once at once, then after each wait.
    const float wait = runBody(r);
    if (wait < 0) return;
    r.resumeAt = Time::time + wait;
    state().routines.push_back(std::move(r));
}

void Engine::invokeLater(GameObject* owner, float delay, std::function<void()> action) {
    auto shared = std::make_shared<std::function<void()>>(std::move(action));
    startRoutine(owner, "invokeLater", [shared]() {
        (*shared)();
        return -1.0f;
    }, std::max(0.0f, delay));
}

void Engine::invokeLaterRealtime(GameObject* owner, float delay, std::function<void()> action) {
    Routine r;
    r.owner.reset(owner);
    r.name = "invokeLaterRealtime";
    auto shared = std::make_shared<std::function<void()>>(std::move(action));
    r.body = [shared]() {
        (*shared)();
        return -1.0f;
    };
    r.realtime = true;
    r.resumeAt = Time::realtimeSinceStartup + std::max(0.0f, delay);
    state().routines.push_back(std::move(r));
}

void Engine::stopRoutines(GameObject* owner) {
    for (Routine& r : state().routines) {
        if (r.owner.get() == owner) r.finished = true;
    }
}

void Engine::runRoutines() {
    EngineState& s = state();
    // Index loop: a body may start new routines, which wait for the next frame.
    const size_t count = s.routines.size();
    for (size_t i = 0; i < count; ++i) {
        if (s.routines[i].finished) continue;
        if (!s.routines[i].owner) {
            s.routines[i].finished = true;
            continue;
        }
        const double now = s.routines[i].realtime ? Time::realtimeSinceStartup : Time::time;
        if (now + kTimeSlack < s.routines[i].resumeAt) continue;
        // A copy: the body may start routines, which can move the vector.
        Routine running = s.routines[i];
        const float wait = runBody(running);
        Routine& r = s.routines[i];
        r.lastWait = running.lastWait;
        r.errors = running.errors;
        r.firstError = running.firstError;
        if (wait < 0) {
            r.finished = true;
        } else {
            r.resumeAt = (r.realtime ? Time::realtimeSinceStartup : Time::time) + wait;
        }
    }
    for (const Routine& r : s.routines) {
        if (r.finished) reportRepeats(r);
    }
    s.routines.erase(std::remove_if(s.routines.begin(), s.routines.end(), [](const Routine& r) { return r.finished; }),
                     s.routines.end());
}

// ---- frame ----

void Engine::onAfterFixedStep(std::function<void()> hook) { state().afterFixedStep.push_back(std::move(hook)); }
void Engine::onBeforeUpdate(std::function<void()> hook) { state().beforeUpdate.push_back(std::move(hook)); }
void Engine::onSceneUnloaded(std::function<void()> hook) { state().sceneUnloaded.push_back(std::move(hook)); }

void Engine::fixedStep() {
    const ComponentList list = liveComponents();
    startPending(*list);
    callEach(*list, "fixedUpdate", &Component::FixedUpdate);
    for (auto& hook : state().afterFixedStep) hook();
    ++Time::fixedStepCount;
}

void Engine::endOfFrame() {
    EngineState& s = state();
    for (DelayedDestroy& d : s.delayedDestroys) {
        if (d.object && Time::time + kTimeSlack >= d.at) {
            s.destroyQueue.push_back(d.object);
            d.object.reset();
        }
    }
    s.delayedDestroys.erase(std::remove_if(s.delayedDestroys.begin(), s.delayedDestroys.end(),
                                           [](const DelayedDestroy& d) { return !d.object; }),
                            s.delayedDestroys.end());
    // onDestroy may destroy more objects: drain until the queue is empty.
    while (!s.destroyQueue.empty()) {
        std::vector<Ref<GameObject>> queue = std::move(s.destroyQueue);
        s.destroyQueue.clear();
        for (const Ref<GameObject>& r : queue) {
            GameObject* o = r.get();
            if (o == nullptr) continue;
            o->markDestroyed();
            std::unique_ptr<GameObject> owned = o->parent() ? o->parent()->detachChild(o) : detachRoot(o);
            owned.reset();
        }
    }
    if (!s.pendingScene.empty()) performSceneLoad();
}

void Engine::frame(float unscaledSeconds) {
    EngineState& s = state();
    const float dt = std::max(0.0f, unscaledSeconds);
    Time::unscaledDeltaTime = dt;
    Time::realtimeSinceStartup += dt;
    const float scaled = dt * Time::timeScale;
    const double frameEnd = Time::time + scaled;

    // Fixed steps due by the end of this frame, each at its own time.
    const double step = Time::fixedDeltaTime;
    if (step > 0) {
        while (s.fixedTime + step <= frameEnd + kTimeSlack) {
            s.fixedTime += step;
            Time::time = s.fixedTime;
            Time::deltaTime = static_cast<float>(step);
            fixedStep();
        }
    }
    Time::time = frameEnd;
    Time::deltaTime = scaled;

    UI::processPointers();
    for (auto& hook : s.beforeUpdate) hook();
    const ComponentList list = liveComponents();
    startPending(*list);
    callEach(*list, "update", &Component::Update);
    runRoutines();
    callEach(*liveComponents(), "lateUpdate", &Component::LateUpdate);
    endOfFrame();
    Input::endFrame();
    ++Time::frameCount;
}

void Engine::runFrames(int count) {
    const float dt = 1.0f / static_cast<float>(std::max(1, Time::targetFrameRate));
    for (int i = 0; i < count && !state().quit; ++i) frame(dt);
}

bool Engine::runUntil(const std::function<bool()>& condition, int maxFrames) {
    const float dt = 1.0f / static_cast<float>(std::max(1, Time::targetFrameRate));
    for (int i = 0; i < maxFrames; ++i) {
        if (condition()) return true;
        frame(dt);
    }
    return condition();
}

void Engine::quit() { state().quit = true; }
bool Engine::quitRequested() { return state().quit; }

void Engine::shutdown() {
    EngineState& s = state();
    for (auto& o : s.sceneRoots) o->markDestroyed();
    for (auto& o : s.persistentRoots) o->markDestroyed();
    s.sceneRoots.clear();
    s.persistentRoots.clear();
    GameObject::hierarchyChanged();
    s.destroyQueue.clear();
    s.delayedDestroys.clear();
    for (const Routine& r : s.routines) reportRepeats(r);
    s.routines.clear();
    s.afterFixedStep.clear();
    s.beforeUpdate.clear();
    s.sceneUnloaded.clear();
    s.sceneLoaded.clear();
    s.activeScene.clear();
    s.pendingScene.clear();
    s.loadError.clear();
    s.fixedTime = 0;
    s.quit = false;
    renderSettings = RenderSettings{};
    Time::reset();
    Input::reset();
    UI::reset();
    Navigation::reset();
    Resources::clearCache();
}

} // namespace platform
