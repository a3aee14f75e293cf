// Every picture the screens load by path exists and decodes, for every id of the shipped tables.
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/DataFixture.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"

namespace {

// Both tests gather paths in a set and compare the missing ones with an empty list, so a failure
// prints each path that lacks its picture.
class IconsTest : public data_fixture::ShippedTablesSuite {
protected:
    /// The paths of `wanted` with no picture (PNG signature checked, not just the name).
    static std::vector<std::string> missing(const std::set<std::string>& wanted) {
        std::vector<std::string> out;
        for (const std::string& path : wanted) {
            const std::optional<std::string> bytes = platform::Resources::readText(path, ".png");
            // rfind with position 0 matches only at the very start of the bytes, so a file that
            // merely contains the signature further on still counts as missing.
            if (!bytes || bytes->rfind("\x89PNG\r\n\x1a\n", 0) != 0) out.push_back(path);
        }
        return out;
    }
};

// Ids that share a picture fall together in the set and are looked up once. The key differs by
// table: items go by icon, guns by modelId and type, pets by modelID, equipment and pet skills by
// their own id.
TEST_F(IconsTest, EveryTableIdHasItsPicture) {
    std::set<std::string> wanted;
    for (const ModelItem& r : DataTableManager::itemTable) wanted.insert("image/icon/item/" + std::to_string(r.icon));
    for (const ModelEquip& r : DataTableManager::equipTable) wanted.insert("image/icon/equip/" + std::to_string(r.id));
    for (const ModelGun& r : DataTableManager::gunTable) {
        wanted.insert("image/icon/gun/" + std::to_string(r.modelId));
        wanted.insert("image/icon/rewardIcon/g" + std::to_string(r.type));
    }
    for (const ModelPet& r : DataTableManager::petTable) wanted.insert("image/icon/rewardIcon/p" + std::to_string(r.modelID));
    for (const ModelPetSkill& r : DataTableManager::petSkillTable) wanted.insert("image/icon/petSkill/" + std::to_string(r.id));
    // With empty tables nothing would be wanted, nothing missing, and the test would pass without
    // checking a picture.
    ASSERT_GT(wanted.size(), 150u);  // the tables really were read
    EXPECT_EQ(missing(wanted), std::vector<std::string>{}) << "run tools/icons/gen_ui_icons.py";
}

// These paths follow from no table row, so a new fixed picture is covered only once it is added to
// this list.
TEST_F(IconsTest, TheFixedPicturesOfTheScreensExist) {
    const std::set<std::string> wanted{
        "image/icon/rewardIcon/coin", "image/icon/rewardIcon/diamond", "image/icon/rewardIcon/exp",
        "image/icon/rewardIcon/bloodGem", "image/icon/q0", "image/icon/q1", "image/icon/q2", "image/icon/q3",
        "image/icon/q4", "image/icon/map/enemyIcon", "image/icon/map/bossIcon", "image/icon/map/treasureIcon",
        "image/icon/map/actorIcon", "image/icon/map/radar", "image/icon/head/0", "image/icon/head/97",
        "image/icon/head/99", "image/icon/aim/center", "image/icon/aim/barH", "image/icon/aim/barV",
        "image/icon/aim/ring"};
    EXPECT_EQ(missing(wanted), std::vector<std::string>{}) << "run tools/icons/gen_ui_icons.py";
}

} // namespace
