/*
 * Fills one slot of the gamble wheel from a prize record and switches its highlight, while the
 * panel decides which record and when.
 */
#include "ui/GambleCellView.h"

#include "data/Records.h"
#include "profile/StoreManager.h"
#include "platform/Resources.h"
#include "ui/PopupWidgets.h"

namespace {
constexpr int ITEM_EXP = 2;
}

void GambleCellView::read(const platform::FieldReader& f) {
    f.componentRef("txtCount", txtCount);
    f.componentRef("txtChance", txtChance);
    f.componentRef("icon", icon);
    f.componentRef("bg", bg);
    f.objectRef("selectIcon", selectIcon);
}

int GambleCellView::prizeValue(const ModelGamele& record) {
    // At level 7, a record of type 2 with num 50 pays 50 + 70 = 120; other types pay num alone.
    return record.num + (record.type == ITEM_EXP ? StoreManager::actorInfo.level * 10 : 0);
}

void GambleCellView::setModel(const ModelGamele* record) {
    model = record;
    // A null record leaves the previous widgets and value standing.
    if (record == nullptr) return;
    PopupWidgets::setSprite(icon, "image/icon/item/" + std::to_string(record->type));
    value = prizeValue(*record);
    PopupWidgets::setText(txtCount, "x" + std::to_string(value));
    // GamblePanelView uses the same field times ten as the draw weight, so the percentage holds
    // when the rows add up to 100.
    PopupWidgets::setText(txtChance, std::to_string(record->test) + "%");
    PopupWidgets::setSprite(bg, "image/icon/q" + std::to_string(record->color));
}

void GambleCellView::select(bool on) { PopupWidgets::show(selectIcon, on); }
