/*
 * Fits a touch HUD to mouse, keyboard and pad. `pointerNeeded` is the shared test: `MouseControl`
 * gets it as a callback, the pad's B counts as the menu key only while it holds, and pad focus
 * lasts only as long. `Update` hides or restores the touch controls by the last device used, then
 * moves the pad's mark and presses the marked button. `menuKey` is called from outside and undoes
 * one thing per press, in a fixed order.
 */
#include "ui/DesktopControls.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "core/Root.h"
#include "input/MouseControl.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UserSettings.h"
#include "ui/MenuPanelView.h"
#include "ui/NpcDialogPanel.h"
#include "ui/PopupManager.h"
#include "ui/SettingRow.h"
#include "ui/StoryUIManager.h"
#include "ui/UIManager.h"

namespace {

const glm::vec4 FOCUS_COLOR{0.95f, 0.78f, 0.35f, 1};
constexpr int TEXT_SETTINGS_DAMAGED = 2550;

bool shown(const platform::Ref<platform::GameObject>& o) { return o.get() != nullptr && o->activeInHierarchy(); }


bool popupOpen() {
    const PopupManager* pm = PopupManager::inst;
    if (pm == nullptr) return false;
    const PopupWidgets& w = pm->widgets;
    return shown(w.confirmBox) || shown(w.msgBox) || shown(w.DCDesc) || shown(w.ratingObj) || shown(w.exitObj) ||
           shown(w.tcave);
}

/// A character's option panel when it is up.
NpcDialogPanel* npcOptionsShown(const UIManager& ui) {
    return shown(ui.npcDialog) ? ui.npcDialog->getComponent<NpcDialogPanel>() : nullptr;
}

bool menuOpen() { return MenuPanelView::inst != nullptr && MenuPanelView::inst->gameObject().activeInHierarchy(); }

} // namespace

void DesktopControls::read(const platform::FieldReader& f) {
    f.objectRef("joyStick", joyStick);
    f.objectRef("btnFire", btnFire);
}

void DesktopControls::Awake() { MouseControl::pointerNeeded = [] { return pointerNeeded(); }; }

// The callback is static state and outlives this component, so it is taken back here.
void DesktopControls::OnDestroy() { MouseControl::pointerNeeded = nullptr; }

bool DesktopControls::pointerNeeded() {
    // Before the game has started there is only the start screen, which needs a free pointer.
    if (Root::inst == nullptr || !Root::inst->started()) return true;
    const UIManager* ui = UIManager::inst;
    if (ui == nullptr) return true;
    return ui->panels.anyOpen() || ui->deadShown || ui->storyModeShown || npcOptionsShown(*ui) != nullptr ||
           popupOpen();
}

bool DesktopControls::menuKeyPressed() {
    using platform::Input;
    // A key the settings page is waiting for (or took this frame) is not the menu key.
    if (SettingRow::capturing != nullptr || SettingRow::captureEndedFrame == platform::Time::frameCount) return false;
    if (Input::getActionDown(platform::Action::Menu)) return true;
    // The pad's B backs out of whatever needs the pointer.
    return Input::getPadButtonDown(platform::PadButton::B) && pointerNeeded();
}

void DesktopControls::menuKey() {
    if (Root::inst == nullptr || !Root::inst->started() || UIManager::inst == nullptr) return;
    UIManager& ui = *UIManager::inst;
    // Each case returns, so one press undoes one thing. The question comes first because it can
    // stand over an open panel, such as the equipment bag.
    if (PopupManager* pm = PopupManager::inst; pm != nullptr && pm->confirm.shown) {
        pm->hideConfirm();  // as its No
        return;
    }
    // Tested before `panels.anyOpen()` so the menu goes through its own `closeMenu` and not the
    // general `closePanel`.
    if (menuOpen()) {
        MenuPanelView::inst->closeMenu();
        return;
    }
    if (ui.panels.anyOpen()) {
        SoundManager::playButton();
        ui.closePanel();
        return;
    }
    if (NpcDialogPanel* options = npcOptionsShown(ui)) {
        SoundManager::playButton();
        options->close();
        return;
    }
    // Leaving a dialogue early keeps what its lines so far handed out.
    if (StoryUIManager::talkMode && StoryUIManager::inst != nullptr) {
        StoryUIManager::inst->closeTalk();
        return;
    }
    if (ui.deadShown) return;  // the death screen's own buttons decide
    ui.clickMenuButton();
}

void DesktopControls::Update() {
    using platform::Input;
    // The settings file was found damaged at start-up: the player hears it once the screen is up.
    if (PopupManager::inst != nullptr && platform::UserSettings::takeLoadTrouble()) {
        // `takeLoadTrouble` is asked only once a popup manager exists, so a report that is taken
        // can also be shown.
        PopupManager::inst->showRedTips(DEF::getLLStr(TEXT_SETTINGS_DAMAGED));
    }
    followDevice();
    padNavigation();
}

void DesktopControls::followDevice() {
    const bool touch = platform::Input::lastDevice() == platform::InputDevice::Touch;
    // Acts only when the kind of device changes; `touchControlsHidden_` remembers which side was
    // applied last.
    if (!touch && !touchControlsHidden_) {
        touchControlsHidden_ = true;
        if (platform::GameObject* o = joyStick.get()) o->setActive(false);
        if (platform::GameObject* o = btnFire.get()) o->setActive(false);
    } else if (touch && touchControlsHidden_) {
        touchControlsHidden_ = false;
        if (platform::GameObject* o = joyStick.get()) o->setActive(true);
        // The fire button comes back only where the fire mode shows it.
        if (UIManager::inst != nullptr) UIManager::inst->setFireBtnActive(true);
    }
    // The HUD may show the fire button again (a new gun) while the pad or mouse is in use.
    if (touchControlsHidden_) {
        if (platform::GameObject* o = btnFire.get(); o != nullptr && o->activeSelf()) o->setActive(false);
    }
}

std::vector<platform::Button*> DesktopControls::reachableButtons() const {
    std::vector<platform::Button*> out;
    for (platform::Button* b : platform::Engine::findComponents<platform::Button>()) {
        if (!b->interactable || !b->isActiveAndEnabled()) continue;
        // `padNavigation` uses the rect of each listed button without a null test, so buttons
        // lacking one must stay out.
        if (b->gameObject().getComponent<platform::RectTransform>() == nullptr) continue;
        out.push_back(b);
    }
    return out;
}

// `dir` must have length 1: `along` is then the part of the distance that lies in that direction,
// and `along / length` the cosine of the angle.
int DesktopControls::nearestInDirection(glm::vec2 from, glm::vec2 dir, const std::vector<glm::vec2>& candidates) {
    int best = -1;
    float bestScore = 0;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const glm::vec2 d = candidates[i] - from;
        const float along = d.x * dir.x + d.y * dir.y;
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // 0.5 is the cosine of 60°. The length test drops the button the search starts from, whose
        // distance is 0.
        if (length < 1 || along < length * 0.5f) continue;  // behind, beside, or more than 60° off
        // Straight ahead wins over a nearer one far off to the side.
        const float score = length + 2 * (length - along);
        // Going right from (0, 0), a button at (100, 0) scores 100. One at (60, 60) is about 85
        // away with 60 along, so it scores 85 + 2 * 25 = 135 and loses. On equal scores the
        // earlier candidate stays.
        if (best < 0 || score < bestScore) {
            best = static_cast<int>(i);
            bestScore = score;
        }
    }
    return best;
}

void DesktopControls::setFocus(platform::Button* button) {
    // The old colour goes back before the new one is read. Marking the same button twice would
    // otherwise store `FOCUS_COLOR` as its own colour.
    if (platform::Button* old = focus_.get()) {
        if (platform::Image* i = old->gameObject().getComponent<platform::Image>()) i->color = focusColor_;
    }
    focus_.reset(button);
    if (button == nullptr) return;
    if (platform::Image* i = button->gameObject().getComponent<platform::Image>()) {
        focusColor_ = i->color;
        i->color = FOCUS_COLOR;
    }
}

void DesktopControls::padNavigation() {
    using platform::Input;
    using platform::PadButton;
    // Without a pad, or when nothing needs the pointer, the mark is removed, so A cannot press a
    // button during play.
    if (!Input::padConnected() || !pointerNeeded()) {
        if (focus_.get() != nullptr) setFocus(nullptr);
        return;
    }
    platform::Button* current = focus_.get();
    // A button hidden with its panel loses the mark, and the next d-pad press starts afresh.
    if (current != nullptr && !current->isActiveAndEnabled()) {
        setFocus(nullptr);
        current = nullptr;
    }
    glm::vec2 dir{0, 0};
    // Up is +y. With several presses in one frame the last test wins, so right beats left, down
    // and up.
    if (Input::getPadButtonDown(PadButton::DpadUp)) dir = {0, 1};
    if (Input::getPadButtonDown(PadButton::DpadDown)) dir = {0, -1};
    if (Input::getPadButtonDown(PadButton::DpadLeft)) dir = {-1, 0};
    if (Input::getPadButtonDown(PadButton::DpadRight)) dir = {1, 0};
    if (dir != glm::vec2(0, 0)) {
        const std::vector<platform::Button*> buttons = reachableButtons();
        if (current == nullptr) {
            if (!buttons.empty()) setFocus(buttons.front());
        } else {
            std::vector<glm::vec2> centres;
            for (platform::Button* b : buttons) {
                centres.push_back(b->gameObject().getComponent<platform::RectTransform>()->screenRect().center());
            }
            const glm::vec2 from = current->gameObject().getComponent<platform::RectTransform>()->screenRect().center();
            const int next = nearestInDirection(from, dir, centres);
            if (next >= 0) setFocus(buttons[static_cast<size_t>(next)]);
        }
    }
    // `focus_` is read again because the d-pad may have moved it above; A in the same frame
    // presses the new button.
    if (Input::getPadButtonDown(PadButton::A) && focus_.get() != nullptr) focus_->click();
}
