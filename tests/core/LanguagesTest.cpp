/*
 * Checks which language code wins when several are on offer, and which codes count as known ones.
 */
#include <gtest/gtest.h>

#include "core/Languages.h"

namespace {

TEST(Languages, CommandLineThenStoredChoiceThenSystemLocale) {
    struct Case {
        const char* commandLine;
        const char* stored;
        const char* system;
        const char* chosen;
    };
    // The first usable entry from the left wins: an empty one is skipped, and so is the unknown
    // stored "klingon". The command line may still choose "pseudo", although isKnown() rejects it.
    const Case cases[] = {
        {"ru", "de", "ja_JP.UTF-8", "ru"},
        {"", "de", "ja_JP.UTF-8", "de"},
        {"", "", "ja_JP.UTF-8", "ja_JP.UTF-8"},
        {"", "klingon", "fr_FR.UTF-8", "fr_FR.UTF-8"},  // a stored code that is none of ours
        {"pseudo", "de", "en_US", "pseudo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Languages::choose(c.commandLine, c.stored, c.system), c.chosen)
            << c.commandLine << "|" << c.stored << "|" << c.system;
}

TEST(Languages, TheNineAreListedByTheirOwnNames) {
    ASSERT_EQ(Languages::all().size(), 9u);
    EXPECT_EQ(Languages::all().front().code, "en");
    EXPECT_TRUE(Languages::isKnown("zh_TW"));
    EXPECT_FALSE(Languages::isKnown("pseudo"));  // a test language, not offered to players
}

} // namespace
