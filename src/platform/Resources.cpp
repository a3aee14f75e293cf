/*
 * Turns JSON scene and prefab files into trees of game objects, and finds the folder those files
 * live in. A build runs in three passes over one BuildContext: objects and components are created
 * while a reader is queued for each component entry, then the components read their fields, then
 * references and UI operations queued along the way are resolved. The order matters, because a
 * reference may name an object that appears later in the file. A prefab runs all three passes in a
 * context of its own before the file that uses it continues. Parsed files sit in a shared cache,
 * and readers point into those documents, so the cache must not be emptied during a build.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "platform/CacheSweep.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace platform {

// ---- ComponentRegistry ----

namespace {
// Created on the first call, so types can be registered from static initialisers in whatever order
// these run.
std::map<std::string, ComponentRegistry::Factory>& factories() {
    static std::map<std::string, ComponentRegistry::Factory> f;
    return f;
}
} // namespace

// Registering a name again replaces its earlier factory.
void ComponentRegistry::add(const std::string& typeName, Factory factory) { factories()[typeName] = std::move(factory); }

// Null for an unregistered name; buildObject turns that into a SceneError naming the object.
std::unique_ptr<Component> ComponentRegistry::create(const std::string& typeName) {
    auto it = factories().find(typeName);
    return it == factories().end() ? nullptr : it->second();
}

bool ComponentRegistry::has(const std::string& typeName) { return factories().count(typeName) != 0; }

// ---- Building ----

struct PendingRef {
    std::string where;
    std::string key;
    std::string name;
    // Receives the object found and returns false when it lacks the component wanted, which fails
    // the build. The closures made here hold the address of the field to fill, so that field must
    // stay where it is until resolveRefs has run.
    std::function<bool(GameObject*)> assign;
};

// A UI binding waiting for its component. Both pointers are borrowed: the binding must not move
// and the object must live until resolveOperations has used them.
struct PendingOperation {
    std::string where;
    std::string key;
    UIBinding* binding;
    GameObject* self;
};

// The state of building one file. Each prefab gets a fresh one, so its ids and top objects are
// separate: two instances of a prefab can both hold the id "gate" without clashing, and "#gate" in
// the outer file does not reach inside them.
struct BuildContext {
    std::string file;
    std::vector<GameObject*> tops;
    std::map<std::string, GameObject*> ids;
    std::vector<PendingRef> refs;
    std::vector<PendingOperation> operations;
    // Each entry pairs a component with the reader for its JSON block. The reader refers into the
    // parsed document, which therefore has to outlive this list.
    std::vector<std::pair<Component*, std::unique_ptr<FieldReader>>> reads;
    int depth = 0;    // prefab nesting, to stop a prefab that includes itself
    int nesting = 0;  // objects open above the one being built, prefab contents included
};

/// Deeper than any scene needs, shallow enough that building, enabling and destroying the tree
/// (all recursive) stay far from the end of the stack.
constexpr int kMaxObjectNesting = 64;

// Keeps references to the fields and the context, not copies, so both must outlive the reader.
FieldReader::FieldReader(const json& fields, BuildContext& context, std::string where)
    : fields_(fields), context_(context), where_(std::move(where)) {}

void FieldReader::fail(const std::string& what) const { throw SceneError{where_ + ": " + what}; }

// False for each key when the block is not a { } object, so the getters then give their fallbacks.
// A key holding null does count as present, and the typed getters reject it.
bool FieldReader::has(const std::string& key) const { return fields_.is_object() && fields_.contains(key); }

// Points into the parsed document, so the result is good only as long as that document is.
const json* FieldReader::raw(const std::string& key) const {
    if (!has(key)) return nullptr;
    return &fields_.at(key);
}

float FieldReader::getFloat(const std::string& key, float fallback) const {
    const json* v = raw(key);
    if (v == nullptr) return fallback;
    if (!v->is_number()) fail("field '" + key + "' should be a number");
    return v->get<float>();
}

int FieldReader::getInt(const std::string& key, int fallback) const {
    const json* v = raw(key);
    if (v == nullptr) return fallback;
    // The JSON type decides, not the value: 3 passes, but 3.0 is stored as a floating-point number
    // and is refused.
    if (!v->is_number_integer()) fail("field '" + key + "' should be a whole number");
    return v->get<int>();
}

bool FieldReader::getBool(const std::string& key, bool fallback) const {
    const json* v = raw(key);
    if (v == nullptr) return fallback;
    if (!v->is_boolean()) fail("field '" + key + "' should be true or false");
    return v->get<bool>();
}

std::string FieldReader::getString(const std::string& key, const std::string& fallback) const {
    const json* v = raw(key);
    if (v == nullptr) return fallback;
    if (!v->is_string()) fail("field '" + key + "' should be a text");
    return v->get<std::string>();
}

namespace {
// Checks the length, both bounds included, before reading elements, so callers may index up to
// minCount without a check of their own. Bad input never returns, since fail throws.
std::vector<float> numbers(const json& v, const FieldReader& r, const std::string& key, size_t minCount,
                           size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount) {
        r.fail("field '" + key + "' should be a list of " + std::to_string(minCount) + " numbers");
    }
    std::vector<float> out;
    for (const json& e : v) {
        if (!e.is_number()) r.fail("field '" + key + "' should hold only numbers");
        out.push_back(e.get<float>());
    }
    return out;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

glm::vec2 FieldReader::getVec2(const std::string& key, glm::vec2 fallback) const {
    const json* v = raw(key);
    if (v == nullptr) return fallback;
    const std::vector<float> n = numbers(*v, *this, key, 2, 2);
    return {n[0], n[1]};
}

glm::vec3 FieldReader::getVec3(const std::string& key, glm::vec3 fallback) const {
    const json* v = raw(key);
    if (v == nullptr) return fallback;
    const std::vector<float> n = numbers(*v, *this, key, 3, 3);
    return {n[0], n[1], n[2]};
}

glm::vec4 FieldReader::getColor(const std::string& key, glm::vec4 fallback) const {
    const json* v = raw(key);
    if (v == nullptr) return fallback;
    if (v->is_string()) {
        const std::string s = v->get<std::string>();
        // The length is tested first, so an empty text fails before s[0] is looked at.
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') fail("field '" + key + "' should be #RRGGBB");
        // Alpha starts at 1, so the #RRGGBB form comes out opaque.
        float c[4] = {0, 0, 0, 1};
        // Takes one pair of digits per step, with i counting from the character before the pair.
        // "#FF8000" gives i = 0, 2, 4 and so 255/255 = 1, 128/255 = about 0.502 and 0; at i = 6
        // the test 7 < 7 ends the loop. With nine characters i = 6 also runs and fills alpha from
        // s[7] and s[8].
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = hexDigit(s[i + 1]);
            const int lo = hexDigit(s[i + 2]);
            if (hi < 0 || lo < 0) fail("field '" + key + "' has a bad hex digit");
            c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return {c[0], c[1], c[2], c[3]};
    }
    // Numbers in a list are taken as they are, neither scaled nor clamped; a missing fourth one
    // means alpha 1.
    const std::vector<float> n = numbers(*v, *this, key, 3, 4);
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}

std::vector<std::string> FieldReader::getStrings(const std::string& key) const {
    std::vector<std::string> out;
    const json* v = raw(key);
    if (v == nullptr) return out;
    if (!v->is_array()) fail("field '" + key + "' should be a list of texts");
    for (const json& e : *v) {
        if (!e.is_string()) fail("field '" + key + "' should hold only texts");
        out.push_back(e.get<std::string>());
    }
    return out;
}

std::vector<int> FieldReader::getInts(const std::string& key) const {
    std::vector<int> out;
    const json* v = raw(key);
    if (v == nullptr) return out;
    if (!v->is_array()) fail("field '" + key + "' should be a list of whole numbers");
    for (const json& e : *v) {
        if (!e.is_number_integer()) fail("field '" + key + "' should hold only whole numbers");
        out.push_back(e.get<int>());
    }
    return out;
}

// An empty list is allowed, and the length is capped at 1048576 numbers.
std::vector<float> FieldReader::getFloats(const std::string& key) const {
    const json* v = raw(key);
    if (v == nullptr) return {};
    return numbers(*v, *this, key, 0, 1u << 20);
}

unsigned FieldReader::getLayerMask(const std::string& key, unsigned fallback) const {
    // Tested apart from getInts, which returns an empty list both for an absent key and for [].
    // Absent gives the fallback, while [] gives mask 0, no layers at all.
    if (!has(key)) return fallback;
    unsigned mask = 0;
    for (int layer : getInts(key)) {
        if (layer < 0 || layer > 31) fail("field '" + key + "' should list layers 0 to 31");
        // The list [0, 3] gives 1 | 8 = 9, and a repeated layer changes nothing. The unsigned 1
        // keeps the shift for layer 31 well defined.
        mask |= 1u << layer;
    }
    return mask;
}

std::vector<glm::vec3> FieldReader::getVec3s(const std::string& key) const {
    std::vector<glm::vec3> out;
    const json* v = raw(key);
    if (v == nullptr) return out;
    if (!v->is_array()) fail("field '" + key + "' should be a list of [x, y, z]");
    for (const json& e : *v) {
        const std::vector<float> n = numbers(e, *this, key, 3, 3);
        out.emplace_back(n[0], n[1], n[2]);
    }
    return out;
}

// Unlike the typed getters, this accepts null: an absent or null field queues nothing and leaves
// the caller's reference as it was.
void FieldReader::resolveLater(const std::string& key, std::function<bool(GameObject*)> assign) const {
    const json* v = raw(key);
    if (v == nullptr || v->is_null()) return;
    if (!v->is_string()) fail("field '" + key + "' should name an object (\"#id\" or a path)");
    // The location and name are copied, because the readers are destroyed at the end of
    // readFields, before the references are resolved.
    context_.refs.push_back(PendingRef{where_, key, v->get<std::string>(), std::move(assign)});
}

// Nothing is set on return: `out` is filled by resolveRefs, so a component must not use it inside
// its own read.
void FieldReader::objectRef(const std::string& key, Ref<GameObject>& out) const {
    Ref<GameObject>* target = &out;
    resolveLater(key, [target](GameObject* o) {
        target->reset(o);
        return true;
    });
}

void FieldReader::refByName(const std::string& name, const std::string& label, Ref<GameObject>& out) const {
    Ref<GameObject>* target = &out;
    context_.refs.push_back(PendingRef{where_, label, name, [target](GameObject* o) {
                                           target->reset(o);
                                           return true;
                                       }});
}

// Queues without looking the key up; the key only serves the error message. The binding's call and
// target are examined at resolution, after the component fields have been read.
void FieldReader::bindOperation(const std::string& key, UIBinding& binding, GameObject& self) const {
    context_.operations.push_back(PendingOperation{where_, key, &binding, &self});
}

void FieldReader::objectRefs(const std::string& key, std::vector<Ref<GameObject>>& out) const {
    const json* v = raw(key);
    if (v == nullptr) return;
    if (!v->is_array()) fail("field '" + key + "' should be a list of object names");
    // Given its full size up front, replacing earlier contents, so entry i has a slot ready when
    // its reference resolves. The list must not shrink or move before then. An absent key leaves
    // the old list alone.
    out.assign(v->size(), Ref<GameObject>{});
    for (size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) fail("field '" + key + "' should hold only object names");
        std::vector<Ref<GameObject>>* list = &out;
        // Holds the list and an index rather than the address of an element, so results land in
        // file order.
        context_.refs.push_back(PendingRef{where_, key, (*v)[i].get<std::string>(), [list, i](GameObject* o) {
                                               (*list)[i].reset(o);
                                               return true;
                                           }});
    }
}

namespace {

std::string objectLabel(const BuildContext& ctx, const std::string& path) { return ctx.file + ": object " + path; }

glm::vec3 readVec3(const json& o, const char* key, glm::vec3 fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    const json& v = o.at(key);
    // The size is checked before v[0] to v[2] are read, as indexing past the end of a const JSON
    // array is undefined.
    if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
        throw SceneError{where + ": '" + key + "' should be [x, y, z]"};
    }
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

std::string readText(const json& o, const char* key, const std::string& fallback, const std::string& where) {
    if (!o.contains(key)) return fallback;
    if (!o.at(key).is_string()) throw SceneError{where + ": '" + key + "' should be a text"};
    return o.at(key).get<std::string>();
}

// Declared ahead because the builders call each other in a circle: buildNode needs this, and this
// reaches buildNode again through buildFile. The definition further down is in the same unnamed
// namespace, so it is the same function.
std::unique_ptr<GameObject> buildPrefabTree(const std::string& resourcePath, BuildContext& outer);

void buildObject(const json& node, GameObject* into, BuildContext& ctx, const std::string& path);

// Makes the object, either empty or from a prefab, and then lets buildObject apply the node to it.
// The same keys thus describe a new object or override a prefab instance.
std::unique_ptr<GameObject> buildNode(const json& node, BuildContext& ctx, const std::string& parentPath) {
    if (!node.is_object()) throw SceneError{ctx.file + ": every object should be a { } block"};
    // Objects can sit at levels 0 to 63. The count is raised before a prefab is built and handed
    // on to it, so a prefab instance uses two levels: one for the node and one for the prefab's
    // own top object.
    if (ctx.nesting >= kMaxObjectNesting) {
        throw SceneError{ctx.file + ": objects nest more than " + std::to_string(kMaxObjectNesting) + " deep under '" +
                         parentPath + "'"};
    }
    ++ctx.nesting;
    std::unique_ptr<GameObject> object;
    const std::string name = readText(node, "name", "", ctx.file + ": object under '" + parentPath + "'");
    // For error messages: "Gate" under "Hall" becomes "Hall/Gate", and a top object is just its
    // name.
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    if (node.contains("prefab")) {
        const std::string prefab = readText(node, "prefab", "", objectLabel(ctx, path));
        // The prefab comes back with its fields read and its references resolved, so this node's
        // overrides are applied to a finished tree.
        object = buildPrefabTree(prefab, ctx);
    } else {
        object = std::make_unique<GameObject>(name.empty() ? "GameObject" : name);
    }
    buildObject(node, object.get(), ctx, path.empty() ? object->name : path);
    // Not reached when something throws, which does no harm since the error abandons the whole
    // context.
    --ctx.nesting;
    return object;
}

// Uses the object's present values as fallbacks, so a key missing from the node keeps what the
// prefab set, or the default of a new object.
void buildObject(const json& node, GameObject* o, BuildContext& ctx, const std::string& path) {
    const std::string where = objectLabel(ctx, path);
    if (node.contains("name")) o->name = readText(node, "name", o->name, where);
    o->tag = readText(node, "tag", o->tag, where);
    if (node.contains("layer")) {
        if (!node.at("layer").is_number_integer()) throw SceneError{where + ": 'layer' should be a whole number"};
        o->layer = node.at("layer").get<int>();
    }
    if (node.contains("active")) {
        if (!node.at("active").is_boolean()) throw SceneError{where + ": 'active' should be true or false"};
        o->setActive(node.at("active").get<bool>());
    }
    Transform& t = o->transform();
    t.localPosition = readVec3(node, "position", t.localPosition, where);
    // Guarded by the key, because the fallback here is zero angles: without the test, an instance
    // that gives no rotation would lose the prefab's.
    if (node.contains("rotation")) t.localRotation = Transform::fromEuler(readVec3(node, "rotation", {}, where));
    t.localScale = readVec3(node, "scale", t.localScale, where);
    if (node.contains("id")) {
        const std::string id = readText(node, "id", "", where);
        // Ids must be unique within one file only, as each prefab fills its own map.
        if (ctx.ids.count(id) != 0) throw SceneError{where + ": id '" + id + "' is used twice"};
        ctx.ids[id] = o;
    }
    if (node.contains("components")) {
        const json& list = node.at("components");
        if (!list.is_array()) throw SceneError{where + ": 'components' should be a list"};
        for (const json& c : list) {
            if (!c.is_object() || !c.contains("type") || !c.at("type").is_string()) {
                throw SceneError{where + ": every component needs a \"type\""};
            }
            const std::string type = c.at("type").get<std::string>();
            // A prefab instance may override the fields of a component the prefab already has.
            Component* component = o->getComponentByType(type);
            if (component == nullptr) {
                std::unique_ptr<Component> made = ComponentRegistry::create(type);
                if (!made) throw SceneError{where + ": unknown component type '" + type + "'"};
                // The object takes ownership; the raw pointer stays for the queued read.
                component = o->attach(std::move(made));
            }
            // Only queues the read. Reading waits until the file's whole tree stands, and `c` is
            // taken by reference, so the document must stay in place until then.
            ctx.reads.emplace_back(component, std::make_unique<FieldReader>(c, ctx, where + ", component " + type));
        }
    }
    if (node.contains("children")) {
        const json& list = node.at("children");
        if (!list.is_array()) throw SceneError{where + ": 'children' should be a list"};
        for (const json& c : list) {
            // Children listed on a prefab instance are added to those the prefab already has; none
            // is replaced or matched by name.
            o->adoptChild(buildNode(c, ctx, path));
        }
    }
}

} // namespace
} // namespace platform

namespace platform {
namespace {

/// A parsed file, and whether anything built from it since the last let-go.
struct CachedFile {
    json doc;
    // Starts true and is set again on each cache hit, so a file loaded or reused since the last
    // releaseUnused survives the next one.
    bool used = true;
};

// A map keeps its entries in place when others are added. The build relies on this: loading a
// nested prefab inserts here while the outer file's document is still being read.
std::map<std::string, CachedFile>& fileCache() {
    static std::map<std::string, CachedFile> cache;
    return cache;
}

// Empty means the folder has not been looked for yet; assetsDir then starts the search.
std::string& assetsOverride() {
    static std::string dir;
    return dir;
}

std::string programDir() {
    // readlink adds no terminating zero, so one byte is held back for it. If the link cannot be
    // read, the working folder stands in.
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) return ".";
    buf[n] = '\0';
    return fs::path(buf).parent_path().string();
}

/// Parses `assets/PATH.json` once; later calls reuse it.
const json& loadJsonFile(const std::string& fullPath, const std::string& label) {
    // Keyed by full path. Failures throw before anything is stored, so a missing or malformed file
    // is tried again on the next call.
    auto it = fileCache().find(fullPath);
    if (it != fileCache().end()) {
        it->second.used = true;
        return it->second.doc;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw SceneError{label + ": file not found (" + fullPath + ")"};
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns parse exceptions off. Bad text gives a discarded value instead,
    // which becomes a SceneError, the one type Resources::build catches.
    json parsed = json::parse(text.str(), nullptr, false);
    if (parsed.is_discarded()) throw SceneError{label + ": not valid JSON"};
    if (!parsed.is_object()) throw SceneError{label + ": the file should hold one { } block"};
    return fileCache().emplace(fullPath, CachedFile{std::move(parsed), true}).first->second.doc;
}

/// Every binding of the file to the component that declares its operation (after the references,
/// so a binding's target is known).
void resolveOperations(BuildContext& ctx) {
    for (const PendingOperation& p : ctx.operations) {
        UIBinding& b = *p.binding;
        // A binding without a target looks for the operation on the object it belongs to.
        GameObject* target = b.target ? b.target.get() : p.self;
        Component* c = target->componentWithOperation(b.call);
        if (c == nullptr) {
            throw SceneError{p.where + ": field '" + p.key + "' calls '" + b.call + "', which no component of '" +
                             target->name + "' declares"};
        }
        b.component.reset(c);
        b.operation = c->operations().find(b.call);
    }
    ctx.operations.clear();
}

// Looks up the queued names among this file's ids and top objects only. The first name that fails
// throws, leaving the rest unresolved.
void resolveRefs(BuildContext& ctx) {
    for (PendingRef& r : ctx.refs) {
        GameObject* target = nullptr;
        if (!r.name.empty() && r.name[0] == '#') {
            auto it = ctx.ids.find(r.name.substr(1));
            if (it != ctx.ids.end()) target = it->second;
        } else {
            const size_t slash = r.name.find('/');
            // "Hall/Gate" splits into the top object "Hall" and the rest "Gate", which is searched
            // below it. Without a slash the whole name is `first` and the top object itself is the
            // target.
            const std::string first = r.name.substr(0, slash);
            for (GameObject* top : ctx.tops) {
                if (top->name != first) continue;
                target = slash == std::string::npos ? top : top->find(r.name.substr(slash + 1));
                // Top objects may share a name: the search goes on until one of them holds the
                // path, and the first that does wins.
                if (target) break;
            }
        }
        if (target == nullptr) throw SceneError{r.where + ": field '" + r.key + "' names '" + r.name + "', which is not in the file"};
        if (!r.assign(target)) {
            throw SceneError{r.where + ": field '" + r.key + "' names '" + r.name + "', which lacks the expected component"};
        }
    }
    ctx.refs.clear();
    // Has to come last, since a binding's target is itself one of the references just assigned.
    resolveOperations(ctx);
}

void readFields(BuildContext& ctx) {
    // Runs in the order queued, an object's components before those of its children. An overridden
    // prefab component is read a second time, with only the instance's keys, so its read must pass
    // its current values as fallbacks to keep the prefab's.
    for (auto& [component, reader] : ctx.reads) component->read(*reader);
    ctx.reads.clear();
}

std::vector<std::unique_ptr<GameObject>> buildFile(const json& file, BuildContext& ctx) {
    // The readers keep references into `file` until the fields are read, so never copy nodes here.
    std::vector<const json*> nodes;
    // When a file has both keys, "objects" is used and "object" is ignored.
    if (file.contains("objects")) {
        const json& list = file.at("objects");
        if (!list.is_array()) throw SceneError{ctx.file + ": 'objects' should be a list"};
        for (const json& node : list) nodes.push_back(&node);
    } else if (file.contains("object")) {
        nodes.push_back(&file.at("object"));
    } else {
        throw SceneError{ctx.file + ": needs \"objects\": [ ... ] or \"object\": { ... }"};
    }
    std::vector<std::unique_ptr<GameObject>> out;
    for (const json* node : nodes) {
        out.push_back(buildNode(*node, ctx, ""));
        // The object lives on the heap, so this pointer stays good while `out` grows and after it
        // is returned.
        ctx.tops.push_back(out.back().get());
    }
    return out;
}

std::unique_ptr<GameObject> buildPrefabTree(const std::string& resourcePath, BuildContext& outer) {
    // The outermost call sees depth 0, so nine prefab files can nest. One that includes itself is
    // stopped at the tenth call, unless the object nesting limit is met first.
    if (outer.depth > 8) throw SceneError{outer.file + ": prefab '" + resourcePath + "' nests too deep (does it include itself?)"};
    const std::string full = Resources::pathOf(resourcePath, ".json");
    BuildContext ctx;
    ctx.file = resourcePath + ".json";
    ctx.depth = outer.depth + 1;
    // Carries the count on from the outer file, so the limit covers the combined tree and not each
    // file alone.
    ctx.nesting = outer.nesting;
    const json& file = loadJsonFile(full, ctx.file);
    std::vector<std::unique_ptr<GameObject>> tops = buildFile(file, ctx);
    if (tops.size() != 1) throw SceneError{ctx.file + ": a prefab should hold exactly one top object"};
    // Reading comes first because it is what queues the references. Both run before the tree is
    // handed over, while this context still exists.
    readFields(ctx);
    resolveRefs(ctx);
    return std::move(tops.front());
}

} // namespace

std::vector<std::string> Resources::assetCandidates(const std::string& programDir, const std::string& xdgDataDirs) {
    std::vector<std::string> out;
    // Normalising lets different spellings count as one place: "/usr/bin/../share/x" and
    // "/usr/share/x" are listed once. It works on the text alone and does not look at the disk or
    // follow links.
    auto add = [&out](const fs::path& p) {
        const std::string normal = p.lexically_normal().string();
        if (std::find(out.begin(), out.end(), normal) == out.end()) out.push_back(normal);
    };
    const fs::path exe = programDir;
    add(exe / "assets");
    add(exe / CRYPTWAKE_DATA_FROM_BIN);
    add(CRYPTWAKE_INSTALL_DATA);
    std::stringstream dirs(xdgDataDirs.empty() ? std::string("/usr/local/share:/usr/share") : xdgDataDirs);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // Relative entries are invalid in the variable and would depend on the working folder.
        if (!dir.empty() && dir.front() == '/') add(fs::path(dir) / "cryptwake");
    }
    return out;
}

bool Resources::searchAssets(const std::vector<std::string>& candidates, std::string& found, std::string* error) {
    std::error_code ec;
    for (const std::string& candidate : candidates) {
        // With an error code, a missing or unreadable folder counts as no match instead of
        // throwing.
        if (fs::is_directory(fs::path(candidate) / "scenes", ec)) {
            found = candidate;
            return true;
        }
    }
    if (error != nullptr) {
        std::string tried;
        for (const std::string& c : candidates) tried += "\n  " + c;
        *error = "cannot find the game's data (a folder with scenes/ in it); looked in:" + tried +
                 "\nset CRYPTWAKE_ASSETS to the data folder if it is elsewhere";
    }
    return false;
}

bool Resources::locateAssets(std::string* error) {
    std::string& dir = assetsOverride();
    // An empty variable counts as unset. A set one is final: if it holds no scenes folder, the
    // other places are not tried, and the folder is kept so that later read errors name it.
    if (const char* env = std::getenv("CRYPTWAKE_ASSETS"); env != nullptr && *env != '\0') {
        dir = env;
        std::error_code ec;
        if (fs::is_directory(fs::path(dir) / "scenes", ec)) return true;
        if (error != nullptr) *error = "CRYPTWAKE_ASSETS is " + dir + ", which holds no scenes folder";
        return false;
    }
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    const std::vector<std::string> candidates = assetCandidates(programDir(), xdg != nullptr ? xdg : "");
    if (searchAssets(candidates, dir, error)) return true;
    dir = candidates.front();  // later reads fail naming a path the message named
    return false;
}

const std::string& Resources::assetsDir() {
    std::string& dir = assetsOverride();
    // Runs at most once in the normal case, since locateAssets leaves a folder set even when it
    // fails.
    if (dir.empty()) locateAssets(nullptr);
    return dir;
}

// Drops the parsed files too, so the next build reads from disk even if the same folder is set
// again. Setting an empty text makes assetsDir search afresh.
void Resources::setAssetsDir(const std::string& dir) {
    assetsOverride() = dir;
    clearCache();
}

std::string Resources::pathOf(const std::string& resourcePath, const std::string& extension) {
    return assetsDir() + "/" + resourcePath + extension;
}

bool Resources::exists(const std::string& resourcePath, const std::string& extension) {
    std::error_code ec;
    return fs::is_regular_file(pathOf(resourcePath, extension), ec);
}

// Reads the disk on each call; only the JSON files that are built from go through the cache.
std::optional<std::string> Resources::readText(const std::string& resourcePath, const std::string& extension) {
    std::ifstream in(pathOf(resourcePath, extension), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The context here only gives the prefab a starting depth of 0 and a name for messages. An error
// destroys whatever was built so far. Exceptions other than SceneError pass through to the caller.
std::unique_ptr<GameObject> Resources::build(const std::string& resourcePath) {
    try {
        BuildContext ctx;
        ctx.file = resourcePath;
        return buildPrefabTree(resourcePath, ctx);
    } catch (const SceneError& e) {
        Log::error(e.message);
        return nullptr;
    }
}

// The parent or the engine takes ownership, so the returned pointer must not be deleted by the
// caller.
GameObject* Resources::instantiate(const std::string& resourcePath, GameObject* parent) {
    std::unique_ptr<GameObject> built = build(resourcePath);
    if (!built) return nullptr;
    if (parent != nullptr) return parent->adoptChild(std::move(built));
    return Engine::add(std::move(built));
}

// Throws SceneError rather than logging it, unlike build. `file` needs to live only for this call,
// as the readers into it are gone on return.
std::vector<std::unique_ptr<GameObject>> Resources::buildObjects(const json& file, const std::string& fileLabel) {
    BuildContext ctx;
    ctx.file = fileLabel;
    std::vector<std::unique_ptr<GameObject>> out = buildFile(file, ctx);
    readFields(ctx);
    resolveRefs(ctx);
    return out;
}

std::vector<std::unique_ptr<GameObject>> Resources::buildScene(const std::string& sceneName, RenderSettings* settings) {
    const std::string label = "scenes/" + sceneName + ".json";
    const json& file = loadJsonFile(pathOf("scenes/" + sceneName, ".json"), label);
    if (settings != nullptr && file.contains("settings")) {
        const json& s = file.at("settings");
        // Needed only because a reader requires a context. No references are queued for settings,
        // so it is never resolved.
        BuildContext ctx;
        ctx.file = label;
        FieldReader r(s, ctx, label + ": settings");
        // Filled from the defaults and copied out at the end, so a bad field throws with the
        // caller's settings unchanged. An error in the objects comes later, after the new settings
        // are already in place.
        RenderSettings out;
        out.fog = r.getBool("fog", out.fog);
        // The default is widened with alpha 1 to fit getColor, and the alpha of the result is
        // dropped.
        out.fogColor = glm::vec3(r.getColor("fogColor", glm::vec4(out.fogColor, 1)));
        out.fogStart = r.getFloat("fogStart", out.fogStart);
        out.fogEnd = r.getFloat("fogEnd", out.fogEnd);
        out.ambient = glm::vec3(r.getColor("ambient", glm::vec4(out.ambient, 1)));
        out.sky = r.getBool("sky", out.sky);
        out.skyTop = glm::vec3(r.getColor("skyTop", glm::vec4(out.skyTop, 1)));
        out.skyBottom = glm::vec3(r.getColor("skyBottom", glm::vec4(out.skyBottom, 1)));
        *settings = out;
    } else if (settings != nullptr) {
        *settings = RenderSettings{};
    }
    return buildObjects(file, label);
}

// Invalidates every reference loadJsonFile has given out, so it must not be called while a build
// is running.
void Resources::clearCache() { fileCache().clear(); }

// The predicate makes no exceptions among the files. Like clearCache, this belongs between builds,
// never within one.
size_t Resources::releaseUnused() {
    return sweepUnused(fileCache(), [](const CachedFile&) { return true; });
}

size_t Resources::cachedFiles() { return fileCache().size(); }

} // namespace platform
