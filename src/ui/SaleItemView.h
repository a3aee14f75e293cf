#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// A picture of an item, pet or gun on offer with its count; held down, it shows the thing's
/// name and description in the popup layer's information card.
class SaleItemView : public platform::Component {
public:
    const char* typeName() const override { return "SaleItemView"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;

    void setItem(int id, int num);
    void setPet(int id, const std::string& d);
    /// `img` and `other` are taken for the callers' sake and not used.
    void setGun(int id, const std::string& img, const std::string& other);
    void onPressDown();
    void onPressUp();

    platform::Ref<platform::Image> icon;
    platform::Ref<platform::Text> txtNum;
    std::string path;
    std::string name;
    std::string desc;

private:
    void showPicture();
};
