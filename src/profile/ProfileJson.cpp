/*
 * Turns profile records into JSON and back without a list of fields of its own. Both walkers are
 * handed to a record's static `fields`, which calls `field` for its members, and overload
 * resolution picks how each is written or read. Nested records get a fresh walker with a longer
 * path, so a problem can be named by its place in the profile. Text goes through `parseText` and
 * then `read`; malformed text and wrong types both surface as ProfileFormatError.
 */
#include "profile/ProfileJson.h"

#include <cmath>
#include <limits>

namespace {

using ojson = nlohmann::ordered_json;

/// Walks a record's fields and builds its JSON object.
class JsonWriter {
public:
    JsonWriter(std::string path, std::string* nonFinite) : path_(std::move(path)), nonFinite_(nonFinite) {}

    ojson out = ojson::object();

    void field(const char* key, const bool& value) { out[key] = value; }
    void field(const char* key, const int& value) { out[key] = value; }
    void field(const char* key, const double& value) {
        // JSON has no NaN or infinity: dumping turns them into null, and the reader refuses null
        // for a double, so the caller is told where the value sits.
        if (!std::isfinite(value)) noteNonFinite(path_ + key);
        out[key] = value;
    }
    void field(const char* key, const std::vector<int>& values) { out[key] = values; }
    // A null list is written as an empty array, so it comes back as an empty list rather than as
    // null.
    void field(const char* key, const ExtInfoList& list) {
        ojson array = ojson::array();
        if (list) {
            for (std::size_t i = 0; i < list->size(); ++i) array.push_back(record((*list)[i], indexPath(key, i)));
        }
        out[key] = std::move(array);
    }
    template <class T>
    void field(const char* key, const std::shared_ptr<T>& value) {
        out[key] = value ? record(*value, path_ + key + ".") : ojson(nullptr);
    }
    template <class T>
    void field(const char* key, const std::vector<std::shared_ptr<T>>& list) {
        ojson array = ojson::array();
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Null entries are dropped, so later ones move up: a list holding A, null, B is stored
            // with two elements.
            if (list[i]) array.push_back(record(*list[i], indexPath(key, i)));
        }
        out[key] = std::move(array);
    }

    template <class T>
    ojson record(const T& value, const std::string& path) {
        // `out` holds one object, so each nested record needs its own writer; passing on the same
        // `nonFinite_` makes the whole tree share one report.
        JsonWriter inner(path, nonFinite_);
        T::fields(value, inner);
        return std::move(inner.out);
    }

private:
    std::string indexPath(const char* key, std::size_t i) const {
        return path_ + key + "[" + std::to_string(i) + "].";
    }
    void noteNonFinite(const std::string& where) {
        // Keeps the first place found, which is why `write` empties the string beforehand.
        if (nonFinite_ && nonFinite_->empty()) *nonFinite_ = where;
    }
    std::string path_;  // "gunList[2]." while writing that gun
    std::string* nonFinite_;
};

/// Walks a record's fields and fills them from a JSON object.
class JsonReader {
public:
    JsonReader(const nlohmann::json& in, std::string path) : in_(in), path_(std::move(path)) {}

    // A missing key leaves the field as it was, so a profile lacking it loads with the default; a
    // null is an error here, unlike for the lists and record pointers below.
    void field(const char* key, bool& value) {
        const nlohmann::json* j = find(key);
        if (!j) return;
        if (!j->is_boolean()) fail(key, "expected true or false");
        value = j->get<bool>();
    }
    void field(const char* key, int& value) {
        const nlohmann::json* j = find(key);
        if (j) value = toInt(*j, path_ + key);
    }
    void field(const char* key, double& value) {
        const nlohmann::json* j = find(key);
        if (!j) return;
        if (!j->is_number()) fail(key, "expected a number");
        value = j->get<double>();
    }
    void field(const char* key, std::vector<int>& values) {
        const nlohmann::json* j = find(key);
        if (!j) return;
        // Cleared only once the key is found; null then stands for an empty list.
        values.clear();
        if (j->is_null()) return;
        if (!j->is_array()) fail(key, "expected a list of integers");
        for (std::size_t i = 0; i < j->size(); ++i) values.push_back(toInt((*j)[i], indexPath(key, i)));
    }
    void field(const char* key, ExtInfoList& list) {
        const nlohmann::json* j = find(key);
        if (!j) return;
        list = std::make_shared<std::vector<ExtInfo>>();
        if (j->is_null()) return;
        if (!j->is_array()) fail(key, "expected a list");
        for (std::size_t i = 0; i < j->size(); ++i) {
            // Null entries are skipped, yet `i` still counts them, so an error names the position
            // in the JSON.
            if ((*j)[i].is_null()) continue;
            ExtInfo e;
            readRecord((*j)[i], e, indexPath(key, i));
            list->push_back(e);
        }
    }
    template <class T>
    void field(const char* key, std::shared_ptr<T>& value) {
        const nlohmann::json* j = find(key);
        if (!j) return;
        if (j->is_null()) {
            value.reset();
            return;
        }
        // Filled before it is assigned, so an error inside the record leaves the old `value` in
        // place.
        auto made = std::make_shared<T>();
        readRecord(*j, *made, path_ + key);
        value = std::move(made);
    }
    template <class T>
    void field(const char* key, std::vector<std::shared_ptr<T>>& list) {
        const nlohmann::json* j = find(key);
        if (!j) return;
        list.clear();
        if (j->is_null()) return;
        if (!j->is_array()) fail(key, "expected a list");
        for (std::size_t i = 0; i < j->size(); ++i) {
            if ((*j)[i].is_null()) continue;
            auto made = std::make_shared<T>();
            readRecord((*j)[i], *made, indexPath(key, i));
            list.push_back(std::move(made));
        }
    }

    template <class T>
    static void readRecord(const nlohmann::json& j, T& value, const std::string& path) {
        // Checked first because the fields are looked up by key. The root has an empty path and so
        // gets no leading dot: its fields read as `level`, a wrapped profile's as
        // `actorInfo.level`.
        if (!j.is_object()) throw ProfileFormatError((path.empty() ? std::string("the profile") : path) + ": expected an object");
        JsonReader inner(j, path.empty() ? "" : path + ".");
        T::fields(value, inner);
    }

private:
    // Only keys a record asks for are looked up, so unknown ones in the JSON are ignored.
    const nlohmann::json* find(const char* key) const {
        auto it = in_.find(key);
        return it == in_.end() ? nullptr : &*it;
    }
    std::string indexPath(const char* key, std::size_t i) const {
        return path_ + key + "[" + std::to_string(i) + "]";
    }
    [[noreturn]] void fail(const char* key, const std::string& what) const {
        throw ProfileFormatError(path_ + key + ": " + what);
    }
    /// An integer in int's range; a number with a fraction or out of range is an error.
    static int toInt(const nlohmann::json& j, const std::string& where) {
        if (j.is_number_integer()) {
            // Signed and unsigned 64-bit values are both widened before the range check, so
            // 3000000000 is refused instead of wrapping to a negative int.
            const auto v = j.is_number_unsigned() ? static_cast<long double>(j.get<std::uint64_t>())
                                                  : static_cast<long double>(j.get<std::int64_t>());
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
        } else if (j.is_number_float()) {
            const double v = j.get<double>();
            // A whole number written as a float passes: 1e3 gives 1000, while 2.5 is refused.
            if (std::isfinite(v) && v == std::floor(v) && v >= std::numeric_limits<int>::min() &&
                v <= std::numeric_limits<int>::max())
                return static_cast<int>(v);
        }
        throw ProfileFormatError(where + ": expected an integer");
    }

    const nlohmann::json& in_;
    std::string path_;
};

} // namespace

template <class T>
nlohmann::ordered_json ProfileJson::write(const T& record, std::string* nonFinite) {
    if (nonFinite) nonFinite->clear();
    JsonWriter writer("", nonFinite);
    return writer.record(record, "");
}

template <class T>
void ProfileJson::read(const nlohmann::json& json, T& record) {
    JsonReader::readRecord(json, record, "");
}

// The templates are defined in this .cpp, so other sources can link only against the record types
// instantiated here; a new one needs a line for `write` and one for `read`.
template nlohmann::ordered_json ProfileJson::write(const ActorInfo&, std::string*);
template nlohmann::ordered_json ProfileJson::write(const SaveGame&, std::string*);
template nlohmann::ordered_json ProfileJson::write(const Gun&, std::string*);
template nlohmann::ordered_json ProfileJson::write(const Pet&, std::string*);
template nlohmann::ordered_json ProfileJson::write(const Equip&, std::string*);
template nlohmann::ordered_json ProfileJson::write(const Item&, std::string*);
template nlohmann::ordered_json ProfileJson::write(const ExtInfo&, std::string*);
template nlohmann::ordered_json ProfileJson::write(const Talent&, std::string*);
template void ProfileJson::read(const nlohmann::json&, ActorInfo&);
template void ProfileJson::read(const nlohmann::json&, SaveGame&);
template void ProfileJson::read(const nlohmann::json&, Gun&);
template void ProfileJson::read(const nlohmann::json&, Pet&);
template void ProfileJson::read(const nlohmann::json&, Equip&);
template void ProfileJson::read(const nlohmann::json&, Item&);
template void ProfileJson::read(const nlohmann::json&, ExtInfo&);
template void ProfileJson::read(const nlohmann::json&, Talent&);

std::string ProfileJson::text(const ActorInfo& actor, std::string* nonFinite) { return write(actor, nonFinite).dump(); }
std::string ProfileJson::text(const SaveGame& save, std::string* nonFinite) { return write(save, nonFinite).dump(); }

namespace {

// Puts the library's parse errors under the same exception type as the reader's own, so callers
// have one to catch.
nlohmann::json parseText(const std::string& text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        throw ProfileFormatError(std::string("not JSON: ") + e.what());
    }
}

} // namespace

// Reads into a local, so an error halfway throws before the caller gets anything; calling `read`
// on an existing record can leave it partly filled.
ActorInfo ProfileJson::parseActorInfo(const std::string& text) {
    ActorInfo actor;
    read(parseText(text), actor);
    return actor;
}

SaveGame ProfileJson::parseSaveGame(const std::string& text) {
    SaveGame save;
    read(parseText(text), save);
    return save;
}
