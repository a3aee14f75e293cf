/*
 * Plays a dialogue line by line and tells the fight when to stand still. setStoryList stores the
 * list and shows its first entry; each tap then calls showNext, which shows a line, obeys a marker
 * or closes the talk at the end. Combat code reaches the dialogue through two functions that Awake
 * places in ActorPorts and OnDestroy takes out. inst and the two mode flags are static, so they
 * are shared and outlive the component.
 */
#include "ui/StoryUIManager.h"

#include "combat/ActorPorts.h"
#include "core/NpcIds.h"
#include "platform/Engine.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/NpcDialogPanel.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

StoryUIManager* StoryUIManager::inst = nullptr;
bool StoryUIManager::talkMode = false;
bool StoryUIManager::storyMode = false;

void StoryUIManager::resetShared() {
    inst = nullptr;
    talkMode = false;
    storyMode = false;
}

void StoryUIManager::read(const platform::FieldReader& f) {
    f.objectRef("storyUI", storyUI);
    f.objectRef("talkFrame", talkFrame);
    f.componentRef("head", head);
    f.componentRef("dialog", dialog);
}

const platform::Operations& StoryUIManager::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickDialog", Ops::call(&StoryUIManager::clickDialog)},
                         {"closeTalk", Ops::call(&StoryUIManager::closeTalk)}};
    return ops;
}

void StoryUIManager::Awake() {
    inst = this;
    // A dialogue does not outlive its scene: left playing, it would hold the next fight still.
    platform::Engine::onSceneUnloaded([] {
        // Goes through inst instead of capturing this component, so the callback does nothing once
        // the frame is destroyed.
        if (talkMode && inst != nullptr) inst->closeTalk();
    });
    ActorPorts::Scene& scene = ActorPorts::get().scene;
    // The fight is held while either flag is set, though this class itself raises only talkMode.
    scene.storyConversation = [] { return talkMode || storyMode; };
    scene.gotoStory = [](int id) { return NpcDialogPanel::gotoStory(id); };
}

void StoryUIManager::OnDestroy() {
    // If another manager has taken over inst, the flag and the ports belong to it and must stay.
    if (inst != this) return;
    inst = nullptr;
    talkMode = false;
    ActorPorts::Scene& scene = ActorPorts::get().scene;
    scene.storyConversation = nullptr;
    scene.gotoStory = nullptr;
}

void StoryUIManager::setStoryList(const std::vector<Talk>& list) {
    t = list;
    // showNext steps forward before it reads, so starting at -1 makes entry 0 the first.
    idx = -1;
    // Must be set before showNext, which may end the talk at once. The checks below then find it
    // false and leave the frame hidden; set afterwards, it would hold the fight with no dialogue
    // on screen.
    talkMode = true;
    showNext();
    if (platform::GameObject* frame = talkFrame.get(); frame != nullptr && talkMode) frame->setActive(true);
    if (platform::GameObject* root = storyUI.get(); root != nullptr && talkMode) root->setActive(true);
}

int StoryUIManager::portraitOf(int speaker) {
    if (speaker != NpcIds::NPC_ME) return speaker;
    switch (StoreManager::actorInfo.gender) {
        case 2: return 97;
        case 0: return 99;
        default: return 0;
    }
}

void StoryUIManager::showNext() {
    idx += 1;
    // After three lines idx becomes 3 and the talk closes. The list itself is kept, so its first
    // speaker can still be read below; an empty list ends here too, with idx 0.
    if (idx >= static_cast<int>(t.size())) {
        closeTalk();
        // The ghost's talk ends with its offer to open the cave again.
        if (!t.empty() && t.front().id == NpcIds::NPC_GHOST && PopupManager::inst != nullptr) {
            PopupManager::inst->showConfirmIncDailyCave();
        }
        return;
    }
    const Talk& line = t[static_cast<size_t>(idx)];
    // An explicit close returns before the ghost check, so a list ending this way does not bring
    // up the cave offer.
    if (line.funcId == Talk::FUNC_CLOSE) {
        closeTalk();
        return;
    }
    if (line.funcId == Talk::FUNC_FIGHT) {
        if (platform::GameObject* frame = talkFrame.get()) frame->setActive(false);
        // Switches to the fight controls even in storyMode, unlike closeTalk.
        if (UIManager::inst != nullptr) UIManager::inst->gotoFightMode();
        talkMode = false;
        return;
    }
    showLine(line);
}

void StoryUIManager::showLine(const Talk& line) {
    if (platform::Image* portrait = head.get()) portrait->sprite = "image/icon/head/" + std::to_string(portraitOf(line.id));
    if (platform::Text* text = dialog.get()) text->text = line.msg;
    if (platform::GameObject* frame = talkFrame.get()) frame->setActive(true);
    // Recorded and handed out as the line shows, so leaving the dialogue early keeps both.
    if (line.eventId >= 0) {
        // Zero counts as an event and a negative number means none. The number is appended each
        // time the line is shown, so a scene played twice leaves two entries.
        StoreManager::actorInfo.storyList.push_back(line.eventId);
        StoreManager::save();
    }
    if (!line.l.empty()) StoreManager::addItem(line.l);
}

void StoryUIManager::closeTalk() {
    if (platform::GameObject* frame = talkFrame.get()) frame->setActive(false);
    // In storyMode the fight controls are not brought back; only the frame goes and talkMode ends.
    if (!storyMode && UIManager::inst != nullptr) UIManager::inst->gotoFightMode();
    talkMode = false;
}
