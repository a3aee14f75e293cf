#pragma once
#include <map>
#include <string>
#include <vector>

#include "core/NpcIds.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/Talk.h"

/// The option panel of a tapped hall character: up to three choices (talk, the character's
/// shop, ...). It holds the characters' everyday talk, rebuilt each time it is shown, and plays
/// the numbered story scenes.
class NpcDialogPanel : public platform::Component, public NpcIds {
public:
    const char* typeName() const override { return "NpcDialogPanel"; }
    void read(const platform::FieldReader& f) override;
    const platform::Operations& operations() const override;
    /// Shown: every everyday talk list is rebuilt from the profile's story events.
    void OnEnable() override;

    /// `func` ≤ 0 hides the option; otherwise it shows `str` and remembers `func`.
    void bindText1(const std::string& str, int func) { bindText(txt1, func1, str, func); }
    void bindText2(const std::string& str, int func) { bindText(txt2, func2, str, func); }
    void bindText3(const std::string& str, int func) { bindText(txt3, func3, str, func); }
    void clickF1() { clickFunc(func1); }
    void clickF2() { clickFunc(func2); }
    void clickF3() { clickFunc(func3); }
    /// Hides the panel, then runs the option's function: a shop, the coin trade, or the
    /// character's talk. Functions without an action only close the panel.
    void clickFunc(int f);
    /// Hides the panel (its close button).
    void close();

    /// Rebuilds every everyday talk list and `talkDict`.
    void reset();
    /// Plays the story scene `id`; any other number does nothing. Returns whether it played.
    static bool gotoStory(int id);

    platform::Ref<platform::Text> txt1, txt2, txt3;
    int npcID = NPC_TRADER;  // the speaker whose panel is open
    int func1 = 0, func2 = 0, func3 = 0;

    std::vector<Talk> trader_normal, dr_normal, thief_normal, guard_normal, arena_normal, ghost_normal,
        hunter_normal;
    std::map<int, std::vector<Talk>*> talkDict;  // speaker -> its everyday talk

private:
    static void bindText(platform::Ref<platform::Text>& label, int& slot, const std::string& str, int func);
    void fillDoctor();
};
