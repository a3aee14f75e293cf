/*
 * Checks the developer console in three layers: the line history, command name completion, and the
 * view that joins both with scrolling and submitting. The history is tested in memory and through
 * a file, completion as a plain function over a name list. The view test keeps one object
 * throughout, so its scroll positions depend on the lines printed earlier in that test.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/FrontEnd.h"

using namespace platform;

namespace {

TEST(ConsoleHistory, UpAndDownWalkTheLinesAndGiveBackWhatWasBeingTyped) {
    ConsoleHistory h;
    for (const char* line : {"status", "give coin 10", "give coin 10", "   ", "down"}) h.add(line);
    EXPECT_EQ(h.entries(), (std::vector<std::string>{"status", "give coin 10", "down"})) << "no blanks, no repeats";
    // The first step back stores the text being typed, "go". Text passed on later steps is
    // ignored, and next() returns the stored text once it moves past the newest line.
    EXPECT_EQ(h.previous("go"), "down");
    EXPECT_EQ(h.previous("ignored while walking"), "give coin 10");
    EXPECT_EQ(h.previous(""), "status");
    EXPECT_EQ(h.previous(""), "status") << "stays on the oldest";
    EXPECT_EQ(h.next(), "give coin 10");
    EXPECT_EQ(h.next(), "down");
    EXPECT_EQ(h.next(), "go") << "past the newest: the typed line again";
    EXPECT_EQ(h.next(), "go");
    ConsoleHistory empty;
    EXPECT_EQ(empty.previous("typed"), "typed");
}

TEST(ConsoleHistory, IsKeptAcrossRunsInItsFileUpToItsLimit) {
    testing_support::TempDir home;
    const std::string file = home.file("console_history");
    {
        ConsoleHistory h;
        h.load(file);  // missing: empty
        EXPECT_TRUE(h.entries().empty());
        // Five lines over the limit push out "wait 0" to "wait 4", so the file should begin with
        // "wait 5". The enclosing block destroys this history before a second one loads the file.
        for (size_t i = 0; i < ConsoleHistory::kMaxEntries + 5; ++i) h.add("wait " + std::to_string(i));
    }
    ConsoleHistory next;
    next.load(file);
    ASSERT_EQ(next.entries().size(), ConsoleHistory::kMaxEntries);
    EXPECT_EQ(next.entries().front(), "wait 5") << "the oldest went";
    EXPECT_EQ(next.previous(""), "wait " + std::to_string(ConsoleHistory::kMaxEntries + 4));
}

TEST(ConsoleCompletion, CompletesTheCommandNameOnly) {
    const std::vector<std::string> names = {"give", "goto_chapter", "goto_hall", "gun", "help"};
    const struct {
        const char* typed;
        const char* completed;
        size_t matches;
    } cases[] = {
        {"he", "help ", 1},             // one match: the name and a space
        {"goto", "goto_", 2},           // several: what they share
        {"goto_", "goto_", 2},          // nothing more to share: listed
        {"g", "g", 4},
        {"x", "x", 0},                  // none: unchanged
        {"give co", "give co", 0},      // arguments are not completed
        {"", "", 0},
    };
    // For "g" the four matches share no more than that letter, so the text stays as typed while
    // the matches are still reported.
    for (const auto& c : cases) {
        std::vector<std::string> matches;
        EXPECT_EQ(completeCommand(c.typed, names, matches), c.completed) << c.typed;
        EXPECT_EQ(matches.size(), c.matches) << c.typed;
    }
}

TEST(ConsoleView, TabListsSeveralMatchesAndScrollingStaysOnItsLines) {
    ConsoleView v;
    v.commandNames = [] { return std::vector<std::string>{"goto_chapter", "goto_hall"}; };
    v.input = "goto_";
    v.complete();
    ASSERT_EQ(v.lines.size(), 1u);
    EXPECT_EQ(v.lines.back(), "  goto_chapter  goto_hall");

    for (int i = 0; i < 30; ++i) v.print("line " + std::to_string(i));
    v.scrollBy(10);
    EXPECT_EQ(v.scroll, 10);
    v.print("new");
    EXPECT_EQ(v.scroll, 11) << "a new line does not move what a scrolled-back view shows";
    v.scrollBy(1000);
    // One completion list, thirty numbered lines and "new" make 32 lines, so the scroll stops at
    // 31.
    EXPECT_EQ(v.scroll, static_cast<int>(v.lines.size()) - 1) << "no further than the oldest line";
    v.scrollBy(-1000);
    EXPECT_EQ(v.scroll, 0);

    std::vector<std::string> ran;
    v.submit = [&ran](const std::string& line) { ran.push_back(line); };
    // Scrolls away from the bottom first, so that the reset by enter() can be seen.
    v.scrollBy(5);
    v.input = "status";
    v.enter();
    EXPECT_EQ(ran, std::vector<std::string>{"status"});
    EXPECT_EQ(v.scroll, 0) << "Enter shows the newest lines";
    EXPECT_EQ(v.input, "");
    EXPECT_EQ(v.history.entries().back(), "status");
}

} // namespace
