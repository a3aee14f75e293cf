/*
 * Turns the command line into an Options record, refuses bad input, and builds the usage text,
 * version text and language warning that go with it. One static table holds a row per option; the
 * parser and the usage text both walk it, so a new row is parsed and documented at once.
 * parseOptions finds the row, lets its function check and store the value, and tests combinations
 * once the arguments are in. settleLanguage is a separate step after parsing, since an unknown
 * language is replaced rather than refused.
 */
#include "app/Options.h"

#include <cstdio>
#include <functional>
#include <sstream>

#include "platform/Device.h"

namespace {

// A null value tells the parser to take no further argument and the usage text to show none. apply
// stores into the Options and returns false to refuse the text. A row without a value must return
// true, because the refusal message appends the value text, which would be null.
struct OptionSpec {
    const char* name;
    const char* alias;  // a short spelling ("-h"), or nullptr
    const char* value;  // nullptr: takes no value
    std::string help;
    std::function<bool(Options&, const std::string&)> apply;
};

// stoll throws on text without a leading number and on numbers beyond long long, and both end as
// false. Comparing used with the length refuses trailing text: "12abc" stops at 2 of 5 characters.
// out is written only on success.
bool toInt(const std::string& text, long long low, long long high, long long& out) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size() || v < low || v > high) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

/// Only digits: no sign, no spaces, nothing after (stoll alone takes " +12" and "12abc"'s cousins).
bool plainDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// Built on the first call and kept for the whole run, so pointers to its rows stay valid. The row
// order is the order of the usage text.
const std::vector<OptionSpec>& specs() {
    static const std::vector<OptionSpec> table = {
        {"--home", nullptr, "DIR", "folder for the profile, log and cloud copies (default $XDG_DATA_HOME/cryptwake)",
         [](Options& o, const std::string& v) { o.home = v; return !v.empty(); }},
        {"--seed", nullptr, "N", "seed of the random draws (a run with the same seed may still differ: the pet's revive wait runs on the real clock; --record fixes that clock for its replay)",
         [](Options& o, const std::string& v) {
             long long n = 0;
             if (!toInt(v, 0, 0x7FFFFFFFFFFFFFFFLL, n)) return false;
             o.seed = static_cast<unsigned long long>(n);
             o.haveSeed = true;
             return true;
         }},
        {"--lang", nullptr, "CODE", std::string("text language (") + kLanguageCodes +
                                        ", or pseudo to test layouts); default: the settings page's choice, else the environment",
         [](Options& o, const std::string& v) { o.lang = v; return !v.empty(); }},
        {"--edition", nullptr, "10|11", "edition rules (prices, chances, timers)",
         [](Options& o, const std::string& v) {
             if (v != "10" && v != "11") return false;
             o.edition = std::stoi(v);
             return true;
         }},
        {"--settings", nullptr, "FILE",
         "the settings file (keys, mouse, video, audio, language); default $XDG_CONFIG_HOME/cryptwake/settings.json",
         [](Options& o, const std::string& v) { o.settingsFile = v; return !v.empty(); }},
        {"--headless", nullptr, nullptr, "no window and no audio device",
         [](Options& o, const std::string&) { o.headless = true; return true; }},
        {"--frames", nullptr, "N", "stop after N frames",
         [](Options& o, const std::string& v) {
             long long n = 0;
             // Zero passes and means no frame at all. A negative count cannot be given, which
             // keeps -1 free for "run until closed".
             if (!plainDigits(v) || !toInt(v, 0, 100000000, n)) return false;
             o.frames = static_cast<int>(n);
             return true;
         }},
        {"--exec", nullptr, "\"CMD; CMD\"", "console commands to run at start ('wait N' pauses N frames)",
         [](Options& o, const std::string& v) { o.exec = v; return true; }},
        {"--windowed", nullptr, "WxH", "window size, e.g. 1600x900",
         [](Options& o, const std::string& v) {
             // "1600x900" splits at the first x into "1600" and "900". In "1600x900x2" the second
             // part is "900x2", which toInt refuses. Nothing is stored until both sides pass.
             const size_t x = v.find('x');
             long long w = 0;
             long long h = 0;
             if (x == std::string::npos || !toInt(v.substr(0, x), 320, 16384, w) || !toInt(v.substr(x + 1), 240, 16384, h)) {
                 return false;
             }
             o.width = static_cast<int>(w);
             o.height = static_cast<int>(h);
             o.fullscreen = false;
             o.haveWindowMode = true;
             return true;
         }},
        {"--fullscreen", nullptr, nullptr, "fill the screen",
         [](Options& o, const std::string&) {
             // The size is left alone, so --windowed 1600x900 followed by --fullscreen keeps 1600
             // by 900 but fills the screen; in the other order the window wins.
             o.fullscreen = true;
             o.haveWindowMode = true;
             return true;
         }},
        {"--run-unfocused", nullptr, nullptr, "keep playing while another window has the focus",
         [](Options& o, const std::string&) { o.runUnfocused = true; return true; }},
        {"--screenshot", nullptr, "FILE", "write a PNG of the last frame when --frames ends",
         [](Options& o, const std::string& v) { o.screenshot = v; return !v.empty(); }},
        {"--check-data", nullptr, "DIR", "check the designer tables in DIR and exit",
         [](Options& o, const std::string& v) { o.checkData = v; return !v.empty(); }},
        {"--frame-stats", nullptr, nullptr, "print the frame work's percentiles at exit (the pacing wait left out)",
         [](Options& o, const std::string&) { o.frameStats = true; return true; }},
        {"--render-scale", nullptr, "auto|X", "3D view resolution per side, 0.25 to 1 (auto: lower on a software renderer)",
         [](Options& o, const std::string& v) {
             // The flag tells an asked-for auto from an option not given, as both leave the scale
             // at 0. Zero lies outside the accepted range, so it cannot clash with a real scale.
             o.haveRenderScale = true;
             if (v == "auto") {
                 o.renderScale = 0;
                 return true;
             }
             return parseRenderScale(v, o.renderScale);
         }},
        {"--autoplay", nullptr, nullptr, "the game plays itself through the player's own input, one log line per decision",
         [](Options& o, const std::string&) { o.autoplay = true; return true; }},
        {"--chapter", nullptr, "N", "with --autoplay: the chapter to play (default: the next one to clear)",
         [](Options& o, const std::string& v) {
             long long n = 0;
             // Starting at 1 leaves 0 to mean that no chapter was given, which parseOptions relies
             // on.
             if (!plainDigits(v) || !toInt(v, 1, 999, n)) return false;
             o.chapter = static_cast<int>(n);
             return true;
         }},
        {"--keep-playing", nullptr, nullptr, "with --autoplay: go on to the next chapters instead of stopping",
         [](Options& o, const std::string&) { o.keepPlaying = true; return true; }},
        {"--stick", nullptr, nullptr, "with --autoplay: walk with a game controller's left stick, not the movement keys",
         [](Options& o, const std::string&) { o.autoplayStick = true; return true; }},
        {"--record", nullptr, "FILE", "write the run's input and a state check every second to FILE",
         [](Options& o, const std::string& v) { o.record = v; return !v.empty(); }},
        {"--replay", nullptr, "FILE", "play a recorded run back, stopping at the first step that differs",
         [](Options& o, const std::string& v) { o.replay = v; return !v.empty(); }},
        {"--version", nullptr, nullptr, "print the version and exit",
         [](Options& o, const std::string&) { o.version = true; return true; }},
        {"--help", "-h", nullptr, "show this help",
         [](Options& o, const std::string&) { o.help = true; return true; }},
    };
    return table;
}

} // namespace

bool parseRenderScale(const std::string& text, float& out) {
    try {
        size_t used = 0;
        const float v = std::stof(text, &used);
        // Written as a negated range test so that NaN, which stof accepts, fails: both comparisons
        // with it are false. Text such as "0.5x" fails on the length, with 3 of 4 characters used.
        if (used != text.size() || !(v >= kMinRenderScale && v <= 1.0f)) return false;
        out = v;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Arguments are applied from left to right, so a repeated option keeps its last value. After a
// false return, out may already hold the options that came before the bad one.
bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionSpec* option = nullptr;
        for (const OptionSpec& s : specs()) {
            if (a == s.name || (s.alias != nullptr && a == s.alias)) option = &s;
        }
        if (option == nullptr) {
            error = "unknown option '" + a + "'";
            return false;
        }
        std::string value;
        if (option->value != nullptr) {
            if (i + 1 >= args.size()) {
                error = std::string(option->name) + " needs " + option->value;
                return false;
            }
            // Stepping i past the value keeps the loop from reading it as an option. The value is
            // taken whatever it looks like: --home --help makes the folder "--help".
            value = args[++i];
        }
        if (!option->apply(out, value)) {
            error = std::string(option->name) + ": bad value '" + value + "' (expected " + option->value + ")";
            return false;
        }
    }
    // Tested after the loop, so the order of the arguments does not matter. An empty --exec text
    // counts as not given.
    if (!out.replay.empty() && (out.autoplay || !out.record.empty() || !out.exec.empty() || out.haveSeed)) {
        error = "--replay plays what the file holds: it takes no --autoplay, --record, --exec or --seed";
        return false;
    }
    if ((out.chapter != 0 || out.keepPlaying || out.autoplayStick) && !out.autoplay) {
        error = "--chapter, --keep-playing and --stick go with --autoplay";
        return false;
    }
    if (!out.screenshot.empty() && out.headless) {
        error = "--screenshot needs a window (drop --headless)";
        return false;
    }
    return true;
}

std::string optionsUsage() {
    std::ostringstream u;
    u << "usage: cryptwake [options]\n";
    for (const OptionSpec& s : specs()) {
        std::string left = std::string("  ") + (s.alias ? std::string(s.alias) + ", " : "") + s.name +
                           (s.value ? std::string(" ") + s.value : "");
        // Pads the left column to 26 characters: "  -h, --help" has 12 and gets 14 spaces. The
        // test matters, as resize would cut a longer entry.
        if (left.size() < 26) left.resize(26, ' ');
        u << left << " " << s.help << "\n";
    }
    return u.str();
}

std::string versionText() { return std::string("cryptwake ") + CRYPTWAKE_VERSION + "\n"; }

bool wantsMessageBox(const Options& options, bool stderrIsTerminal) {
    return !options.headless && options.frames < 0 && !stderrIsTerminal;
}

std::string settleLanguage(Options& options) {
    // An empty code stays empty, so the caller can still choose from the stored preference or the
    // system.
    if (options.lang.empty() || platform::Device::languageFromCode(options.lang) != platform::SystemLanguage::Other) {
        return "";
    }
    // Built before lang is overwritten, since it quotes the refused code.
    const std::string warning = "unknown language '" + options.lang + "' (the languages are " + kLanguageCodes +
                                "); using English";
    options.lang = "en";
    return warning;
}
