/*
 * Pages through the chapter list. Waking picks the start page from the saved chapter and sets both
 * `curCid` and `maxCid`; the arrow handlers only move `curCid`, and `showPage` then derives the
 * visible page, title and arrows from the two. Closing goes through the HUD when there is one.
 */
#include "ui/ChapterPanelView.h"

#include <algorithm>

#include "audio/SoundManager.h"
#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"
#include "profile/StoreManager.h"
#include "ui/UIManager.h"

ChapterPanelView* ChapterPanelView::inst = nullptr;

void ChapterPanelView::read(const platform::FieldReader& f) {
    f.objectRefs("chapters", chapters);
    f.objectRef("btnLast", btnLast);
    f.objectRef("btnNext", btnNext);
    f.componentRef("txtPanelName", txtPanelName);
}

const platform::Operations& ChapterPanelView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"clickLast", Ops::call(&ChapterPanelView::clickLast)},
                         {"clickNext", Ops::call(&ChapterPanelView::clickNext)},
                         {"close", Ops::call(&ChapterPanelView::close)}};
    return ops;
}

void ChapterPanelView::OnEnable() {
    inst = this;
    const ModelChapter* next = DataTableManager::chapterTable.get(StoreManager::actorInfo.chapterID);
    // A saved chapter without a record falls back to `MAX_CHAPTER_ID`.
    curCid = maxCid = next != nullptr ? next->cid : DEF::MAX_CHAPTER_ID;
    showPage();
}

void ChapterPanelView::OnDisable() {
    // A newer panel may have registered itself already; its pointer must stay.
    if (inst == this) inst = nullptr;
}

void ChapterPanelView::showPage() {
    for (size_t i = 0; i < chapters.size(); ++i) {
        // Page numbers start at 1: `curCid` 3 shows index 2 and hides the others.
        if (platform::GameObject* page = chapters[i].get()) page->setActive(curCid == static_cast<int>(i) + 1);
    }
    if (platform::Text* title = txtPanelName.get()) title->text = DEF::getLLStr(curCid + 10000);
    if (platform::GameObject* b = btnLast.get()) b->setActive(curCid > 1);
    if (platform::GameObject* b = btnNext.get()) b->setActive(curCid < maxCid);
}

void ChapterPanelView::clickLast() {
    curCid = std::max(curCid - 1, 1);
    showPage();
}

void ChapterPanelView::clickNext() {
    curCid = std::min(curCid + 1, DEF::MAX_CHAPTER_ID);
    showPage();
}

void ChapterPanelView::close() {
    SoundManager::playButton();
    if (UIManager::inst != nullptr) UIManager::inst->closePanel();
    else gameObject().setActive(false);
}
