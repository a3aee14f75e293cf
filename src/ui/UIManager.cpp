#include "ui/UIManager.h"

#include <cmath>

#include "combat/GameActor.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "platform/Engine.h"
#include "data/DataTableManager.h"
#include "input/UIJoyStick.h"
#include "platform/Device.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"

using platform::GameObject;

UIManager* UIManager::inst = nullptr;

namespace {
const std::string MINUS = "\xE2\x88\x92 ";  // U+2212 and one space
}

void UIManager::read(const platform::FieldReader& f) {
    f.componentRef("txtGotItem2", feedText_);
    f.componentRef("txtStatus", statusText_);
    f.objectRef("panelChapter", panelChapter);
    f.componentRef("aidaMask", aidaMask);
    f.componentRef("blood", blood);
    f.componentRef("hpSlider", hpBar);
    f.componentRef("txtChapterNames", chapterNames_);
}

bool UIManager::invoke(const std::string& operation, const std::string&) {
    if (operation != "closePanel") return false;
    closePanel();
    return true;
}

void UIManager::Awake() {
    tempTextGot.fill("");
    inst = this;
    refListener_ = EventDelegate([this](const void*) { refUserInfo(); });
    EventManager::getInstance().addEventListener(EventManager::EVENT_REF_USER_INFO, refListener_);
    Root::ready(2);
}

void UIManager::OnDestroy() {
    EventManager::getInstance().removeEventListener(EventManager::EVENT_REF_USER_INFO, refListener_);
    if (inst == this) inst = nullptr;
}

void UIManager::refUserInfo() {
    const ActorInfo& info = StoreManager::actorInfo;
    txtDiamond = std::to_string(info.diamond);
    txtCoin = std::to_string(info.coin);
    txtLevel = std::to_string(info.level);
    const ModelLevel* ml = DataTableManager::levelTable.get(info.level);
    const int levelExp = ml ? ml->exp : 0;
    txtExp = std::to_string(info.exp) + "/" + std::to_string(levelExp);
    expSlider = levelExp > 0 ? static_cast<float>(info.exp) / static_cast<float>(levelExp) : 0;
    if (GameActor* a = Root::actor.get()) {
        txtHp = std::to_string(static_cast<long long>(std::ceil(a->hp))) + "/" +
                std::to_string(static_cast<long long>(std::ceil(a->maxHp)));
        hpSlider = a->maxHp > 0 ? a->hp / a->maxHp : 0;
    }
    drawStatus();
}

void UIManager::refHp() {
    GameActor* a = Root::actor.get();
    if (a == nullptr) return;
    txtHp = std::to_string(static_cast<long long>(a->hp)) + "/" + std::to_string(static_cast<long long>(a->maxHp));
    hpSlider = a->maxHp > 0 ? a->hp / a->maxHp : 0;
    drawStatus();
}

void UIManager::drawStatus() {
    if (platform::Slider* bar = hpBar.get()) bar->value = hpSlider;
    if (platform::Text* t = statusText_.get()) {
        t->text = "Lv " + txtLevel + "   HP " + txtHp + "   " + txtCoin + " coins   " + txtDiamond + " diamonds";
    }
}

void UIManager::onHit() {
    if (showMask) return;
    platform::Image* mask = aidaMask.get();
    if (mask == nullptr) return;
    alpha = 0;
    mask->color.a = 0;
    mask->gameObject().setActive(true);
    flashUp = true;
    showMask = true;
}

void UIManager::stepHurtFlash() {
    if (!showMask) return;
    if (flashUp) {
        alpha += 0.2f;
        if (alpha >= 0.8f) flashUp = false;
    } else {
        alpha -= 0.2f;
    }
    platform::Image* mask = aidaMask.get();
    if (alpha <= 0 && !flashUp) {
        alpha = 0;
        showMask = false;
        if (mask != nullptr) mask->gameObject().setActive(false);
    }
    if (mask != nullptr) mask->color.a = alpha;
}

void UIManager::onPosion() {
    if (platform::Image* b = blood.get()) b->color = {0, 1, 0, b->color.a};
}

void UIManager::onPosionEnd() {
    if (platform::Image* b = blood.get()) b->color = {1, 0, 0, b->color.a};
}

void UIManager::actorOnline() {
    Root::HALF_WIDTH = static_cast<float>(platform::Device::screenWidth()) / 2;
    Root::HALF_HEIGHT = static_cast<float>(platform::Device::screenHeight()) / 2;
    if (GameActor* a = Root::actor.get()) {
        a->initGun();
        a->changeStateIdle();
        a->hp = a->maxHp;
    }
    StoreManager::actorInfo.Adly = std::max(0, StoreManager::actorInfo.Adly - 10);
    EventManager::getInstance().dispatchEvent(EventManager::EVENT_REF_USER_INFO);
    if (DEF::GAME_VERSION == 11) DEF::MAX_FREE_SHOP_TIME = 60;
}

void UIManager::fixedUpdate() {
    // The video offers, the minimap and the pet's health join this step with their own work.
    stepHurtFlash();
}

void UIManager::minorUpdate(int) {}

void UIManager::pushFeed(const std::string& line) {
    for (int i = 0; i + 1 < FEED_LINES; ++i) tempTextGot[i] = tempTextGot[i + 1];
    tempTextGot[FEED_LINES - 1] = line;
    if (platform::Text* t = feedText_.get()) {
        std::string joined;
        for (int i = 0; i < FEED_LINES; ++i) joined += (i ? "\n" : "") + tempTextGot[i];
        t->text = joined;
    }
}

void UIManager::showGotItem(int quality, const std::string& item, int num, bool showNum) {
    const std::string name = DEF::getQualityString(item, quality);
    pushFeed(num < 2 && !showNum ? "+ " + name : "+ " + std::to_string(num) + " " + name);
}

void UIManager::showLostItem(int quality, const std::string& item, int num) {
    const std::string name = DEF::getQualityString(item, quality);
    pushFeed(num <= 0 ? MINUS + name : MINUS + std::to_string(num) + " " + name);
}

void UIManager::getBag() { redBagBag = true; }
void UIManager::getGun() { redGunBag = true; }
void UIManager::getPet() { redPetBag = true; }
void UIManager::getArtifact() { redArtBag = true; }
void UIManager::showPetUI() { petUIShown = true; }

void UIManager::changePet() {
    if (Root::inst == nullptr) return;
    Root::inst->delPet();
    Root::inst->initPet();
}

void UIManager::popupPanel(int id) {
    openedPanel = id;
    ++panelRequests;
    if (GameActor* a = Root::actor.get()) a->fireBtnUp();
    UIJoyStick::onMove = false;
    if (id != 0 || !panelChapter) return;
    panelChapter->setActive(true);
    if (platform::Text* names = chapterNames_.get()) {
        std::string list;
        for (int chapter = 1; chapter <= DEF::MAX_CHAPTER_ID; ++chapter) {
            const ModelChapter* mc = DataTableManager::chapterTable.get(chapter);
            if (mc == nullptr) continue;
            list += (list.empty() ? "" : "\n") + std::to_string(chapter) + ". " + DEF::getLLStr(mc->name);
        }
        names->text = list;
    }
}

void UIManager::closePanel() {
    if (GameObject* p = panelChapter.get()) p->setActive(false);
    openedPanel = -1;
}
