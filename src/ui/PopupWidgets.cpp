/*
 * Connects the popup layer to its scene objects and changes them through helpers that skip a
 * missing one. read() fills the references by field name, after which the manager calls the static
 * helpers with whichever reference it wants changed. placeBanner() alone works on a fixed member,
 * popItem, and converts screen pixels to canvas units.
 */
#include "ui/PopupWidgets.h"

#include "platform/Resources.h"
#include "ui/RankUpView.h"

void PopupWidgets::read(const platform::FieldReader& f) {
    // Each string must equal the field name in the layout; it is not tied to the member's name by
    // the compiler.
    f.componentRef("tipsTop", tipsTop);
    f.objectRef("msgBox", msgBox);
    f.componentRef("msgText", msgText);
    f.objectRef("confirmBox", confirmBox);
    f.componentRef("confirmText", confirmText);
    f.objectRef("skillInfoObj", skillInfoObj);
    f.componentRef("skillInfo", skillInfo);
    f.objectRef("saleItemObj", saleItemObj);
    f.componentRef("saleItemIcon", saleItemIcon);
    f.componentRef("saleItemName", saleItemName);
    f.componentRef("saleItemDesc", saleItemDesc);
    f.objectRef("popItem", popItem);
    f.componentRef("popItemIcon", popItemIcon);
    f.componentRef("popItemBg", popItemBg);
    f.componentRef("popItemNum", popItemNum);
    f.componentRef("popItemName", popItemName);
    f.objectRef("DCDesc", DCDesc);
    f.objectRef("prograssBar", prograssBar);
    f.componentRef("prograssSlider", prograssSlider);
    f.componentRef("rankUpView", rankUpView);
    f.objectRef("tcave", tcave);
    f.objectRef("ratingObj", ratingObj);
    f.objectRef("exitObj", exitObj);
    f.objectRef("stageClearPanel", stageClearPanel);
    f.componentRef("txtStageCoin", txtStageCoin);
    f.objectRef("stageClearStep1", stageClearStep1);
    f.objectRef("stageClearStep2", stageClearStep2);
    f.objectRef("levelUp", levelUp);
}

void PopupWidgets::show(const platform::Ref<platform::GameObject>& object, bool visible) {
    if (platform::GameObject* o = object.get()) o->setActive(visible);
}

void PopupWidgets::setText(const platform::Ref<platform::Text>& label, const std::string& text) {
    if (platform::Text* t = label.get()) t->text = text;
}

void PopupWidgets::setSprite(const platform::Ref<platform::Image>& image, const std::string& path) {
    if (platform::Image* i = image.get()) i->sprite = path;
}

// Can be const because it moves the object referred to and leaves the reference alone.
void PopupWidgets::placeBanner(float x) const {
    platform::GameObject* banner = popItem.get();
    if (banner == nullptr) return;
    platform::RectTransform* rect = banner->getComponent<platform::RectTransform>();
    if (rect == nullptr) return;
    const platform::Canvas* canvas = rect->canvas();
    // Without a canvas, pixels and canvas units are taken as equal.
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The banner is anchored to the left edge, so its offset is the distance from that edge.
    rect->anchoredPosition.x = scale > 0 ? x / scale : x;
}
