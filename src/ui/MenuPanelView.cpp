/*
 * Buttons and the slider reach the handlers through the operations table or the listener added in
 * Awake, and the handlers pass the new value to static setters. A setter writes the profile, saves
 * it, and then updates the open panel through inst, so it also works when no panel exists.
 * OnEnable stops the game clock and OnDisable gives it back, with paused_ keeping the two in step.
 * The cloud button either acts at once or starts the cloud set-up, in which case the callback from
 * Awake continues the action.
 */
#include "ui/MenuPanelView.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "core/RootPorts.h"
#include "platform/Device.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "profile/StoreManager.h"
#include "ui/ConfirmBox.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"
#include "world/SceneMap.h"

MenuPanelView* MenuPanelView::inst = nullptr;

namespace {

constexpr int TEXT_NO_NETWORK = 20;
constexpr int CLOUD_SAVE_LEVEL = 2;  // from this level the button saves; below it loads

// Builds captions of the form "caption : state", with text 1008 for on and 1009 for off.
std::string switchLabel(int caption, bool on) {
    return DEF::getLLStr(caption) + " : " + DEF::getLLStr(on ? 1008 : 1009);
}

void setText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (platform::Text* t = label.get()) t->text = text;
}

} // namespace

void MenuPanelView::read(const platform::FieldReader& f) {
    f.componentRef("soundsText", soundsText);
    f.componentRef("adsText", adsText);
    f.componentRef("qhText", qhText);
    f.componentRef("manualText", manualText);
    f.componentRef("cloudText", cloudText);
    f.componentRef("sens", sens);
    f.objectRef("btnAD", btnAD);
    f.objectRef("hand", hand);
    f.objectRef("mainPage", mainPage);
    f.objectRef("settingsPage", settingsPage);
}

const platform::Operations& MenuPanelView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{
        {"clickSoundButton", Ops::call(&MenuPanelView::clickSoundButton)},
        {"clickQhButton", Ops::call(&MenuPanelView::clickQhButton)},
        {"clickManualButton", Ops::call(&MenuPanelView::clickManualButton)},
        {"onSliderChange", Ops::call(&MenuPanelView::onSliderChange)},
        {"clickCloud", Ops::call(&MenuPanelView::clickCloud)},
        {"doClickCloud", Ops::call(&MenuPanelView::doClickCloud)},
        {"confirmSaveCloud", Ops::call(&MenuPanelView::confirmSaveCloud)},
        {"quitGame", Ops::call(&MenuPanelView::quitGame)},
        {"clickBackToHallButton", Ops::call(&MenuPanelView::clickBackToHallButton)},
        {"clickAdsButton", Ops::call(&MenuPanelView::clickAdsButton)},
        {"closeMenu", Ops::call(&MenuPanelView::closeMenu)},
        {"openSettings", Ops::call(&MenuPanelView::openSettings)},
        {"closeSettings", Ops::call(&MenuPanelView::closeSettings)},
        {"showHand", [](platform::Component& c, const std::string& arg) {
             // The argument arrives as text: "true" or "1" shows the hand, and anything else, an
             // empty argument included, hides it.
             static_cast<MenuPanelView&>(c).showHand(arg == "true" || arg == "1");
         }},
    };
    return ops;
}

// The listener captures this panel directly, while the sign-in callback goes through inst, because
// a sign-in may finish when no panel is left.
void MenuPanelView::Awake() {
    if (platform::Slider* s = sens.get()) {
        s->listeners.push_back([this](float) { onSliderChange(); });
    }
    // A sign-in the cloud button started runs the button's action once it succeeds.
    RootPorts::get().cloudSignedIn = [] {
        if (MenuPanelView::inst != nullptr) MenuPanelView::inst->doClickCloud();
    };
}

// Brings the controls in line with the profile, which the static setters may have changed while
// the panel was closed, and returns to the main page whichever page was open last.
void MenuPanelView::OnEnable() {
    inst = this;
    if (platform::Slider* s = sens.get()) s->value = static_cast<float>(StoreManager::actorInfo.sens);
    refreshLabels();
    if (platform::GameObject* p = mainPage.get()) p->setActive(true);
    if (platform::GameObject* p = settingsPage.get()) p->setActive(false);
    // The old time scale is taken only on the first of several enables. Without this guard a
    // second one would store 0 as the scale to restore, and the game would stay frozen after
    // closing.
    if (!paused_) {
        timeScaleBefore_ = platform::Time::timeScale;
        platform::Time::timeScale = 0;
        paused_ = true;
    }
}

// Restores the stored scale rather than 1, so a game that ran at 0.5 before the menu opened goes
// on at 0.5.
void MenuPanelView::OnDisable() {
    if (paused_) {
        platform::Time::timeScale = timeScaleBefore_;
        paused_ = false;
    }
}

void MenuPanelView::OnDestroy() {
    // Another panel may have taken over inst in its own OnEnable, so it is cleared only when it
    // still points here.
    if (inst == this) inst = nullptr;
    RootPorts::get().cloudSignedIn = nullptr;
}

// Derives every caption from the profile and keeps no state of its own, so it can be called after
// any change. The cloud caption uses the same level limit as doClickCloud, which keeps the text
// and the action in agreement.
void MenuPanelView::refreshLabels() {
    const ActorInfo& info = StoreManager::actorInfo;
    setText(soundsText, switchLabel(1006, info.soundOn));
    setText(qhText, DEF::getLLStr(1165) + " : " + DEF::getLLStr(info.qh ? 1166 : 1167));
    setText(manualText, switchLabel(1257, info.hardCore));
    setText(cloudText, DEF::getLLStr(info.level >= CLOUD_SAVE_LEVEL ? 1328 : 1329));
    if (platform::GameObject* o = btnAD.get()) o->setActive(false);
}

// The profile flag is written before setSoundOnOff, which gets no argument carrying the new state.
void MenuPanelView::setSoundOn(bool on) {
    StoreManager::actorInfo.soundOn = on;
    if (SoundManager::inst != nullptr) SoundManager::inst->setSoundOnOff();
    StoreManager::save();
    if (inst != nullptr) inst->refreshLabels();
}

// The choice is stored even where the current scene is left as it is.
void MenuPanelView::setQuality(bool high) {
    StoreManager::actorInfo.qh = high;
    StoreManager::save();
    // The death caves and the treasure room keep the look they were built with.
    if (SceneManager::isDeathCave == 0 && SceneManager::isTreasureRoom == 0 && SceneMap::inst != nullptr) {
        SceneMap::inst->setQuality();
    }
    if (inst != nullptr) inst->refreshLabels();
}

void MenuPanelView::setManual(bool manual) {
    StoreManager::actorInfo.hardCore = manual;
    // The HUD's own manual-mode step does nothing more; the HUD and the enemies read the flag.
    StoreManager::save();
    if (inst != nullptr) inst->refreshLabels();
}

void MenuPanelView::setSensitivity(float value) {
    // The finite check comes first because clamp's comparisons are false for a NaN and would let
    // it through. For example 1.7 becomes 1 and -0.2 becomes 0, while a NaN or an infinity becomes
    // 0.
    const float kept = std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    StoreManager::actorInfo.sens = kept;
    StoreManager::save();
    if (inst != nullptr) {
        // Puts the corrected value back on the slider, so the handle shows what was stored.
        if (platform::Slider* s = inst->sens.get()) s->value = kept;
    }
}

// The switch is made before the click sound here; the quality and manual handlers play the sound
// first.
void MenuPanelView::clickSoundButton() {
    setSoundOn(!StoreManager::actorInfo.soundOn);
    SoundManager::playButton();
}

void MenuPanelView::clickQhButton() {
    SoundManager::playButton();
    setQuality(!StoreManager::actorInfo.qh);
}

void MenuPanelView::clickManualButton() {
    SoundManager::playButton();
    setManual(!StoreManager::actorInfo.hardCore);
}

void MenuPanelView::onSliderChange() {
    if (platform::Slider* s = sens.get()) setSensitivity(s->value);
}

// Before Root is initialised the click only starts initCloud; the callback set in Awake then calls
// doClickCloud, so the player need not press again. With no Root at all, only the click sounds.
void MenuPanelView::clickCloud() {
    SoundManager::playButton();
    if (Root::inited) {
        doClickCloud();
    } else if (Root::inst != nullptr) {
        Root::inst->initCloud();
    }
}

// Below CLOUD_SAVE_LEVEL the button loads from the cloud straight away; from that level on it
// saves, but only after a confirmation. So level 1 loads and level 2 asks. Both need a network,
// which is why that is tested first.
void MenuPanelView::doClickCloud() {
    if (!platform::Device::internetReachable) {
        if (PopupManager::inst != nullptr) PopupManager::inst->showRedTips(DEF::getLLStr(TEXT_NO_NETWORK));
        return;
    }
    if (StoreManager::actorInfo.level < CLOUD_SAVE_LEVEL) {
        StoreManager::LoadDataFromCloud();
        return;
    }
    if (PopupManager::inst == nullptr) return;
    // The action is set before the box is shown, so its confirm button has something to run. It
    // looks up inst when it runs, since the panel may be gone by then.
    PopupManager::inst->confirm.setAction(ConfirmBox::CONFIRM_SAVE_CLOUD, [] {
        if (MenuPanelView::inst != nullptr) MenuPanelView::inst->confirmSaveCloud();
    });
    PopupManager::inst->showConfirmSaveCloud();
}

void MenuPanelView::confirmSaveCloud() { StoreManager::SaveGameToCloud(); }

void MenuPanelView::quitGame() {
    SoundManager::playButton();
    if (PopupManager::inst != nullptr) PopupManager::inst->showConfirmQuitGame();
}

void MenuPanelView::clickBackToHallButton() {
    SoundManager::playButton();
    // Level 0 has no way back to take, so the press ends after its sound.
    if (SceneManager::curLevel == 0) return;
    // Closing comes before the scene change, because it is OnDisable that gives back the time
    // scale the menu stopped.
    closeMenu();
    SceneManager::gotoHall();
}

void MenuPanelView::showHand(bool show) {
    if (platform::GameObject* o = hand.get()) o->setActive(show);
}

// The UI manager does the closing when there is one; otherwise the panel switches its own object
// off.
void MenuPanelView::closeMenu() {
    if (UIManager::inst != nullptr) {
        UIManager::inst->closePanel();
    } else {
        gameObject().setActive(false);
    }
}

void MenuPanelView::openSettings() {
    SoundManager::playButton();
    // One page is hidden before the other is shown, so the two are not active together.
    if (platform::GameObject* p = mainPage.get()) p->setActive(false);
    if (platform::GameObject* p = settingsPage.get()) p->setActive(true);
}

void MenuPanelView::closeSettings() {
    SoundManager::playButton();
    if (platform::GameObject* p = settingsPage.get()) p->setActive(false);
    if (platform::GameObject* p = mainPage.get()) p->setActive(true);
}
