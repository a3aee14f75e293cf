#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"

class RankUpView;

/// The popup layer's scene objects, by their field names in the layout. Any may be missing (a
/// test scene without the layout): then only the state changes.
struct PopupWidgets {
    void read(const platform::FieldReader& f);

    static void show(const platform::Ref<platform::GameObject>& object, bool visible);
    static void setText(const platform::Ref<platform::Text>& label, const std::string& text);
    static void setSprite(const platform::Ref<platform::Image>& image, const std::string& path);
    /// Places the banner's centre `x` screen pixels from the left edge.
    void placeBanner(float x) const;

    platform::Ref<platform::Text> tipsTop;
    platform::Ref<platform::GameObject> msgBox;
    platform::Ref<platform::Text> msgText;
    platform::Ref<platform::GameObject> confirmBox;
    platform::Ref<platform::Text> confirmText;
    platform::Ref<platform::GameObject> skillInfoObj;
    platform::Ref<platform::Text> skillInfo;
    platform::Ref<platform::GameObject> saleItemObj;
    platform::Ref<platform::Image> saleItemIcon;
    platform::Ref<platform::Text> saleItemName, saleItemDesc;
    platform::Ref<platform::GameObject> popItem;
    platform::Ref<platform::Image> popItemIcon, popItemBg;
    platform::Ref<platform::Text> popItemNum, popItemName;
    platform::Ref<platform::GameObject> DCDesc;
    platform::Ref<platform::GameObject> prograssBar;
    platform::Ref<platform::Slider> prograssSlider;
    platform::Ref<RankUpView> rankUpView;
    platform::Ref<platform::GameObject> tcave;
    platform::Ref<platform::GameObject> ratingObj;
    platform::Ref<platform::GameObject> exitObj;
    platform::Ref<platform::GameObject> stageClearPanel;
    platform::Ref<platform::Text> txtStageCoin;
    platform::Ref<platform::GameObject> stageClearStep1, stageClearStep2;
    platform::Ref<platform::GameObject> levelUp;
};
