/*
 * Draws one bag slot from an item and its record, and passes presses on to the open bag panel.
 * `setModel` decides whether the slot holds something and leaves `model` null if not; selection
 * and presses later rely on that.
 */
#include "ui/BagCellView.h"

#include "audio/SoundManager.h"
#include "data/Records.h"
#include "platform/Resources.h"
#include "ui/BagPanelView.h"
#include "ui/PopupWidgets.h"

void BagCellView::read(const platform::FieldReader& f) {
    f.componentRef("txtCount", txtCount);
    f.componentRef("icon", icon);
    f.componentRef("bg", bg);
    f.objectRef("selectIcon", selectIcon);
}

const platform::Operations& BagCellView::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{{"onClick", Ops::call(&BagCellView::onClick)}};
    return ops;
}

void BagCellView::setModel(const ModelItem* m, std::shared_ptr<Item> item, bool selected) {
    itm = std::move(item);
    // Both are needed: an item without a record is drawn as an empty slot.
    const bool holds = m != nullptr && itm != nullptr;
    PopupWidgets::show(selectIcon, holds && selected);
    if (platform::Image* picture = icon.get()) {
        picture->gameObject().setActive(holds);
        // A record whose picture is missing keeps the one shown before.
        const std::string path = holds ? "image/icon/item/" + std::to_string(m->icon) : "";
        if (holds && platform::Resources::exists(path, ".png")) picture->sprite = path;
    }
    model = holds ? m : nullptr;
    // `holds` is tested first because `m` may be null. Items that pile only singly show no number.
    PopupWidgets::setText(txtCount, !holds || m->pile == 1 ? "" : std::to_string(itm->num));
    // An empty slot takes the frame of quality 0.
    PopupWidgets::setSprite(bg, "image/icon/q" + std::to_string(holds ? m->quality : 0));
}

void BagCellView::unSelect() { PopupWidgets::show(selectIcon, false); }

// An empty slot can be the chosen one, but it never shows the mark.
void BagCellView::doSelect() { PopupWidgets::show(selectIcon, model != nullptr); }

void BagCellView::onClick() {
    if (model == nullptr) return;
    SoundManager::playButton();
    if (BagPanelView::inst != nullptr) BagPanelView::inst->selectItem(this);
}
