/*
 * Turns effect and gun records into display text, using local texts by id. For an effect, `textId`
 * picks the name and `kindOf` the form of the value; `line` joins the two and `lines` strings the
 * results together. Both lookups cover ids 1 to 25 and 101 to 113, and a new effect needs an entry
 * in each, or its line is empty. The title and label helpers only build strings, except that
 * `levelLabel` may also read the player's level.
 */
#include "ui/EffectTexts.h"

#include <algorithm>
#include <map>

#include "core/DEF.h"
#include "profile/StoreManager.h"

namespace {

enum class LineKind { None, Percent, NameOnly, Count };

LineKind kindOf(int id) {
    if ((id >= 1 && id <= 15) || (id >= 17 && id <= 19) || id == 23) return LineKind::Percent;
    if (id == 16 || (id >= 101 && id <= 113)) return LineKind::NameOnly;
    if (id == 20 || id == 21 || id == 22 || id == 24 || id == 25) return LineKind::Count;
    return LineKind::None;
}

} // namespace

int EffectTexts::textId(int id) {
    static const std::map<int, int> texts{
        {1, 1092},   {2, 1093},   {3, 1094},   {4, 1095},   {5, 1096},   {6, 1105},   {7, 1098},   {8, 1099},
        {9, 1100},   {10, 1101},  {11, 1102},  {12, 1103},  {13, 1104},  {14, 1097},  {15, 1106},  {16, 1107},
        {17, 1108},  {18, 1109},  {19, 1110},  {20, 1227},  {21, 1245},  {22, 1254},  {23, 1270},  {24, 1261},
        {25, 1291},  {101, 1204}, {102, 1233}, {103, 1234}, {104, 1250}, {105, 1268}, {106, 1269}, {107, 1271},
        {108, 1273}, {109, 1274}, {110, 1285}, {111, 1288}, {112, 1290}, {113, 1292}};
    const auto it = texts.find(id);
    return it != texts.end() ? it->second : 0;
}

std::string EffectTexts::line(const ExtInfo& e) {
    const int text = textId(e.id);
    if (text == 0) return "";
    const std::string name = DEF::getLLStr(text);
    switch (kindOf(e.id)) {
        case LineKind::Percent: return name + "+" + DEF::formatFloat(e.value, 1) + "%\n";
        case LineKind::NameOnly: return name + "\n";
        case LineKind::Count: {
            // The fraction is cut off and 1 is the least shown: 2.9 gives +2, 0.4 gives +1.
            const int n = std::max(1, static_cast<int>(e.value));
            return name + "+" + std::to_string(n) + "\n";
        }
        case LineKind::None: break;
    }
    return "";
}

std::string EffectTexts::lines(const std::vector<ExtInfo>& list) {
    std::string out;
    for (const ExtInfo& e : list) out += line(e);
    return out;
}

std::string EffectTexts::gunStats(const Gun& g) {
    // `hitRate` is a fraction, so 0.85 reads as 85%; `shotDis` is shown doubled, 12 as 24.
    return DEF::getLLStr(1072) + " : " + DEF::formatFloat(g.minAtk, 0) + "-" + DEF::formatFloat(g.maxAtk, 0) + "\n" +
           DEF::getLLStr(1087) + " : " + DEF::formatFloat(g.hitRate * 100, 0) + "%\n" + DEF::getLLStr(1088) + " : " +
           DEF::formatFloat(g.shotDis * 2, 0) + "\n" + DEF::getLLStr(1089) + " : " + DEF::formatFloat(g.shotSpd, 1) +
           "\n";
}

std::string EffectTexts::gunTitle(const std::string& name, int quality, int power) {
    // The power joins the name before `getGunName`, so the quality's decoration and colour cover
    // both.
    return DEF::getQualityString(
        DEF::getGunName(name + " (" + DEF::getLLStr(1318) + " " + std::to_string(power) + ")", quality), quality);
}

std::string EffectTexts::gunTitleBig(const std::string& name, int quality) {
    return DEF::getQualityString(DEF::getGunName(name, quality), quality);
}

std::string EffectTexts::levelLabel(int level, bool redWhenAbove) {
    const std::string text = DEF::getLLStr(1066) + " " + std::to_string(level);
    // A level equal to the player's stays plain: at level 9 a 10 is red, at 10 it is not.
    if (redWhenAbove && StoreManager::actorInfo.level < level) return DEF::getRedText(text);
    return text;
}

std::string EffectTexts::powerLabel(int power, int quality) {
    return DEF::getQualityString(DEF::getLLStr(1318) + " " + std::to_string(power), quality);
}
