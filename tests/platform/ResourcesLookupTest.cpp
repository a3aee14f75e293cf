/*
 * Checks how Resources finds the assets folder: which places are candidates, which of them is
 * taken, and how CRYPTWAKE_ASSETS overrides the search. The first two tests hand their paths in
 * directly, while the last one goes through the process environment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TestSupport.h"
#include "platform/Resources.h"

using platform::Resources;

namespace {

TEST(ResourcesLookup, LooksBesideTheProgramThenTheInstallPrefixThenTheDataDirs) {
    // Four entries yield two places: the relative one is skipped, the slash ending /srv/data/ is
    // not doubled in the result, and the repeated /usr/share is dropped.
    const std::vector<std::string> c = Resources::assetCandidates("/opt/cw/games", "/usr/share:relative/dir:/srv/data/:/usr/share");
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0], "/opt/cw/games/assets");
    EXPECT_EQ(c[1], "/opt/cw/share/cryptwake") << "the install layout, wherever the tree was put";
    EXPECT_EQ(c[c.size() - 2], "/usr/share/cryptwake");
    EXPECT_EQ(c.back(), "/srv/data/cryptwake") << "relative entries skipped, each place once";
    for (const std::string& path : c) EXPECT_EQ(std::count(c.begin(), c.end(), path), 1) << path;

    const std::vector<std::string> standard = Resources::assetCandidates("/x/bin", "");
    EXPECT_EQ(standard[standard.size() - 2], "/usr/local/share/cryptwake");
    EXPECT_EQ(standard.back(), "/usr/share/cryptwake");
}

TEST(ResourcesLookup, TakesTheFirstPlaceWithScenesOrNamesEveryPlaceLooked) {
    testing_support::TempDir empty;
    testing_support::TempDir first;
    testing_support::TempDir second;
    // Both folders hold scenes, so only the order of the list decides for the first; the empty
    // folder ahead of them must be passed over.
    first.write("scenes/logo.json", "{}");
    second.write("scenes/logo.json", "{}");
    std::string found;
    std::string error;
    EXPECT_TRUE(Resources::searchAssets({empty.path(), first.path(), second.path()}, found, &error));
    EXPECT_EQ(found, first.path());

    found.clear();
    EXPECT_FALSE(Resources::searchAssets({empty.path(), "/no/such/place"}, found, &error));
    EXPECT_EQ(found, "");
    EXPECT_NE(error.find("\n  " + empty.path() + "\n  /no/such/place\n"), std::string::npos) << error;
    EXPECT_NE(error.find("CRYPTWAKE_ASSETS"), std::string::npos) << error;
}

TEST(ResourcesLookup, AnExplicitFolderWithoutScenesIsAnErrorNotASilentFallback) {
    testing_support::TempDir notData;
    // The environment outlives this test, so the variable is unset again before the second lookup,
    // which must search the ordinary places.
    setenv("CRYPTWAKE_ASSETS", notData.path().c_str(), 1);
    std::string error;
    EXPECT_FALSE(Resources::locateAssets(&error));
    EXPECT_EQ(error, "CRYPTWAKE_ASSETS is " + notData.path() + ", which holds no scenes folder");
    unsetenv("CRYPTWAKE_ASSETS");
    EXPECT_TRUE(Resources::locateAssets(&error)) << "the build tree finds the assets beside its programs: " << error;
    EXPECT_TRUE(std::filesystem::is_regular_file(Resources::pathOf("scenes/logo", ".json")));
    Resources::setAssetsDir("");
}

} // namespace
