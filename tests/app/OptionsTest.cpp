/*
 * Checks the option parser and its helpers without starting the game. `parseOptions` takes a list
 * of arguments and either fills an `Options` or returns false with a one-line reason. It lets an
 * unknown language through; `settleLanguage` is the later step that replaces it with English and
 * returns the notice to show. The usage text also serves as the reference for the manual page,
 * which must have an item for each option listed there.
 */
#include <gtest/gtest.h>

#include "app/Options.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace {

// `args` needs at least one entry, because the loop uses the first one as the label of a failure.
struct BadCase {
    std::vector<std::string> args;
    std::string error;
};

// Passes the options in one call, so it also shows that each value is taken from the argument
// after its option: "status; quit" stays one value despite its space, and "1600x900" is split into
// width and height.
TEST(Options, ReadsEveryOption) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--home", "/tmp/h", "--seed", "42", "--lang", "ru", "--edition", "11", "--headless",
                              "--frames", "400", "--exec", "status; quit", "--windowed", "1600x900"},
                             o, error))
        << error;
    EXPECT_EQ(o.home, "/tmp/h");
    EXPECT_TRUE(o.haveSeed);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.lang, "ru");
    EXPECT_EQ(o.edition, 11);
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 400);
    EXPECT_EQ(o.exec, "status; quit");
    EXPECT_EQ(o.width, 1600);
    EXPECT_EQ(o.height, 900);
}

TEST(Options, RefusesWrongOptionsWithOneLine) {
    // The number cases ask for strict reading: "+12", " 12" and "12 " would pass a lenient
    // conversion such as `strtol`, yet they are refused. The value is quoted in the message so
    // that stray spaces can be seen. For the render scale, 0.2 lies below the range and 1.5 above
    // it, "0.7x" has a tail, and "nan" needs care because comparisons with it are false. Other
    // rows are well-formed options that do not go together.
    const std::vector<BadCase> cases = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--edition", "12"}, "--edition: bad value '12' (expected 10|11)"},
        {{"--frames"}, "--frames needs N"},
        {{"--frames", "-3"}, "--frames: bad value '-3' (expected N)"},
        {{"--frames", "+12"}, "--frames: bad value '+12' (expected N)"},
        {{"--frames", " 12"}, "--frames: bad value ' 12' (expected N)"},
        {{"--frames", "12 "}, "--frames: bad value '12 ' (expected N)"},
        {{"--frames", ""}, "--frames: bad value '' (expected N)"},
        {{"--windowed", "1600"}, "--windowed: bad value '1600' (expected WxH)"},
        {{"--seed", "abc"}, "--seed: bad value 'abc' (expected N)"},
        {{"--headless", "--screenshot", "s.png"}, "--screenshot needs a window (drop --headless)"},
        {{"--render-scale", "0.2"}, "--render-scale: bad value '0.2' (expected auto|X)"},
        {{"--render-scale", "1.5"}, "--render-scale: bad value '1.5' (expected auto|X)"},
        {{"--render-scale", "0.7x"}, "--render-scale: bad value '0.7x' (expected auto|X)"},
        {{"--render-scale", "nan"}, "--render-scale: bad value 'nan' (expected auto|X)"},
        {{"--stick"}, "--chapter, --keep-playing and --stick go with --autoplay"},
    };
    for (const BadCase& c : cases) {
        Options o;
        std::string error;
        EXPECT_FALSE(parseOptions(c.args, o, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
        // The program prints this text as one line ahead of the usage, so it must not bring a line
        // break of its own.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(Options, RenderScaleIsAutomaticOrAFraction) {
    // The same object goes through three parses, so each value also has to replace the one before
    // it: 0.5, then 0 for automatic, then 1.
    Options o;
    std::string error;
    EXPECT_FALSE(o.haveRenderScale);
    ASSERT_TRUE(parseOptions({"--render-scale", "0.5", "--frame-stats"}, o, error)) << error;
    EXPECT_TRUE(o.haveRenderScale);
    EXPECT_FLOAT_EQ(o.renderScale, 0.5f);
    EXPECT_TRUE(o.frameStats);
    ASSERT_TRUE(parseOptions({"--render-scale", "auto"}, o, error)) << error;
    EXPECT_FLOAT_EQ(o.renderScale, 0);  // the front end chooses
    ASSERT_TRUE(parseOptions({"--render-scale", "1"}, o, error)) << error;
    EXPECT_FLOAT_EQ(o.renderScale, 1);
}

TEST(Options, AnUnknownLanguageSaysWhichExistAndFallsBackToEnglish) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"--lang", "klingon"}, o, error)) << error;
    EXPECT_EQ(settleLanguage(o), "unknown language 'klingon' (the languages are en, zh, zh_TW, ja, ru, es, pt, de, fr); using English");
    EXPECT_EQ(o.lang, "en");
    // "pt_BR.UTF-8" is not in the list word for word but is accepted, and `lang` keeps the full
    // form as given; whoever reads it later must cope with a region and an encoding.
    for (const char* known : {"zh_TW", "pt_BR.UTF-8", "de"}) {
        Options k;
        k.lang = known;
        EXPECT_EQ(settleLanguage(k), "") << known;
        EXPECT_EQ(k.lang, known);
    }
}

TEST(Options, UsageNamesEveryOption) {
    const std::string u = optionsUsage();
    // Names are listed by hand, so a new option is checked here once it has been added.
    for (const char* name : {"--home", "--seed", "--lang", "--edition", "--headless", "--frames", "--exec",
                             "--windowed", "--screenshot", "--check-data", "--frame-stats", "--render-scale"}) {
        EXPECT_NE(u.find(name), std::string::npos) << name;
    }
}

TEST(Options, ShortHelpAndVersion) {
    Options o;
    std::string error;
    ASSERT_TRUE(parseOptions({"-h"}, o, error)) << error;
    EXPECT_TRUE(o.help);
    ASSERT_TRUE(parseOptions({"--version"}, o, error)) << error;
    EXPECT_TRUE(o.version);
    EXPECT_EQ(versionText(), std::string("cryptwake ") + CRYPTWAKE_VERSION + "\n");
    const std::string version = versionText();
    // Two dots make three parts, as in "1.2.3"; the program name in front adds none.
    EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << "major.minor.patch";
    EXPECT_NE(optionsUsage().find("  -h, --help "), std::string::npos) << optionsUsage();
}

TEST(Options, OnlyADesktopStartWithNoTerminalAndNoScriptGetsAMessageBox) {
    // `terminal` is what the caller found out about its own start; the parser does not work it
    // out.
    struct Case {
        std::vector<std::string> args;
        bool terminal;
        bool box;
    };
    const Case cases[] = {
        {{}, false, true},                 // started from a menu
        {{}, true, false},                 // started in a terminal: stderr is seen
        {{"--headless"}, false, false},    // no window wanted
        {{"--frames", "50"}, false, false},  // a script or a test bounds the run
    };
    for (const Case& c : cases) {
        Options o;
        std::string error;
        ASSERT_TRUE(parseOptions(c.args, o, error)) << error;
        EXPECT_EQ(wantsMessageBox(o, c.terminal), c.box) << (c.args.empty() ? "(none)" : c.args[0]) << " terminal " << c.terminal;
    }
}

TEST(Options, TheManualPageDescribesEveryOption) {
    std::ifstream in(std::string(CRYPTWAKE_SOURCE_DIR) + "/packaging/cryptwake.6.in");
    ASSERT_TRUE(in.good());
    std::stringstream text;
    text << in.rdbuf();
    std::string page = text.str();
    // roff writes a minus as \- ; read it back as the option is typed.
    for (size_t at = page.find("\\-"); at != std::string::npos; at = page.find("\\-", at)) page.erase(at, 1);
    // The items of the list: bold lines naming an option.
    std::vector<std::string> items;
    std::istringstream lines(page);
    for (std::string l; std::getline(lines, l);) {
        // The added space gives an option at the very end of a line a character after it, which
        // the match below looks at.
        if (l.rfind(".B", 0) == 0) items.push_back(l + " ");
    }
    std::istringstream usage(optionsUsage());
    std::string line;
    std::getline(usage, line);  // "usage: ..."
    while (std::getline(usage, line)) {
        // Looks for the long name, so "-h, --help" gives "--help". Each usage line after the first
        // must hold one; a description wrapped onto a second line would stop the test here.
        const size_t at = line.find("--");
        ASSERT_NE(at, std::string::npos) << line;
        const std::string name = line.substr(at, line.find(' ', at) - at);
        // The character after the name must be a space or a quote, so an item for "--frame-stats"
        // would not pass as one for an option called "--frame".
        const bool described = std::any_of(items.begin(), items.end(), [&name](const std::string& item) {
            const size_t p = item.find(name);
            return p != std::string::npos && (item[p + name.size()] == ' ' || item[p + name.size()] == '"');
        });
        EXPECT_TRUE(described) << name << " is not in packaging/cryptwake.6.in";
    }
}

} // namespace
