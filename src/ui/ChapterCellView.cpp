/*
 * Shows one chapter on the selection panel and starts it when pressed. Enabling the cell finds the
 * record matching its `cid` and `cstep`, compares the record's id with the player's progress to
 * get a state, and draws that state. `onClick` relies on the same two results, so progress made
 * while the cell stays enabled shows only at the next enabling.
 */
#include "ui/ChapterCellView.h"

#include <vector>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/UIManager.h"
#include "world/SceneManager.h"

void ChapterCellView::read(const platform::FieldReader& f) {
    cid = f.getInt("cid", cid);
    cstep = f.getInt("cstep", cstep);
    f.componentRef("cname", cname);
    f.componentRef("icon", icon);
    f.objectRef("flag", flag);
}

const platform::Operations& ChapterCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onClick", Ops::call(&ChapterCellView::onClick)}};
    return ops;
}

void ChapterCellView::OnEnable() {
    // Cleared first, so that a failed search leaves a cell that ignores presses instead of one
    // with an old record.
    chapter = nullptr;
    for (const ModelChapter& mc : DataTableManager::chapterTable) {
        if (mc.cid == cid && mc.step == cstep) {
            chapter = &mc;
            break;
        }
    }
    if (chapter == nullptr) return;
    const int next = StoreManager::actorInfo.chapterID;
    // With progress at 5, chapter 5 is NEXT, 4 is CLEARED and 6 is LOCKED.
    canAttack = chapter->id == next ? NEXT : (chapter->id < next ? CLEARED : LOCKED);
    draw();
}

// Needs `chapter` to be set; `OnEnable` returns before calling it otherwise.
void ChapterCellView::draw() {
    platform::Text* name = cname.get();
    platform::Image* picture = icon.get();
    if (name != nullptr) name->text = DEF::getLLStr(chapter->name);
    if (platform::GameObject* marker = flag.get()) marker->setActive(canAttack == NEXT);
    switch (canAttack) {
        case LOCKED:
            if (name != nullptr) name->color = DEF::COLOR_DEEP_GREY;
            if (picture != nullptr) picture->color = DEF::COLOR_DEEP_GREY;
            break;
        case NEXT:
            if (name != nullptr) name->color = DEF::COLOR_PINK;
            if (picture != nullptr) picture->color = DEF::COLOR_WHITE;
            break;
        case CLEARED: {
            if (name != nullptr) name->color = DEF::COLOR_GOLD;
            if (picture != nullptr) {
                picture->color = DEF::COLOR_WHITE;
                // Without the grave picture the cell keeps its present one.
                if (platform::Resources::exists("image/icon/grave", ".png")) picture->sprite = "image/icon/grave";
            }
            // The images recoloured below are reached through the name label, so without it there
            // is nothing more to do.
            if (name == nullptr) break;
            std::vector<platform::Image*> images;
            name->gameObject().getComponentsInChildren(images, true);
            for (platform::Image* image : images) image->color = DEF::COLOR_WHITE;
            break;
        }
        default: break;
    }
}

void ChapterCellView::onClick() {
    // Only LOCKED is refused, so a cleared chapter can be entered again.
    if (chapter == nullptr || canAttack == LOCKED) return;
    SoundManager::playButton();
    // goTomb takes the record to play; the table's records outlive the panel.
    if (ModelChapter* mc = DataTableManager::chapterTable.get(chapter->id)) SceneManager::goTomb(*mc);
    if (UIManager::inst != nullptr) UIManager::inst->closePanel();
}
