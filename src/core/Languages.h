#pragma once
#include <string>
#include <vector>

/// The nine languages of the text table, and which one a run uses.
class Languages {
public:
    struct Language {
        std::string code;     // what `--lang` takes: "en", "zh", "zh_TW", ...
        std::string ownName;  // how the language names itself, for the settings page's list
    };
    /// In the order the settings page lists them.
    static const std::vector<Language>& all();
    static bool isKnown(const std::string& code);

    /// The preference that holds the settings page's choice (a code of `all()`).
    static const std::string PREF_KEY;

    /// The code a run uses: `commandLine` (`--lang`), else `stored` (the settings page's choice,
    /// when it is one of the nine), else `systemLocale` as the environment gives it.
    static std::string choose(const std::string& commandLine, const std::string& stored,
                              const std::string& systemLocale);
};
