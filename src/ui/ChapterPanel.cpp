/*
 * Builds the numbered chapter names as one string and hands it to the text widget in one go.
 */
#include "ui/ChapterPanel.h"

#include "core/DEF.h"
#include "data/DataTableManager.h"
#include "platform/Resources.h"

void ChapterPanel::read(const platform::FieldReader& f) { f.componentRef("chapterNames", chapterNames); }

void ChapterPanel::fill() {
    platform::Text* names = chapterNames.get();
    if (names == nullptr) return;
    std::string list;
    for (int chapter = 1; chapter <= DEF::MAX_CHAPTER_ID; ++chapter) {
        const ModelChapter* mc = DataTableManager::chapterTable.get(chapter);
        if (mc == nullptr) continue;
        // The break comes before each entry but the first, so none trails the last.
        list += (list.empty() ? "" : "\n") + std::to_string(chapter) + ". " + DEF::getLLStr(mc->name);
    }
    names->text = list;
}
