#pragma once
#include <string>
#include <vector>

namespace platform {

/// The settings of an edition, from assets/settings/editionNN.json: one JSON object of strings.
/// Every edition file must give these keys:
/// - "profileKeyText": the profile cipher's key text (8 ASCII characters; profiles stored with one
///   key text can only be read with the same);
/// - "profileIV": the profile cipher's initialisation vector, 8 bytes as 16 hexadecimal digits;
/// - "firstNetworkAppId", "rewardedVideoAdUnitId", "bannerAdUnitId": the first advertisement
///   network's application id and ad unit ids;
/// - "secondNetworkGameId": the second advertisement network's game id;
/// - "storePage": the address of the game's store page (the rating answer opens it).
class Settings {
public:
    static const std::vector<std::string>& requiredKeys();

    /// Loads the file of `edition` (resource "settings/edition" + NN). False, with `error` naming
    /// the file and what is wrong, when it is missing, not a JSON object of strings, or lacks a
    /// required key; the settings loaded before stay in use then.
    static bool load(int edition, std::string* error);
    /// The same from a text; `label` names it in messages.
    static bool loadText(int edition, const std::string& text, const std::string& label, std::string* error);
    /// The edition whose settings are loaded, 0 when none is.
    static int edition();
    static bool has(const std::string& key);
    static std::string get(const std::string& key, const std::string& fallback = "");
    /// Replaces one value in memory (tests, and the console).
    static void set(const std::string& key, const std::string& value);
    /// Forgets everything (tests).
    static void clear();
};

} // namespace platform
