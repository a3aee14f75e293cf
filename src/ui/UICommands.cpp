/*
 * Puts three commands on the console: one shows popups, one drives the video offer and the local
 * ad networks, one plays story scenes. A command function checks its words, passes them on, and
 * prints its usage when they do not fit. The runners for popups and ads return true for handled
 * and false for bad input, so the usage text is printed in one place per command. PopupManager and
 * RewardVedio are reached through static instance pointers, which are tested for null first.
 */
#include "ui/UICommands.h"

#include <string>
#include <vector>

#include "core/Console.h"
#include "platform/LocalAdNetworks.h"
#include "profile/StoreManager.h"
#include "ui/NpcDialogPanel.h"
#include "ui/PopupManager.h"
#include "ui/RewardVedio.h"
#include "ui/UIManager.h"

namespace {

const char* POPUP_USAGE =
    "popup tip TEXT | msg TEXT | banner coin|diamond|exp N | levelup | rankup PATH | stageclear N | "
    "confirm sell|relife|hall|quit|talent|cave | rating | rules | progress SECONDS | close";

// Rejoins words with single spaces, so {"tip", "well", "done"} from 1 gives "well done"; a start
// past the end gives an empty string.
std::string rest(const std::vector<std::string>& args, size_t from) {
    std::string text;
    for (size_t i = from; i < args.size(); ++i) text += (i > from ? " " : "") + args[i];
    return text;
}

// The amount is parsed before the kind is looked at; a bad number and an unknown kind both end in
// false and so in the usage text.
bool banner(PopupManager& p, const std::vector<std::string>& args) {
    if (args.size() < 3) return false;
    const std::optional<int> n = Console::wholeNumber(args[2]);
    if (!n) return false;
    if (args[1] == "coin") p.addPopCoin(*n);
    else if (args[1] == "diamond") p.addPopDiamond(*n);
    else if (args[1] == "exp") p.addPopExp(*n);
    else return false;
    return true;
}

// The arguments 120, "Stone of life" and 40 are fixed samples, since the command takes no value
// besides the question's name.
bool confirmQuestion(PopupManager& p, const std::string& which) {
    if (which == "sell") p.showConfirmSell(120);
    else if (which == "relife") p.showConfirmRelife("Stone of life");
    else if (which == "hall") p.showConfirmGotoHall();
    else if (which == "quit") p.showConfirmQuitGame();
    else if (which == "talent") p.showConfirmClearTalent(40);
    else if (which == "cave") p.showConfirmIncDailyCave();
    else return false;
    return true;
}

void closeAll(PopupManager& p) {
    p.hideConfirm();
    p.clickCanel();
    p.hideMsg();
    p.hideRating();
    p.hideDCRules();
    p.hideStageClear();
}

struct ConsoleProgress : PrograssOwner {
    void OnGrassOver() override { Console::print("progress: done"); }
};

bool runPopup(PopupManager& p, const std::vector<std::string>& args) {
    // Static because the popup layer is given its address and reports the end through it, which
    // may come after this call has returned.
    static ConsoleProgress progressOwner;
    const std::string& what = args[0];
    if (what == "tip" && args.size() > 1) p.showTips(rest(args, 1));
    else if (what == "msg" && args.size() > 1) p.showMsg(rest(args, 1));
    else if (what == "banner") return banner(p, args);
    else if (what == "levelup") p.showLevelUp();
    else if (what == "rankup" && args.size() == 2) p.showRankUp(args[1]);
    else if (what == "stageclear" && args.size() == 2 && Console::wholeNumber(args[1])) p.showStageClear(*Console::wholeNumber(args[1]));
    else if (what == "confirm" && args.size() == 2) return confirmQuestion(p, args[1]);
    else if (what == "rating") p.showConfirmGoodEvaluation();
    else if (what == "rules") p.showDCRules();
    else if (what == "progress" && args.size() == 2 && Console::finiteNumber(args[1])) p.showPrograss(&progressOwner, *Console::finiteNumber(args[1]));
    else if (what == "close") closeAll(p);
    else return false;
    return true;
}

void popup(const std::vector<std::string>& args) {
    if (PopupManager::inst == nullptr) {
        Console::print("popup: the popup layer is not up yet");
        return;
    }
    // The empty test must come first, since runPopup reads args[0] unchecked.
    if (args.empty() || !runPopup(*PopupManager::inst, args)) Console::print(std::string("usage: ") + POPUP_USAGE);
}

const char* ADS_USAGE = "ads [offer | skip | finish | fill on|off | fail on|off | load SECONDS | video SECONDS]";

void printAds() {
    const RewardVedio* v = RewardVedio::inst;
    std::string line = "ads: first network " + std::string(RewardVedio::firstRewardOK ? "ready" : "not ready") +
                       ", second " + (RewardVedio::secondRewardOK ? "ready" : "not ready") +
                       ", rest " + std::to_string(StoreManager::actorInfo.Adly) + " s, rewards " +
                       std::to_string(StoreManager::actorInfo.adct);
    if (v != nullptr) line += v->act ? ", loading bar at " + std::to_string(v->baseV) : "";
    // The cast drops the fraction, so 4.9 s left reads as 4.
    if (platform::LocalAdVideo::playing())
        line += ", " + platform::LocalAdVideo::network() + " video playing (" +
                std::to_string(static_cast<int>(platform::LocalAdVideo::secondsLeft())) + " s left)";
    Console::print(line);
}

// Writes out only when the word is valid, so a caller may pass a live setting and a bad word
// leaves it as it was.
bool onOff(const std::vector<std::string>& args, bool& out) {
    if (args.size() != 2 || (args[1] != "on" && args[1] != "off")) return false;
    out = args[1] == "on";
    return true;
}

bool runAds(const std::vector<std::string>& args) {
    platform::LocalAdSettings& s = platform::localAdSettings();
    const std::string& what = args[0];
    if (what == "offer" && RewardVedio::inst != nullptr) {
        RewardVedio::inst->clickOpenAD();
    } else if (what == "skip" || what == "finish") {
        // With no video to act on, the command still counts as handled: the message is printed,
        // then the state line, not the usage.
        if (!(what == "skip" ? platform::LocalAdVideo::skip() : platform::LocalAdVideo::finish())) Console::print("ads: no video plays");
    } else if (what == "fill") {
        // The setting is the opposite of the word, so a local takes the answer first: "fill on"
        // ends as noFill false.
        bool on = true;
        if (!onOff(args, on)) return false;
        s.noFill = !on;
    } else if (what == "fail") {
        if (!onOff(args, s.failShow)) return false;
    } else if ((what == "load" || what == "video") && args.size() == 2 && Console::finiteNumber(args[1]) &&
               *Console::finiteNumber(args[1]) >= 0) {
        (what == "load" ? s.loadSeconds : s.videoSeconds) = *Console::finiteNumber(args[1]);
    } else {
        return false;
    }
    return true;
}

void ads(const std::vector<std::string>& args) {
    // Without words just the state is printed; after a handled command it follows too, showing the
    // effect.
    if (!args.empty() && !runAds(args)) {
        Console::print(std::string("usage: ") + ADS_USAGE);
        return;
    }
    printAds();
}

void story(const std::vector<std::string>& args) {
    // Exactly one whole number is accepted; "story", "story x" and "story 2 3" leave the optional
    // empty.
    const std::optional<int> id = args.size() == 1 ? Console::wholeNumber(args[0]) : std::nullopt;
    if (!id) {
        Console::print("usage: story N");
        return;
    }
    if (!NpcDialogPanel::gotoStory(*id)) Console::print("story: no scene " + args[0] + " plays here");
}

} // namespace

void registerUICommands() {
    Console::add("ads", ADS_USAGE, "the video offer and the stand-in networks: state, skip or finish the video, fill and failures", ads);
    Console::add("popup", POPUP_USAGE, "shows a popup as the game would (tips, boxes, banners, pictures)", popup);
    Console::add("story", "story N", "plays story scene N (2, 3, 4, 5, 102, 106, 110, 1001, 1002, 9001)", story);
}
