#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// The chapter list asked for at the tomb gate: one page of chapter cells at a time, opening
/// on the page of the next chapter to clear; the player pages back freely and forward up to
/// that page.
class ChapterPanelView : public platform::Component {
public:
    const char* typeName() const override { return "ChapterPanelView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    /// Opened: the page of the next chapter to clear (the last page once every chapter is cleared).
    void OnEnable() override;
    void OnDisable() override;

    static ChapterPanelView* inst;

    void clickLast();
    void clickNext();
    /// Hides the list (its close button).
    void close();

    std::vector<platform::Ref<platform::GameObject>> chapters;  // the pages, page n at n - 1
    platform::Ref<platform::GameObject> btnLast, btnNext;
    platform::Ref<platform::Text> txtPanelName;
    int maxCid = 1;  // the highest page the player may browse
    int curCid = 1;  // the page shown

private:
    void showPage();
};
