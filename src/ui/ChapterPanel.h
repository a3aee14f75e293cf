#pragma once
#include "platform/GameObject.h"
#include "platform/UI.h"

/// The chapter list asked for at the tomb gate: the names of the chapters on offer and a close
/// button (bound to the HUD's `closePanel`).
class ChapterPanel : public platform::Component {
public:
    const char* typeName() const override { return "ChapterPanel"; }
    void read(const platform::FieldReader& f) override;

    /// Fills the list with every chapter of the chapter table, in order.
    void fill();

    platform::Ref<platform::Text> chapterNames;
};
