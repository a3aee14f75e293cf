#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"

/// The menu's settings page: one tab shown at a time (controls, video, audio, language) and the
/// language buttons, each naming its language in that language.
class SettingsPage : public platform::Component {
public:
    const char* typeName() const override { return "SettingsPage"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    void OnEnable() override;
    void OnDisable() override;

    std::vector<platform::Ref<platform::GameObject>> tabs;        // the pages, in tab order
    std::vector<platform::Ref<platform::GameObject>> tabButtons;  // their buttons, same order
    std::vector<platform::Ref<platform::GameObject>> languageButtons;  // in the order of Languages::all()
    int shownTab = 0;

    void showTab(int index);
    /// Switches the texts to language `code` at once and keeps the choice.
    void setLanguage(const std::string& code);

private:
    void markLanguage();
};
