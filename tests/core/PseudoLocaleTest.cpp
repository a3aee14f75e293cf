/*
 * Checks that the generated test text grows by the intended amount while its markup, line breaks
 * and empty strings come through intact, with length measured in visible characters.
 */
#include <gtest/gtest.h>

#include "core/PseudoLocale.h"
#include "data/LocalCheck.h"

namespace {

TEST(PseudoLocale, LengthensByFortyPercentAndKeepsMarkup) {
    const std::vector<std::string> cases = {
        "On",
        "Sell it for S% coins?",
        "Long ago the old kings were buried beneath these hills.S%Now the ground is cracking open.",
        "+ 3 <color=#60C972>Steel</color>",
        "Line one\nline two",
    };
    for (const std::string& english : cases) {
        const std::string pseudo = PseudoLocale::transform(english);
        const int before = PseudoLocale::visibleLength(english);
        const int after = PseudoLocale::visibleLength(pseudo);
        // Whole numbers avoid rounding: after * 5 >= before * 7 means after >= 1.4 * before. For
        // "On", before is 2, so after must be 3 to 5.
        EXPECT_GE(after * 5, before * 7) << pseudo;             // at least 40 % longer ...
        EXPECT_LE(after * 5, before * 7 + 10 + 5) << pseudo;    // ... and not much more (brackets)
        EXPECT_EQ(LocalCheck::markup(pseudo), LocalCheck::markup(english)) << pseudo;
        std::string letters = pseudo;
        // The markup has to go first, because a tag name such as "color" has plain vowels of its
        // own.
        for (const std::string& mark : LocalCheck::markup(pseudo)) letters.erase(letters.find(mark), mark.size());
        EXPECT_EQ(letters.find_first_of("aeiouAEIOU"), std::string::npos) << "every letter accented: " << pseudo;
    }
    EXPECT_NE(PseudoLocale::transform("Line one\nline two").find('\n'), std::string::npos);
    EXPECT_EQ(PseudoLocale::transform(""), "");
}

TEST(PseudoLocale, VisibleLengthCountsCharactersNotBytesOrTags) {
    EXPECT_EQ(PseudoLocale::visibleLength("Жук"), 3);
    // Two Chinese characters and the space make 3; the tags and S% count as nothing.
    EXPECT_EQ(PseudoLocale::visibleLength("<color=#FF5858>金币</color> S%"), 3);
}

} // namespace
