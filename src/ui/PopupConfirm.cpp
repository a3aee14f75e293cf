// The yes/no box of the popup layer: its questions and answers.
#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

namespace {

// The amount is worded as diamonds although the parameter is called coin: 20 with "pet's rank"
// asks about 20 diamonds to reset the pet's rank.
std::string costQuestion(int coin, const std::string& what) {
    return "Do you want to cost " + std::to_string(coin) + " diamonds to reset the " + what + "?";
}

} // namespace

// Sets the answers that need no particular panel. Others are set by their owner, as the pet bag
// does for releasing a pet while it is open.
void PopupManager::fillDefaultActions() {
    confirm.setAction(CONFIRM_MODE_RELIFE, [] {
        if (UIManager::inst != nullptr) UIManager::inst->confirmRelife();
    });
    confirm.setAction(CONFIRM_MODE_GOTO_HALL, [] { SceneManager::gotoHall(); });
    confirm.setAction(CONFIRM_QUIT_GAME, [] {
        // Pending changes are saved before quitting, since nothing after quit can be counted on to
        // do it.
        if (StoreManager::saveFlag) StoreManager::saveByRoot();
        platform::Engine::quit();
    });
    confirm.setAction(CONFIRM_MODE_GOOD_EVALUATION, [this] {
        // The address is the edition's own setting; nothing from outside reaches it.
        storePageOpened = platform::Settings::get("storePage");
        platform::Log::info("store page: " + storePageOpened);
    });
}

// The mode chooses which stored action a yes will run, so it must be set together with the text
// that the player reads.
void PopupManager::ask(int mode, const std::string& text) {
    confirm.ask(mode, text);
    PopupWidgets::setText(widgets.confirmText, text);
    PopupWidgets::show(widgets.confirmBox, true);
}

void PopupManager::showConfirmSell(int coin) {
    ask(CONFIRM_MODE_SELL_GUN, DEF::getLLStr(1133, std::to_string(coin)));
}

void PopupManager::showResetGunExtinfo(int coin) {
    ask(CONFIRM_MODE_RESET_GUN_EXTINFO, costQuestion(coin, "gun's extinfo"));
}

void PopupManager::showConfirmRelife(const std::string& name) {
    ask(CONFIRM_MODE_RELIFE, DEF::getLLStr(1134, DEF::getQualityString(name, 3)));
}

void PopupManager::showConfirmResetGunRank(int coin) {
    ask(CONFIRM_MODE_RESET_GUN_RANK, costQuestion(coin, "gun's rank"));
}

void PopupManager::showConfirmResetPetRank(int coin) {
    ask(CONFIRM_MODE_RESET_PET_RANK, costQuestion(coin, "pet's rank"));
}

void PopupManager::showConfirmReleasePet(int coin) {
    // Uses the same text as the sell questions; only the mode sends the yes to the pet release.
    ask(CONFIRM_MODE_RELEASE_PET, DEF::getLLStr(1133, std::to_string(coin)));
}

void PopupManager::showConfirmGoodEvaluation() {
    // The rating has its own box, so the mode is set directly instead of through ask; clickConfirm
    // can then find the action.
    confirm.confirmMode = CONFIRM_MODE_GOOD_EVALUATION;
    PopupWidgets::show(widgets.ratingObj, true);
}

void PopupManager::showConfirmClearTalent(int d) {
    ask(CONFIRM_MODE_CLEAR_TALENT, DEF::getLLStr(1137, std::to_string(d)));
}

void PopupManager::showConfirmRelifePet(const std::string& name) {
    ask(CONFIRM_MODE_RELIFE_PET, DEF::getLLStr(1135, DEF::getQualityString(name, 3)));
}

void PopupManager::showConfirmGotoHall() {
    // The game stands still while this question is open. Both answers call resumeTime, without
    // which the scale would stay at 0.
    platform::Time::timeScale = 0;
    ask(CONFIRM_MODE_GOTO_HALL, DEF::getLLStr(1138));
}

void PopupManager::showConfirmSaveCloud() { ask(CONFIRM_SAVE_CLOUD, DEF::getLLStr(1332)); }
void PopupManager::showConfirmQuitGame() { ask(CONFIRM_QUIT_GAME, DEF::getLLStr(1258)); }

void PopupManager::showConfirmSellTreasure(int coin) {
    ask(CONFIRM_MODE_SELL_TREASURE, DEF::getLLStr(1133, std::to_string(coin)));
}

void PopupManager::showConfirmSellArti(int coin) {
    ask(CONFIRM_MODE_SELL_ARTI, DEF::getLLStr(1133, std::to_string(coin)));
}

void PopupManager::showConfirmIncDailyCave() {
    ask(CONFIRM_MODE_INC_DAILY_CAVE, DEF::getLLStr(1305, DEF::getGoldText(DEF::getLLStr(5917))));
}

void PopupManager::showCostDimond(int diamond, int, int) {
    // No mode is passed, so the action behind a yes depends on what confirm already holds; the
    // caller has to see to that first. The text is then read back from confirm for the widget.
    confirm.askKeepingMode("Do you really want to spend " + std::to_string(diamond) + " diamonds?");
    PopupWidgets::setText(widgets.confirmText, confirm.confirmText);
    PopupWidgets::show(widgets.confirmBox, true);
}

void PopupManager::resumeTime() {
    if (platform::Time::timeScale != 1) platform::Time::timeScale = 1;
}

void PopupManager::clickCanel() { resumeTime(); }

void PopupManager::clickConfirm() {
    // Time restarts before the action runs, so going to the hall does not begin with a stopped
    // clock.
    resumeTime();
    SoundManager::playButton();
    confirm.runYes();
}

void PopupManager::hideConfirm() {
    // The flag and the widget change together, so that confirm's state matches what is on screen.
    confirm.shown = false;
    PopupWidgets::show(widgets.confirmBox, false);
}

void PopupManager::hideRating() { PopupWidgets::show(widgets.ratingObj, false); }
