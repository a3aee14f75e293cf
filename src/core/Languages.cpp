/*
 * Holds the fixed language list and picks a run's code by priority, checking only the stored
 * choice against the list.
 */
#include "core/Languages.h"

const std::string Languages::PREF_KEY = "language";

const std::vector<Languages::Language>& Languages::all() {
    static const std::vector<Language> list = {
        {"en", "English"},   {"zh", "简体中文"},     {"zh_TW", "繁體中文"},
        {"ja", "日本語"},    {"ru", "Русский"},      {"es", "Español"},
        {"pt", "Português"}, {"de", "Deutsch"},      {"fr", "Français"},
    };
    return list;
}

bool Languages::isKnown(const std::string& code) {
    // The match is exact, so "zh_TW" is known and "zh-TW" is not.
    for (const Language& l : all())
        if (l.code == code) return true;
    return false;
}

std::string Languages::choose(const std::string& commandLine, const std::string& stored,
                              const std::string& systemLocale) {
    // Returned unchecked, so a code outside the list can come out of here.
    if (!commandLine.empty()) return commandLine;
    // A stored choice from a newer or broken settings file must not hide the system's language.
    if (isKnown(stored)) return stored;
    return systemLocale;
}
