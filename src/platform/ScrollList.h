#pragma once
#include <glm/vec2.hpp>

#include "platform/UI.h"

namespace platform {

/// A scrolling list of cells: the widget is the viewport and its active children are the cells,
/// laid in rows (vertical lists) or columns (horizontal ones) of `lines` cells each. The mouse wheel
/// over it and a drag that starts on it scroll it; cells are clipped to the viewport, and cells
/// wholly outside it are neither drawn nor hit, so a long list costs only what shows.
class ScrollList : public Component {
public:
    const char* typeName() const override { return "ScrollList"; }
    void read(const FieldReader& f) override;
    void Update() override;
    void LateUpdate() override { layout(); }

    glm::vec2 cellSize{100, 100};  // layout units
    glm::vec2 spacing{8, 8};       // between cells, layout units
    float padding = 8;             // around the cells, layout units
    /// Cells per row (vertical) or per column (horizontal); 0 fits as many as the viewport holds.
    int lines = 0;
    bool horizontal = false;
    /// One notch of the wheel moves this far, layout units; 0 means one cell and its spacing.
    float wheelStep = 0;

    /// How far the list is scrolled from its start (top or left), layout units.
    float scroll() const { return scroll_; }
    void setScroll(float offset);
    void scrollBy(float delta) { setScroll(scroll_ + delta); }
    /// Scrolls the least that shows the cell at `index` (among the active children) whole.
    void showCell(int index);
    /// The longest scroll: the cells' length past the viewport's, never below 0.
    float maxScroll() const;
    /// Cells per line as laid out now.
    int cellsPerLine() const;
    /// A drag that started on the list moved the pointer by `pixels`.
    void dragBy(glm::vec2 pixels);

    /// Places every active child where the scroll puts it. Drawing, hit tests and the end of every
    /// frame call it, so cells added or hidden in code show at the right place in the same frame.
    void layout();
    /// The viewport on the screen.
    Rect viewport() const;

private:
    int activeCells() const;
    float stride() const;  // from one line of cells to the next, layout units
    float viewLength() const;  // the viewport's length along the scroll, layout units
    float scale() const;
    float scroll_ = 0;
};

} // namespace platform
