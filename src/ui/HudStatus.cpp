/*
 * Turns the profile and the player's state into the HUD's texts and bars, and runs the hurt flash,
 * the poison colour and the feed of gained and lost items. refUserInfo and refHp store strings and
 * fractions in members, and drawStatus then copies them to the widgets. onHit only starts a flash;
 * repeated calls of stepHurtFlash carry it through and end it.
 */
#include "ui/HudStatus.h"

#include <cmath>

#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"

namespace {
const std::string MINUS = "\xE2\x88\x92 ";  // U+2212 and one space
}

void HudStatus::read(const platform::FieldReader& f) {
    f.componentRef("txtGotItem2", feedText_);
    f.componentRef("txtDiamond", diamondLabel_);
    f.componentRef("txtCoin", coinLabel_);
    f.componentRef("txtLevel", levelLabel_);
    f.componentRef("txtHp", hpLabel_);
    f.componentRef("txtExp", expLabel_);
    f.componentRef("expSlider", expBar);
    f.componentRef("aidaMask", aidaMask);
    f.componentRef("blood", blood);
    f.componentRef("hpSlider", hpBar);
}

void HudStatus::refUserInfo() {
    const ActorInfo& info = StoreManager::actorInfo;
    // Remembers which experience and level were formatted, for behindProfile to compare with the
    // profile later.
    drawnExp_ = info.exp;
    drawnLevel_ = info.level;
    txtDiamond = std::to_string(info.diamond);
    txtCoin = std::to_string(info.coin);
    txtLevel = std::to_string(info.level);
    const ModelLevel* ml = DataTableManager::levelTable.get(info.level);
    // A level without a table row counts as 0 needed experience: the text reads like 120/0 and the
    // bar stays empty instead of dividing by zero. With 50 of 200 the bar stands at 0.25.
    const int levelExp = ml ? ml->exp : 0;
    txtExp = std::to_string(static_cast<long long>(info.exp)) + "/" + std::to_string(levelExp);
    expSlider = levelExp > 0 ? static_cast<float>(info.exp) / static_cast<float>(levelExp) : 0;
    // While there is no player, the health text and bar keep their last values.
    if (GameActor* a = Root::actor.get()) {
        // Both numbers are rounded up here, so 0.4 reads 1, while refHp cuts the fraction off.
        txtHp = std::to_string(static_cast<long long>(std::ceil(a->hp))) + "/" +
                std::to_string(static_cast<long long>(std::ceil(a->maxHp)));
        hpSlider = a->maxHp > 0 ? a->hp / a->maxHp : 0;
    }
    drawStatus();
}

bool HudStatus::behindProfile() const {
    // Only experience and level are compared; a change of coins or diamonds alone is not noticed.
    return drawnExp_ != StoreManager::actorInfo.exp || drawnLevel_ != StoreManager::actorInfo.level;
}

void HudStatus::refHp() {
    GameActor* a = Root::actor.get();
    if (a == nullptr) return;
    txtHp = std::to_string(static_cast<long long>(a->hp)) + "/" + std::to_string(static_cast<long long>(a->maxHp));
    hpSlider = a->maxHp > 0 ? a->hp / a->maxHp : 0;
    // Redraws every label, the others from the values stored by the last refUserInfo.
    drawStatus();
}

void HudStatus::drawStatus() {
    if (platform::Slider* bar = hpBar.get()) bar->value = hpSlider;
    if (platform::Slider* bar = expBar.get()) bar->value = expSlider;
    const auto put = [](const platform::Ref<platform::Text>& label, const std::string& text) {
        if (platform::Text* t = label.get()) t->text = text;
    };
    put(diamondLabel_, txtDiamond);
    put(coinLabel_, txtCoin);
    put(levelLabel_, DEF::getLLStr(1066) + " " + txtLevel);
    put(hpLabel_, txtHp);
    put(expLabel_, txtExp);
}

void HudStatus::onHit() {
    // A hit during a running flash does not restart it, so rapid hits cannot hold the mask at its
    // dark start.
    if (showMask) return;
    platform::Image* mask = aidaMask.get();
    // Leaving before showMask is set means that a layout without a mask never starts a flash.
    if (mask == nullptr) return;
    alpha = 0;
    mask->color.a = 0;
    mask->gameObject().setActive(true);
    flashUp = true;
    showMask = true;
}

void HudStatus::stepHurtFlash() {
    if (!showMask) return;
    if (flashUp) {
        // Successive calls give 0.2, 0.4, 0.6 and 0.8, where the direction turns and the mask
        // fades by the same step.
        alpha += 0.2f;
        if (alpha >= 0.8f) flashUp = false;
    } else {
        alpha -= 0.2f;
    }
    platform::Image* mask = aidaMask.get();
    if (alpha <= 0 && !flashUp) {
        // The last step can fall below zero, so alpha is set back before it is written to the
        // mask. Clearing showMask lets the next hit start a new flash.
        alpha = 0;
        showMask = false;
        if (mask != nullptr) mask->gameObject().setActive(false);
    }
    if (mask != nullptr) mask->color.a = alpha;
}

void HudStatus::onPosion() {
    // Only the hue turns green; the image keeps its own alpha, as it does when onPosionEnd makes
    // it red again.
    if (platform::Image* b = blood.get()) b->color = {0, 1, 0, b->color.a};
}

void HudStatus::onPosionEnd() {
    if (platform::Image* b = blood.get()) b->color = {1, 0, 0, b->color.a};
}

void HudStatus::pushFeed(const std::string& line) {
    // Moves each line up one place and drops the oldest: a feed of a, b, c that receives d becomes
    // b, c, d.
    for (int i = 0; i + 1 < FEED_LINES; ++i) tempTextGot[i] = tempTextGot[i + 1];
    tempTextGot[FEED_LINES - 1] = line;
    if (platform::Text* t = feedText_.get()) {
        std::string joined;
        // Empty slots still add their line break, which keeps the newest line at the bottom.
        for (int i = 0; i < FEED_LINES; ++i) joined += (i ? "\n" : "") + tempTextGot[i];
        t->text = joined;
    }
}

void HudStatus::showGotItem(int quality, const std::string& item, int num, bool showNum) {
    const std::string name = DEF::getQualityString(item, quality);
    // A single item is named without a number unless showNum asks for it: 1 gives "+ name", or "+
    // 1 name" with showNum, and 3 gives "+ 3 name".
    pushFeed(num < 2 && !showNum ? "+ " + name : "+ " + std::to_string(num) + " " + name);
}

void HudStatus::showLostItem(int quality, const std::string& item, int num) {
    const std::string name = DEF::getQualityString(item, quality);
    // Unlike a gain, a loss of 1 is written with its number; only 0 or less leaves it out.
    pushFeed(num <= 0 ? MINUS + name : MINUS + std::to_string(num) + " " + name);
}
