#pragma once
#include <glm/vec4.hpp>
#include <string>
#include <vector>

namespace platform {
class Text;
}

/// Game-wide constants, colours, text lookup, random draws, formatting and a few state queries.
class DEF {
public:
    static int GAME_VERSION;  // edition of the build: 10 or 11 (build option, `--edition`)
    static float SHOT_RANGE;  // the shot rays' reach; 12 until the HUD takes the held gun's range
    static int MAX_FREE_SHOP_TIME;  // seconds; edition 11 lowers it to 60 when the HUD comes online
    static constexpr int MAX_CHAPTER_ID = 4;
    static constexpr int MAX_BAG_SIZE = 84;
    static constexpr int MAX_EQUIP_BAG_SIZE = 48;
    static constexpr int MAX_GUN_BAG_SIZE = 25;
    static constexpr int MAX_PET_BAG_SIZE = 25;
    static constexpr int MAX_ACTOR_LEVEL = 40;
    static constexpr int TOTAL_DARK_TOOM_LEVEL = 30;
    static constexpr int ITEM_ID_905_STONE_OF_LIFE = 905;
    static constexpr int COMPOSE_MAP_COST = 10;
    static const std::string STR_EMPTY;
    static bool ON_TREASURE_INTRO;
    static bool ON_FORGOT_TEMPLE_INTRO;

    static constexpr int ITEM_ID_906_LIFE_CATALYST = 906;
    static constexpr int ITEM_ID_907_SUMMONING_JEWELS = 907;
    static constexpr int ITEM_ID_121_PISTOL_DESIGN = 121;
    static constexpr int ITEM_ID_122_RIFLE_DESIGN = 122;
    static constexpr int ITEM_ID_123_SHOTGUN_DESIGN = 123;
    static constexpr int ITEM_ID_111_IRON = 111;
    static constexpr int ITEM_ID_112_STEEL = 112;
    static constexpr int ITEM_ID_113_ALLOY = 113;

    static constexpr int EQUIP_ATK = 1;
    static constexpr int EQUIP_DEF = 2;
    static constexpr int EQUIP_CRIT = 3;
    static constexpr int EQUIP_HIT = 4;
    static constexpr int EQUIP_REC = 5;
    static constexpr int EQUIP_SPD = 6;
    static constexpr int EQUIP_HP = 7;

    static constexpr int P_ATK = 0;
    static constexpr int P_DEF = 1;
    static constexpr int P_COIN = 2;
    static constexpr int P_EXP = 3;
    static constexpr int P_SCOPE = 4;
    static constexpr int P_UNLOCK = 5;
    static constexpr int P_COLD = 6;
    static constexpr int P_HIT = 7;
    static constexpr int P_BLOOD = 8;
    static constexpr int P_SPEED = 9;
    static constexpr int P_SAVING = 10;
    static constexpr int P_LIGHTNING = 11;
    static constexpr int P_SNAKE = 12;
    static constexpr int P_FIRE = 13;
    static constexpr int P_CURE_CD = 14;
    static constexpr int P_CURE_EFT = 15;
    static constexpr int P_BLACK = 16;
    static constexpr int P_ATK_PCT = 17;
    static constexpr int P_IDENTIFY = 18;
    static constexpr int P_BEAST = 19;
    static constexpr int P_BLAST_FIRE = 20;

    static constexpr int GAME_STATUS_MENU = 0;
    static constexpr int GAME_STATUS_RUN = 1;
    static constexpr int GAME_STATUS_BILL = 2;

    // Colours: red, green, blue, alpha on 0..1.
    static const glm::vec4 COLOR_PURPLE;
    static const glm::vec4 COLOR_GOLD;
    static const glm::vec4 COLOR_BLUE;
    static const glm::vec4 COLOR_GREY;
    static const glm::vec4 COLOR_ORANGE;
    static const glm::vec4 COLOR_DEEP_GREY;
    static const glm::vec4 COLOR_PINK;
    static const glm::vec4 COLOR_GREEN;
    static const glm::vec4 COLOR_WHITE;
    static const glm::vec4 COLOR_RED;
    /// Quality 0..5 to its colour (white for anything else).
    static glm::vec4 qualityColor(int q);

    /// The text with this id in the device language (English when that is empty), "" when absent.
    static std::string getLLStr(int id);
    static std::string getLLStrNotNull(int id, const std::string& old);
    /// `getLLStr(id)` with every "S%" replaced by `p0`.
    static std::string getLLStr(int id, const std::string& p0);

    static std::string getQualityString(const std::string& name, int q);
    static std::string getWhiteText(const std::string& t);
    static std::string getGreenText(const std::string& t);
    static std::string getGoldText(const std::string& t);
    static std::string getRedText(const std::string& t);
    /// `t` in capitals: Latin letters with their accents (ä, é, ñ, ...) and Cyrillic; other
    /// scripts have no case and stay as they are.
    static std::string upperCase(const std::string& t);
    /// Sets the label's text to text `id` when that is not empty; else the label keeps its text.
    static void getLL(platform::Text& label, int id);
    static void setTextColorByQuality(platform::Text& label, int q);
    static std::string getGunName(const std::string& name, int q);
    static std::string getPetName(const std::string& name, int q);

    /// An integer from `min` to `max` - 1 (never `max`); `min` when the bounds are equal.
    static int randomInt(float min, float max);
    /// A uniform number from `min` to `max`; `max` when `min` >= `max`.
    static float random(float min, float max);
    /// `size` elements drawn without replacement, in drawing order, each removed from `list`.
    /// When `size` is at least the length of `list`, `list` comes back whole and stays untouched.
    static std::vector<int> randomList(std::vector<int>& list, int size);
    /// Comma-separated integers; empty pieces and zeros are skipped. Throws std::invalid_argument
    /// for a piece that is not an integer (a data error).
    static std::vector<int> stringToList(const std::string& text);

    static std::string formatFloat(double f, int len);

    /// Whether any interface element is under the screen point (pixels from the lower-left corner).
    static bool IsPointerOverUI(float x, float y);
    /// Whether an element named "btnFire" is under the screen point.
    static bool IsPointerFireBtn(float x, float y);

    /// The dark-tomb floor being played, or -1 in the hall, a death cave, a boss level or a treasure room.
    static int getDarkTombLevel();
    /// The sum of one statistic over the worn equipment (EQUIP_ATK ... EQUIP_HP); 0 for another type.
    static float getEquipPro(int type);
    static void clearFlag();
    /// The edition, the free-shop time and the intro flags as a fresh process has them.
    static void resetShared();
};
