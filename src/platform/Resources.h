#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/GameObject.h"

namespace platform {

/// Creates components by the type name scene files use. Each subsystem registers its own types
/// once at start-up (see the game's component list), so a scene can name them.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static void add(const std::string& typeName, Factory factory);
    template <class T>
    static void add(const std::string& typeName) {
        add(typeName, [] { return std::make_unique<T>(); });
    }
    /// Registers `T` under its own `typeName()`, so the name cannot drift from the type.
    template <class T>
    static void add() {
        add<T>(T().typeName());
    }
    static std::unique_ptr<Component> create(const std::string& typeName);
    static bool has(const std::string& typeName);
};

/// A scene or prefab file that cannot be built: names the file, the object and what is wrong.
struct SceneError {
    std::string message;
};

struct BuildContext;
struct UIBinding;
struct RenderSettings;

/// The fields a scene file gives one component, with typed getters. A field of the wrong type is
/// a `SceneError` naming the file, the object and the field.
class FieldReader {
public:
    FieldReader(const nlohmann::json& fields, BuildContext& context, std::string where);

    bool has(const std::string& key) const;
    float getFloat(const std::string& key, float fallback) const;
    int getInt(const std::string& key, int fallback) const;
    bool getBool(const std::string& key, bool fallback) const;
    std::string getString(const std::string& key, const std::string& fallback) const;
    glm::vec2 getVec2(const std::string& key, glm::vec2 fallback) const;
    glm::vec3 getVec3(const std::string& key, glm::vec3 fallback) const;
    /// [r, g, b] or [r, g, b, a] on 0..1, or "#RRGGBB" / "#RRGGBBAA".
    glm::vec4 getColor(const std::string& key, glm::vec4 fallback) const;
    std::vector<std::string> getStrings(const std::string& key) const;
    std::vector<int> getInts(const std::string& key) const;
    std::vector<float> getFloats(const std::string& key) const;
    std::vector<glm::vec3> getVec3s(const std::string& key) const;
    const nlohmann::json* raw(const std::string& key) const;
    /// A list of layer numbers (0 to 31) as a mask with bit N for layer N; `fallback` when absent.
    unsigned getLayerMask(const std::string& key, unsigned fallback) const;

    /// An object named by id ("#gate") or by path from the file's top object ("Hall/Gate"),
    /// resolved once the whole file is built. A name that resolves to nothing is an error.
    void objectRef(const std::string& key, Ref<GameObject>& out) const;
    void objectRefs(const std::string& key, std::vector<Ref<GameObject>>& out) const;
    /// The same for a name found inside a nested field; `label` names that field in messages.
    void refByName(const std::string& name, const std::string& label, Ref<GameObject>& out) const;
    /// Resolves `binding` once the file's references are: the component of its target (`self`
    /// when it names none) that declares its `call`. A name no component there declares is a
    /// `SceneError` naming the file, the object and the field `key`.
    void bindOperation(const std::string& key, UIBinding& binding, GameObject& self) const;
    template <class T>
    void componentRef(const std::string& key, Ref<T>& out) const {
        Ref<T>* target = &out;
        resolveLater(key, [target](GameObject* o) {
            target->reset(o ? o->getComponentInChildren<T>(true) : nullptr);
            return o == nullptr || target->get() != nullptr;
        });
    }
    /// Fails the build with a message naming where this reader is.
    [[noreturn]] void fail(const std::string& what) const;
    const std::string& where() const { return where_; }

private:
    void resolveLater(const std::string& key, std::function<bool(GameObject*)> assign) const;
    const nlohmann::json& fields_;
    BuildContext& context_;
    std::string where_;
};

/// Asset files by resource path ("Prefabs/Scenes/Enemy/7", "data/gun", "sound/env/rain").
class Resources {
public:
    /// The assets folder (see `locateAssets`); the first place looked when none holds them.
    static const std::string& assetsDir();
    /// Finds the assets folder: `CRYPTWAKE_ASSETS` from the environment when set, else the first
    /// of `assetCandidates` that holds a `scenes` folder. False, with `error` naming every place
    /// looked, when there is none.
    static bool locateAssets(std::string* error);
    /// The places an installed or built program looks for its assets, in order: `assets` beside
    /// the program, the data folder at the install layout's place relative to the program, the
    /// install prefix it was built for, then `cryptwake` under each folder of `xdgDataDirs`
    /// (colon-separated; the standard /usr/local/share:/usr/share when empty). No duplicates.
    static std::vector<std::string> assetCandidates(const std::string& programDir, const std::string& xdgDataDirs);
    /// The first of `candidates` holding a `scenes` folder into `found`; false, with `error`
    /// naming them all, when none does.
    static bool searchAssets(const std::vector<std::string>& candidates, std::string& found, std::string* error);
    static void setAssetsDir(const std::string& dir);
    /// The full path of a resource file; `extension` like ".json".
    static std::string pathOf(const std::string& resourcePath, const std::string& extension);
    static bool exists(const std::string& resourcePath, const std::string& extension = ".json");
    /// The whole file, or none when it cannot be read.
    static std::optional<std::string> readText(const std::string& resourcePath, const std::string& extension);

    /// Builds the prefab `assets/PATH.json` and puts it at the top level of the scene (or under
    /// `parent`). None, with a logged message, when it is missing or malformed.
    static GameObject* instantiate(const std::string& resourcePath, GameObject* parent = nullptr);
    /// Builds a prefab without putting it into the scene (no callbacks until it is added).
    static std::unique_ptr<GameObject> build(const std::string& resourcePath);

    /// Builds the objects of a scene file; throws `SceneError` for a malformed one.
    static std::vector<std::unique_ptr<GameObject>> buildScene(const std::string& sceneName,
                                                               RenderSettings* settings);
    /// Builds objects from a parsed file (scene or prefab). `fileLabel` names it in messages.
    static std::vector<std::unique_ptr<GameObject>> buildObjects(const nlohmann::json& file,
                                                                 const std::string& fileLabel);
    static void clearCache();
    /// Forgets the parsed files nothing was built from since the last call (a scene change
    /// calls it), so a long game holds the files of the scenes at hand, not of every scene
    /// ever visited. The number of files let go.
    static size_t releaseUnused();
    static size_t cachedFiles();
};

} // namespace platform
