#include "ui/HudPanels.h"

#include "combat/GameActor.h"
#include "core/Root.h"
#include "input/UIJoyStick.h"
#include "platform/Resources.h"
#include "ui/ChapterPanel.h"

void HudPanels::read(const platform::FieldReader& f) { f.objectRef("panelChapter", panels[PANEL_CHAPTER]); }

platform::GameObject* HudPanels::panel(int id) const {
    if (id < 0 || id >= PANEL_COUNT) return nullptr;
    return panels[static_cast<size_t>(id)].get();
}

void HudPanels::popupPanel(int id) {
    openedPanel = id;
    ++panelRequests;
    if (GameActor* a = Root::actor.get()) a->fireBtnUp();
    UIJoyStick::onMove = false;
    platform::GameObject* shown = panel(id);
    if (shown == nullptr) return;
    shown->setActive(true);
    if (ChapterPanel* chapters = shown->getComponent<ChapterPanel>()) chapters->fill();
}

void HudPanels::closePanel() {
    for (const platform::Ref<platform::GameObject>& p : panels) {
        if (platform::GameObject* o = p.get()) o->setActive(false);
    }
    openedPanel = -1;
}
