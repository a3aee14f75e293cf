/*
 * Switches the tabs of the settings page and marks the tab and language in use by tinting their
 * buttons. Layout buttons reach showTab and setLanguage through operations(), with their argument
 * as text. shownTab outlives hiding, so enabling the page again returns to the same tab. Tab
 * changes and hiding both clear SettingRow::capturing, which ties a key wait to the tab where it
 * began.
 */
#include "ui/SettingsPage.h"

#include "audio/SoundManager.h"
#include "core/Console.h"
#include "core/Languages.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/UserSettings.h"
#include "ui/SettingRow.h"

namespace {

const glm::vec4 TAB_SHOWN{0.86f, 0.7f, 0.42f, 1};
const glm::vec4 TAB_HIDDEN{0.24f, 0.22f, 0.2f, 1};

void tint(const platform::Ref<platform::GameObject>& button, glm::vec4 color) {
    // A missing button or one without an Image is skipped.
    if (platform::GameObject* o = button.get()) {
        if (platform::Image* i = o->getComponent<platform::Image>()) i->color = color;
    }
}

} // namespace

void SettingsPage::read(const platform::FieldReader& f) {
    f.objectRefs("tabs", tabs);
    f.objectRefs("tabButtons", tabButtons);
    f.objectRefs("languageButtons", languageButtons);
}

const platform::Operations& SettingsPage::operations() const {
    using Ops = platform::Operations;
    static const Ops ops{
        {"showTab",
         [](platform::Component& c, const std::string& arg) {
             const std::optional<int> n = Console::wholeNumber(arg);
             // An argument that is not a whole number opens the first tab.
             static_cast<SettingsPage&>(c).showTab(n ? *n : 0);
         }},
        {"setLanguage",
         [](platform::Component& c, const std::string& arg) { static_cast<SettingsPage&>(c).setLanguage(arg); }},
    };
    return ops;
}

void SettingsPage::OnEnable() {
    // Passing shownTab itself applies the tab states without the button sound, which needs a
    // different index.
    showTab(shownTab);
    markLanguage();
}

void SettingsPage::OnDisable() {
    // A key wait does not outlive the page.
    SettingRow::capturing = nullptr;
}

void SettingsPage::showTab(int index) {
    // Out-of-range indexes fall back to the first tab; with no tabs at all the loop below does
    // nothing.
    if (index < 0 || index >= static_cast<int>(tabs.size())) index = 0;
    if (index != shownTab) SoundManager::playButton();
    shownTab = index;
    for (size_t i = 0; i < tabs.size(); ++i) {
        if (platform::GameObject* o = tabs[i].get()) o->setActive(static_cast<int>(i) == index);
        if (i < tabButtons.size()) tint(tabButtons[i], static_cast<int>(i) == index ? TAB_SHOWN : TAB_HIDDEN);
    }
    // Also runs when the tab already shown is pressed again, so that press ends a pending key wait
    // too.
    SettingRow::capturing = nullptr;
}

void SettingsPage::setLanguage(const std::string& code) {
    SoundManager::playButton();
    std::string error;
    if (!platform::UserSettings::set("language", code, &error) || !error.empty()) platform::Log::warn(error);
    // Marks the language now in use rather than `code`, so a refused change does not light the
    // wrong button.
    markLanguage();
}

void SettingsPage::markLanguage() {
    // The language the texts are in now, whether chosen here, by --lang or by the system.
    const platform::SystemLanguage current = platform::Device::language();
    const std::vector<Languages::Language>& all = Languages::all();
    // Buttons and languages are matched by position, so their order must agree; extras on either
    // side are ignored.
    for (size_t i = 0; i < languageButtons.size() && i < all.size(); ++i) {
        const bool inUse = platform::Device::languageFromCode(all[i].code) == current;
        tint(languageButtons[i], inUse ? TAB_SHOWN : TAB_HIDDEN);
    }
}
