#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

class ModelChapter;

/// One chapter of the chapter list: its name and picture, greyed while locked, marked as the
/// next to clear, or shown as a grave once cleared. A tap starts the chapter.
class ChapterCellView : public platform::Component {
public:
    const char* typeName() const override { return "ChapterCellView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    /// Finds its chapter and draws it; every time, so a chapter cleared in a fight shows cleared.
    void OnEnable() override;
    /// A tap: an open chapter starts; a locked one, or a cell without a chapter, does nothing.
    void onClick();

    static constexpr int LOCKED = 0;
    static constexpr int NEXT = 1;
    static constexpr int CLEARED = 2;

    // Set in the layout.
    int cid = 0;    // page of this cell
    int cstep = 0;  // position on its page
    platform::Ref<platform::Text> cname;
    platform::Ref<platform::Image> icon;
    platform::Ref<platform::GameObject> flag;  // the next-chapter marker

    int canAttack = LOCKED;
    const ModelChapter* chapter = nullptr;  // none when no record has this page and position

private:
    void draw();
};
