#pragma once
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "profile/ActorInfo.h"

/// A stored profile (or cloud copy) that cannot be read: what is wrong and where
/// ("gunList[2].minAtk: expected a number").
struct ProfileFormatError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The profile's JSON form. Writing: one object per record, keys exactly the field names in
/// declaration order, a missing record as null. Reading: keys that are missing keep the
/// constructor defaults, keys that name no field are skipped, a value of the wrong type is a
/// ProfileFormatError. Entries of a record list that are none are neither written nor read.
class ProfileJson {
public:
    /// The JSON object of `record` (ActorInfo, SaveGame, Gun, Pet, Equip, Item, ExtInfo, Talent).
    /// When `nonFinite` is given it receives the path of the first NaN or infinite number ("" when
    /// all are finite); such a number cannot be stored (JSON has no form for it).
    template <class T>
    static nlohmann::ordered_json write(const T& record, std::string* nonFinite = nullptr);
    /// Fills `record` from `json`, which must be an object; throws ProfileFormatError.
    template <class T>
    static void read(const nlohmann::json& json, T& record);

    /// The compact JSON text of the profile.
    static std::string text(const ActorInfo& actor, std::string* nonFinite = nullptr);
    static std::string text(const SaveGame& save, std::string* nonFinite = nullptr);
    /// Parses a profile text; throws ProfileFormatError for malformed JSON or a wrong value.
    static ActorInfo parseActorInfo(const std::string& text);
    static SaveGame parseSaveGame(const std::string& text);
};
