#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/UI.h"

/// The rank-up picture: shown by `setImage`, it hides itself once `endTime` seconds have passed.
class RankUpView : public platform::Component {
public:
    const char* typeName() const override { return "RankUpView"; }
    void read(const platform::FieldReader& f) override;
    void FixedUpdate() override;

    /// Shows the picture at `path` with the success sound and starts the count.
    void setImage(const std::string& path);

    platform::Ref<platform::Image> icon;
    std::string iconPath;
    double startTime = 0;  // when it was shown (game time, seconds)
    float endTime = 3;
};
